#pragma once
// The keys of the program's keyboard, by name, and the one table of their names.
//
// The keyboard delivers an ordinary key as one byte, its character code, and a special key
// as two: 0, then the key's extended code (the standard PC codes). A Key holds either in
// one number: an ordinary key is its byte, a special key kExtended plus its extended code.
// So 'a', kEnter and kF1 can stand side by side in a screen's key table.

#include <cstdint>
#include <span>
#include <string_view>

using Key = int;

// The character code of an ordinary key, or the extended code of a special key (which one
// it is follows from whether a 0 came first).
using KeyCode = std::uint8_t;

inline constexpr Key kExtended = 0x100;

constexpr Key ExtendedKey(KeyCode extendedCode) { return kExtended | extendedCode; }
constexpr bool IsExtended(Key key) { return (key & kExtended) != 0; }
// The byte of an ordinary key, the extended code of a special one.
constexpr KeyCode CodeOf(Key key) { return static_cast<KeyCode>(key & 0xFF); }

// clang-format off
enum : Key {
  // Ordinary keys.
  kBackspace = 8,  kTab = 9,  kEnter = 13,  kEsc = 27,  kSpace = 32,  kCtrlBackspace = 127,
  // Ctrl with a letter gives 1 to 26, the letter's place in the alphabet. Ctrl+H, I and M
  // are the bytes of Backspace, Tab and Enter, Ctrl+[ that of Esc.
  kCtrlA = 1,   kCtrlB = 2,   kCtrlC = 3,   kCtrlD = 4,   kCtrlE = 5,   kCtrlF = 6,
  kCtrlG = 7,   kCtrlH = 8,   kCtrlI = 9,   kCtrlJ = 10,  kCtrlK = 11,  kCtrlL = 12,
  kCtrlM = 13,  kCtrlN = 14,  kCtrlO = 15,  kCtrlP = 16,  kCtrlQ = 17,  kCtrlR = 18,
  kCtrlS = 19,  kCtrlT = 20,  kCtrlU = 21,  kCtrlV = 22,  kCtrlW = 23,  kCtrlX = 24,
  kCtrlY = 25,  kCtrlZ = 26,
  // Undo and redo, where a screen offers them.
  kUndo = kCtrlZ,  kRedo = kCtrlY,

