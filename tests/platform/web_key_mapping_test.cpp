// The page's key translation: the browser's key-down events (key, code, modifiers) that
// each key of the programs's screens comes as, and the keys that must pass to the browser.

#include "platform/web_key_mapping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct WebCase {
  const char* key;
  const char* code;
  unsigned modifiers;
  Key expected;  // 0: the key press gives nothing and the browser keeps it
};

constexpr unsigned S = kWebShift, C = kWebCtrl, A = kWebAlt;

// clang-format off
const WebCase kCases[] = {
    // Ordinary characters, as the layout types them.
    {"a",          "KeyA",        0, 'a'},       {"A",         "KeyA",        S, 'A'},
    {"!",          "Digit1",      S, '!'},       {" ",         "Space",       0, ' '},
    {"~",          "Backquote",   S, '~'},       {"7",         "Numpad7",     0, '7'},
    // Control keys.
    {"Enter",      "Enter",       0, kEnter},    {"Enter",     "NumpadEnter", 0, kEnter},
    {"Escape",     "Escape",      0, kEsc},      {"Backspace", "Backspace",   0, kBackspace},
    {"Backspace",  "Backspace",   C, kCtrlBackspace},
    {"Tab",        "Tab",         0, kTab},      {"Tab",       "Tab",         S, kShiftTab},
    {"Tab",        "Tab",         C, 0},         {"Escape",    "Escape",      A, 0},
    {"PrintScreen", "PrintScreen", C, kCtrlPrintScreen}, {"PrintScreen", "PrintScreen", 0, 0},
    // Function keys with each modifier.
    {"F1",  "F1",  0, kF1},  {"F10", "F10", S, kShiftF10}, {"F5", "F5", C, kCtrlF5},
    {"F12", "F12", A, kAltF12}, {"F11", "F11", 0, kF11},
    // The cursor block, and the keypad with Num Lock off (the browser names its keys so).
    {"ArrowUp",    "ArrowUp",     0, kUp},       {"ArrowLeft", "Numpad4",     0, kLeft},
    {"Home",       "Home",        C, kCtrlHome}, {"PageDown",  "PageDown",    C, kCtrlPgDn},
    {"ArrowRight", "ArrowRight",  C, kCtrlRight}, {"End",      "End",         A, kAltEnd},
    {"Insert",     "Insert",      0, kIns},      {"Delete",    "NumpadDecimal", 0, kDel},
    {"ArrowDown",  "ArrowDown",   S, kDown},
    // Alt with letters and the top row, by the layout's letter or else the key's place.
    {"q",  "KeyQ",   A, kAltQ},  {"l", "KeyL", A, kAltL},  {"m", "KeyM", A, kAltM},
    {"a",  "KeyQ",   A, kAltA},  {"œ", "KeyQ", A, kAltQ},  {"R", "KeyR", A | S, kAltR},
    {"1",  "Digit1", A, kAlt1},  {"0", "Digit0", A, kAlt0}, {"-", "Minus", A, kAltMinus},
    {"=",  "Equal",  A, kAltEquals}, {"¡", "Digit1", A, kAlt1},
    // Ctrl with letters: undo, redo (Ctrl+Y and Ctrl+Shift+Z), save.
    {"z",  "KeyZ",   C, kUndo},  {"y", "KeyY", C, kRedo},  {"Z", "KeyZ", C | S, kRedo},
    {"s",  "KeyS",   C, 19},     {"a", "KeyA", C, 1},      {"1", "Digit1", C, 0},
    // AltGr (and Ctrl+Alt, as some systems report it) types its character; Meta is the
    // system's; keys the browser cannot name give nothing.
    {"@",  "KeyQ",   kWebAltGraph | C | A, '@'}, {"@", "KeyQ", C | A, '@'},
    {"c",  "KeyC",   kWebMeta, 0}, {"F5", "F5", kWebMeta, 0},
    {"Dead", "BracketLeft", 0, 0}, {"Unidentified", "", 0, 0}, {"Shift", "ShiftLeft", S, 0},
    {"é",  "Digit2", 0, 0},
};
// clang-format on

TEST(WebKeyMapping, EachBrowserKeyGivesItsKeyAndHoldsBackOnlyThose) {
  for (const WebCase& c : kCases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.code + " modifiers " + std::to_string(c.modifiers));
    const WebKeyPress k = TranslateWebKey(c.key, c.code, c.modifiers);
    EXPECT_EQ(k.key, c.expected);
    EXPECT_EQ(k.held, c.expected != 0);
    EXPECT_FALSE(k.fullScreen);
  }
}

TEST(WebKeyMapping, AltEnterGoesFullScreenWithoutAKey) {
  const WebKeyPress k = TranslateWebKey("Enter", "Enter", kWebAlt);
  EXPECT_EQ(k.key, 0);
  EXPECT_TRUE(k.fullScreen);
  EXPECT_TRUE(k.held);
}

}  // namespace
