#pragma once
// The window backend (SDL2): the screen scaled to a 4:3 picture in a resizable window,
// Alt+Enter for full screen, keys from the keyboard, tones through the audio device (silent
// without one), and a close button that ends the program unless something is unsaved.

#include <string>

#include "ui/platform/backend.h"

// Opens the window; null and the reason when SDL cannot. The caller makes the result the
// current backend.
Backend* StartWindowBackend(std::string& error);
void StopWindowBackend();