  // Special keys: the extended code after the 0.
  kShiftTab = kExtended | 15,
  // Alt with a letter: the letter key's scan code, row by row.
  kAltQ = kExtended | 16,  kAltW = kExtended | 17,  kAltE = kExtended | 18,
  kAltR = kExtended | 19,  kAltT = kExtended | 20,  kAltY = kExtended | 21,
  kAltU = kExtended | 22,  kAltI = kExtended | 23,  kAltO = kExtended | 24,
  kAltP = kExtended | 25,
  kAltA = kExtended | 30,  kAltS = kExtended | 31,  kAltD = kExtended | 32,
  kAltF = kExtended | 33,  kAltG = kExtended | 34,  kAltH = kExtended | 35,
  kAltJ = kExtended | 36,  kAltK = kExtended | 37,  kAltL = kExtended | 38,
  kAltZ = kExtended | 44,  kAltX = kExtended | 45,  kAltC = kExtended | 46,
  kAltV = kExtended | 47,  kAltB = kExtended | 48,  kAltN = kExtended | 49,
  kAltM = kExtended | 50,
  // The function keys, plain and with Shift, Ctrl and Alt.
  kF1      = kExtended | 59,   kF2      = kExtended | 60,   kF3      = kExtended | 61,
  kF4      = kExtended | 62,   kF5      = kExtended | 63,   kF6      = kExtended | 64,
  kF7      = kExtended | 65,   kF8      = kExtended | 66,   kF9      = kExtended | 67,
  kF10     = kExtended | 68,   kF11     = kExtended | 133,  kF12     = kExtended | 134,
  kShiftF1 = kExtended | 84,   kShiftF2 = kExtended | 85,   kShiftF3 = kExtended | 86,
  kShiftF4 = kExtended | 87,   kShiftF5 = kExtended | 88,   kShiftF6 = kExtended | 89,
  kShiftF7 = kExtended | 90,   kShiftF8 = kExtended | 91,   kShiftF9 = kExtended | 92,
  kShiftF10 = kExtended | 93,  kShiftF11 = kExtended | 135, kShiftF12 = kExtended | 136,
  kCtrlF1  = kExtended | 94,   kCtrlF2  = kExtended | 95,   kCtrlF3  = kExtended | 96,
  kCtrlF4  = kExtended | 97,   kCtrlF5  = kExtended | 98,   kCtrlF6  = kExtended | 99,
  kCtrlF7  = kExtended | 100,  kCtrlF8  = kExtended | 101,  kCtrlF9  = kExtended | 102,
  kCtrlF10 = kExtended | 103,  kCtrlF11 = kExtended | 137,  kCtrlF12 = kExtended | 138,
  kAltF1   = kExtended | 104,  kAltF2   = kExtended | 105,  kAltF3   = kExtended | 106,
  kAltF4   = kExtended | 107,  kAltF5   = kExtended | 108,  kAltF6   = kExtended | 109,
  kAltF7   = kExtended | 110,  kAltF8   = kExtended | 111,  kAltF9   = kExtended | 112,
  kAltF10  = kExtended | 113,  kAltF11  = kExtended | 139,  kAltF12  = kExtended | 140,
  // The cursor block, plain (Shift too), with Ctrl and with Alt (the enhanced keyboard's).
  kHome    = kExtended | 71,   kCtrlHome  = kExtended | 119,  kAltHome  = kExtended | 151,
  kUp      = kExtended | 72,   kCtrlUp    = kExtended | 141,  kAltUp    = kExtended | 152,
  kPgUp    = kExtended | 73,   kCtrlPgUp  = kExtended | 132,  kAltPgUp  = kExtended | 153,
  kLeft    = kExtended | 75,   kCtrlLeft  = kExtended | 115,  kAltLeft  = kExtended | 155,
  kRight   = kExtended | 77,   kCtrlRight = kExtended | 116,  kAltRight = kExtended | 157,
  kEnd     = kExtended | 79,   kCtrlEnd   = kExtended | 117,  kAltEnd   = kExtended | 159,
  kDown    = kExtended | 80,   kCtrlDown  = kExtended | 145,  kAltDown  = kExtended | 160,
  kPgDn    = kExtended | 81,   kCtrlPgDn  = kExtended | 118,  kAltPgDn  = kExtended | 161,
  kIns     = kExtended | 82,   kCtrlIns   = kExtended | 146,  kAltIns   = kExtended | 162,
  kDel     = kExtended | 83,   kCtrlDel   = kExtended | 147,  kAltDel   = kExtended | 163,
  kCtrlPrintScreen = kExtended | 114,
  // Alt with the top row: 1 to 9, 0, minus and equals.
  kAlt1 = kExtended | 120,  kAlt2 = kExtended | 121,  kAlt3 = kExtended | 122,
  kAlt4 = kExtended | 123,  kAlt5 = kExtended | 124,  kAlt6 = kExtended | 125,
  kAlt7 = kExtended | 126,  kAlt8 = kExtended | 127,  kAlt9 = kExtended | 128,
  kAlt0 = kExtended | 129,  kAltMinus = kExtended | 130,  kAltEquals = kExtended | 131,
};
// clang-format on

// A key and its name, as key scripts write it: the names of the extended codes from 15 to
// 140 (STAB, ALTQ, F1, SF1, CF1, AF1, HOME, CHOME, ALT0 ...), then ESC, TAB, ENTER, BKSP,
// CBKSP and SPACE, then CTRLA to CTRLZ. A key that the program may read by name is one line
// of the table; where two names give one byte (BKSP and CTRLH), the key's name is the first.
struct NamedKey {
  std::string_view name;
  Key key;
};

std::span<const NamedKey> KeyNameTable();

// The key Name stands for; false when Name names no key. Names are upper case.
bool KeyFromName(std::string_view name, Key& key);
// The name of Key; empty when it has none.
std::string_view KeyName(Key key);

// The key Alt gives with C, a lower-case letter, a digit, '-' or '='; 0 for any other C.
Key AltKeyOf(char c);
