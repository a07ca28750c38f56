#pragma once
// The window backend (SDL2): the screen scaled to a 4:3 picture in a resizable window,
// Alt+Enter for full screen, keys from the keyboard, tones through the audio device (silent
// without one), and a close button that ends the program unless something is unsaved.

#include <string>

#include "platform/backend.h"

// Opens the window; null and the reason when SDL cannot. The caller makes the result the
// current backend.
Backend* StartWindowBackend(std::string& error);
void StopWindowBackend();

// How many times the 640 x 480 picture the window opens at: the largest whole multiple
// that fits in 90% of the desktop and inside its usable area (the desktop less panels), at
// least 1. Whole multiples keep every pixel sharp; 1920 x 1080 gives 2 (1280 x 960).
int OpeningWindowScale(int desktopWidth, int desktopHeight, int usableWidth, int usableHeight);
