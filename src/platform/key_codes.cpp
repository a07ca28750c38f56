/*
 * Translates between key numbers and their script names, and works out which key Alt makes of a
 * character. Both name lookups scan one constant table from the top, so its order decides which
 * name a shared key number gets. The Alt lookup leaves that table alone and computes its answer
 * from a character's position in a keyboard row. Nothing here changes after start-up, so the
 * functions can be called in any order.
 */
#include "platform/key_codes.h"

#include <cstring>

namespace {

// clang-format off
constexpr NamedKey kKeyNames[] = {
    {"STAB",  kShiftTab},
    {"ALTQ",  kAltQ},   {"ALTW",  kAltW},   {"ALTE",  kAltE},   {"ALTR",  kAltR},
    {"ALTT",  kAltT},   {"ALTY",  kAltY},   {"ALTU",  kAltU},   {"ALTI",  kAltI},
    {"ALTO",  kAltO},   {"ALTP",  kAltP},
    {"ALTA",  kAltA},   {"ALTS",  kAltS},   {"ALTD",  kAltD},   {"ALTF",  kAltF},
    {"ALTG",  kAltG},   {"ALTH",  kAltH},   {"ALTJ",  kAltJ},   {"ALTK",  kAltK},
    {"ALTL",  kAltL},
    {"ALTZ",  kAltZ},   {"ALTX",  kAltX},   {"ALTC",  kAltC},   {"ALTV",  kAltV},
    {"ALTB",  kAltB},   {"ALTN",  kAltN},   {"ALTM",  kAltM},
    {"F1",    kF1},     {"F2",    kF2},     {"F3",    kF3},     {"F4",    kF4},
    {"F5",    kF5},     {"F6",    kF6},     {"F7",    kF7},     {"F8",    kF8},
    {"F9",    kF9},     {"F10",   kF10},
    {"HOME",  kHome},   {"UP",    kUp},     {"PGUP",  kPgUp},   {"LEFT",  kLeft},
    {"RIGHT", kRight},  {"END",   kEnd},    {"DOWN",  kDown},   {"PGDN",  kPgDn},
    {"INS",   kIns},    {"DEL",   kDel},
    {"SF1",   kShiftF1}, {"SF2",  kShiftF2}, {"SF3",  kShiftF3}, {"SF4",  kShiftF4},
    {"SF5",   kShiftF5}, {"SF6",  kShiftF6}, {"SF7",  kShiftF7}, {"SF8",  kShiftF8},
    {"SF9",   kShiftF9}, {"SF10", kShiftF10},
    {"CF1",   kCtrlF1},  {"CF2",  kCtrlF2},  {"CF3",  kCtrlF3},  {"CF4",  kCtrlF4},
    {"CF5",   kCtrlF5},  {"CF6",  kCtrlF6},  {"CF7",  kCtrlF7},  {"CF8",  kCtrlF8},
    {"CF9",   kCtrlF9},  {"CF10", kCtrlF10},
    {"AF1",   kAltF1},   {"AF2",  kAltF2},   {"AF3",  kAltF3},   {"AF4",  kAltF4},
    {"AF5",   kAltF5},   {"AF6",  kAltF6},   {"AF7",  kAltF7},   {"AF8",  kAltF8},
    {"AF9",   kAltF9},   {"AF10", kAltF10},
    {"CPTSC", kCtrlPrintScreen}, {"CLEFT", kCtrlLeft}, {"CRIGHT", kCtrlRight},
    {"CEND",  kCtrlEnd},         {"CPGDN", kCtrlPgDn}, {"CHOME",  kCtrlHome},
    {"ALT1",  kAlt1},   {"ALT2",  kAlt2},   {"ALT3",  kAlt3},   {"ALT4",  kAlt4},
    {"ALT5",  kAlt5},   {"ALT6",  kAlt6},   {"ALT7",  kAlt7},   {"ALT8",  kAlt8},
    {"ALT9",  kAlt9},   {"ALT0",  kAlt0},   {"ALT-",  kAltMinus}, {"ALT=", kAltEquals},
    {"CPGUP", kCtrlPgUp},
    {"F11",   kF11},      {"F12",  kF12},      {"SF11", kShiftF11}, {"SF12", kShiftF12},
    {"CF11",  kCtrlF11},  {"CF12", kCtrlF12},  {"AF11", kAltF11},   {"AF12", kAltF12},

    {"ESC",   kEsc},    {"TAB",   kTab},    {"ENTER", kEnter},  {"BKSP",  kBackspace},
    {"CBKSP", kCtrlBackspace},  {"SPACE", kSpace},

    {"CTRLA", kCtrlA},  {"CTRLB", kCtrlB},  {"CTRLC", kCtrlC},  {"CTRLD", kCtrlD},
    {"CTRLE", kCtrlE},  {"CTRLF", kCtrlF},  {"CTRLG", kCtrlG},  {"CTRLH", kCtrlH},
    {"CTRLI", kCtrlI},  {"CTRLJ", kCtrlJ},  {"CTRLK", kCtrlK},  {"CTRLL", kCtrlL},
    {"CTRLM", kCtrlM},  {"CTRLN", kCtrlN},  {"CTRLO", kCtrlO},  {"CTRLP", kCtrlP},
    {"CTRLQ", kCtrlQ},  {"CTRLR", kCtrlR},  {"CTRLS", kCtrlS},  {"CTRLT", kCtrlT},
    {"CTRLU", kCtrlU},  {"CTRLV", kCtrlV},  {"CTRLW", kCtrlW},  {"CTRLX", kCtrlX},
    {"CTRLY", kCtrlY},  {"CTRLZ", kCtrlZ},
};

// Alt with a letter gives the key's scan code: the rows Q to P, A to L and Z to M.
constexpr const char* kAltLetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
// Runs parallel to kAltLetterRows, so both need the same order. Codes are consecutive within a row
// but jump between rows (P is 25, A is 30; L is 38, Z is 44), hence a start for each row.
constexpr Key kAltLetterRowStart[] = {kAltQ, kAltA, kAltZ};

// Alt with the top row: 1 to 9, 0, minus and equals.
constexpr const char kAltTopRow[] = "1234567890-=";
// One start is enough here, since the codes run without a gap from 120 for '1' to 131 for '='.
constexpr Key kAltTopRowStart = kAlt1;
// clang-format on

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run.
std::span<const NamedKey> KeyNameTable() { return kKeyNames; }

// The comparison is exact, so "enter" does not match ENTER. On false, key keeps the value the
// caller gave it.
bool KeyFromName(std::string_view name, Key& key) {
  for (const NamedKey& entry : kKeyNames) {
    if (entry.name == name) {
      key = entry.key;
      return true;
    }
  }
  return false;
}

// The first match wins: 8 gives BKSP, not CTRLH, because BKSP stands earlier in the table. Moving
// entries can therefore change the result.
std::string_view KeyName(Key key) {
  for (const NamedKey& entry : kKeyNames)
    if (entry.key == key) return entry.name;
  // Reached for ordinary characters such as 'a', and for special keys without an entry, such as
  // kCtrlUp.
  return {};
}

Key AltKeyOf(char c) {
  // strchr also finds a string's terminator, so without this test '\0' would match in the first
  // row at offset 10 and give a bogus key.
  if (c == '\0') return 0;
  for (int row = 0; row < 3; ++row) {
    const char* at = std::strchr(kAltLetterRows[row], c);
    // For 'd' the offset in the second row is 2, so the result is kAltA + 2, which is kAltD.
    if (at != nullptr) return kAltLetterRowStart[row] + static_cast<Key>(at - kAltLetterRows[row]);
  }
  const char* at = std::strchr(kAltTopRow, c);
  // For '0' the offset is 9: 120 + 9 = 129, the extended code of kAlt0.
  return at != nullptr ? kAltTopRowStart + static_cast<Key>(at - kAltTopRow) : 0;
}
