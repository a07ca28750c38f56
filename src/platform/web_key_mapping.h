#pragma once
// How the web backend turns the page's key-down events into the keyboard's DOS-style bytes.
// A browser key-down event carries both the key's meaning (KeyboardEvent.key: "a", "A",
// "F1", "ArrowUp") and its place on the keyboard (KeyboardEvent.code: "KeyA", "Digit1"), so
// one event gives the whole key: there is no separate text event to drop.

#include <string_view>

#include "platform/key_codes.h"

// KeyboardEvent's modifier flags, as the page passes them.
enum WebModifier : unsigned {
  kWebShift = 1,
  kWebCtrl = 2,
  kWebAlt = 4,
  kWebMeta = 8,       // Command or the Windows key: left to the browser and the system
  kWebAltGraph = 16,  // AltGr types characters; it is not Alt
};

struct WebKeyPress {
  Key key = 0;              // 0 when the key press gives no key
  bool fullScreen = false;  // Alt+Enter: no key, the page goes full screen instead
  // The browser's own use of the key (a shortcut, scrolling, leaving the canvas with Tab) is
  // held back: every key press that gives the program something.
  bool held = false;
};

WebKeyPress TranslateWebKey(std::string_view key, std::string_view code, unsigned modifiers);
