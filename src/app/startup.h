#pragma once
// The program's spine: banner and configuration, graphics start with the frame and the
// title window, the main menu, and shutdown to a cleared text screen.

#include <cstdint>
#include <string>

// The icon library and map files named in PLOTWY.CFG or on the command line, loaded when
// the main menu starts.
extern std::string StartIconFile;
extern std::string StartMapFile;

void RunProgram();
// Shows the banner, reads PLOTWY.CFG and sets GraphDriver, GraphMode and the file names;
// a map or icon file named on the command line replaces the one PLOTWY.CFG names.
void ReadConfiguration();
// True when graphics run and the frame is drawn (the title window has been shown).
bool StartGraphics();
// The heap's failure hook: shows the memory message; the request then yields null.
void OutOfMemoryHook(std::uint32_t size);
