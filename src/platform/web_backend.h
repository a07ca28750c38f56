#pragma once
// The web backend (emscripten): the screen drawn into the page's canvas, keys and the mouse
// from the page, tones through Web Audio, and the program's folder kept in the browser's
// storage (IndexedDB). The page's script (web/page.js) does the browser's side: it lays
// the canvas out, listens for input and hands it to the entry points below, and keeps the
// files.
//
// The program never blocks the page: every wait for a key, every Delay and the polls of a
// waiting or busy program hand control back to the browser (asyncify) until input or the
// time comes, so a waiting page rests at about 0% CPU and a busy one still shows progress.

#include "platform/backend.h"

// Mounts the program's folder from the browser's storage, fills it with the examples the
// first time, and makes it the current folder. The caller makes the result the current
// backend.
Backend* StartWebBackend();
// Writes the folder back to the browser's storage and tells the page that the program ended.
void StopWebBackend();

// For the page's script.
extern "C" {
// A key-down event: KeyboardEvent.key, KeyboardEvent.code and the WebModifier flags.
// Returns 1 when the page holds back the browser's own use of the key, 2 (and 1) when it
// goes full screen.
int plotwyn_key_down(const char* key, const char* code, unsigned modifiers);
// A mouse event at a pixel of the picture: the MouseAction and MouseButton numbers.
void plotwyn_mouse(int action, int button, int x, int y);
// True when a key or a mouse event waits for the program to take it.
int plotwyn_input_queued();
// True when something is unsaved: the page then asks before it is closed or reloaded, as
// the window refuses to close.
int plotwyn_has_unsaved_changes();
}
