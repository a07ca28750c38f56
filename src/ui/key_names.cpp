/*
 * Turns the extended code of a special key into its name by a plain array lookup. The table is
 * positional: code 59 reads entry 44, "F1", so dropping an entry would shift the names after it.
 * Codes without a name hold an empty string to keep the places.
 */
#include "ui/key_names.h"

// clang-format off
const std::string_view KeyNameTable[kLastNamedKey - kFirstNamedKey + 1] = {
  /*  15 */ "STAB",
  /*  16 */ "ALTQ",  "ALTW",  "ALTE",  "ALTR",  "ALTT",  "ALTY",  "ALTU",  "ALTI",  "ALTO",  "ALTP",
  /*  26 */ "",      "ESC",   "",      "",
  /*  30 */ "ALTA",  "ALTS",  "ALTD",  "ALTF",  "ALTG",  "ALTH",  "ALTJ",  "ALTK",  "ALTL",
  /*  39 */ "",      "",      "",      "",      "",
  /*  44 */ "ALTZ",  "ALTX",  "ALTC",  "ALTV",  "ALTB",  "ALTN",  "ALTM",
  /*  51 */ "",      "",      "",      "",      "",      "",      "",      "",
  /*  59 */ "F1",    "F2",    "F3",    "F4",    "F5",    "F6",    "F7",    "F8",    "F9",    "F10",
  /*  69 */ "",      "",
  /*  71 */ "HOME",  "UP",    "PGUP",  "",      "LEFT",  "",      "RIGHT", "",      "END",   "DOWN",
  /*  81 */ "PGDN",  "INS",   "DEL",
  /*  84 */ "SF1",   "SF2",   "SF3",   "SF4",   "SF5",   "SF6",   "SF7",   "SF8",   "SF9",   "SF10",
  /*  94 */ "CF1",   "CF2",   "CF3",   "CF4",   "CF5",   "CF6",   "CF7",   "CF8",   "CF9",   "CF10",
  /* 104 */ "AF1",   "AF2",   "AF3",   "AF4",   "AF5",   "AF6",   "AF7",   "AF8",   "AF9",   "AF10",
  /* 114 */ "CPTSC", "CLEFT", "CRIGHT","CEND",  "CPGDN", "CHOME",
  /* 120 */ "ALT1",  "ALT2",  "ALT3",  "ALT4",  "ALT5",  "ALT6",  "ALT7",  "ALT8",  "ALT9",  "ALT0",
  /* 130 */ "ALT-",  "ALT=",  "CPGUP",
  /* 133 */ "F11",   "F12",   "SF11",  "SF12",  "CF11",  "CF12",  "AF11",  "AF12",
};
// clang-format on

std::string_view KeyName(int extendedCode) {
  // This check must precede the subtraction: 14 would give index -1, and 141 would give 126, one
  // past the last entry. The caller can't tell such a code from an unnamed key.
  if (extendedCode < kFirstNamedKey || extendedCode > kLastNamedKey) return {};
  return KeyNameTable[extendedCode - kFirstNamedKey];
}
