#pragma once
// What the program tells the desktop window: its title, naming the map file and marking
// unsaved changes, and the question asked when the window's close button is pressed with
// something unsaved. The platform asks for both through callbacks (platform/backend.h).

#include <string>

// "Plotwyn — SAMPLE.MAP *": the map's file (Untitled for a new map), a star while the map
// has unsaved changes; the icon file beside it, with its star, while the icons have some.
std::string WindowTitle();

// The questions Quit asks (the map's, then the icons'), on the screen over whatever it
// shows, which is put back afterwards. True when the program may end.
bool AskBeforeClosing();

// Installs both callbacks.
void ConnectDesktopWindow();
