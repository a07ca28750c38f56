#pragma once
// How the window backend turns SDL key events into the keyboard's DOS-style bytes.
// Printable characters come from text input; control and special keys from key-down
// events. A key press that delivered its bytes here (or that Alt or Ctrl turns into
// something other than its character) must not deliver its text input as well.

#include <SDL_keycode.h>

#include <cstdint>
#include <string>

#include "platform/key_codes.h"

struct KeyPress {
  Key key = 0;                    // 0 when the key press gives no key
  bool dropText = false;          // the text input of this key press is dropped
  bool toggleFullScreen = false;  // Alt+Enter: no key, the window changes instead
};

KeyPress TranslateKeyDown(SDL_Keycode key, std::uint16_t modifiers);

// The bytes a text input event queues: its printable ASCII characters (others have no key
// on the keyboard the program knows); nothing when the key press dropped its text.
std::string TranslateTextInput(const char* utf8, bool dropText);
