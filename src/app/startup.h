#pragma once
// The program's spine: banner and configuration, graphics start with the frame and the
// title window, the main menu, and shutdown to a cleared text screen.

#include <cstdint>
#include <string>

extern std::string StartIconFile;
extern std::string StartMapFile;
extern std::string CurrentMapFile;

void RunProgram();
void ReadConfiguration();
bool StartGraphics();
void OutOfMemoryHook(std::uint32_t size);
