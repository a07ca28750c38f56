// The key vocabulary against the PC keyboard's codes: every named constant, and the one
// table of key names that key scripts read.

#include "platform/key_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace {

// Holds the key constants to fixed numbers and names in two tables, one for keys that are a single
// byte and one for those with an extended code. ExpectNamed checks a row's name in both
// directions, from key to name and back. The special table also serves as the complete list of
// extended codes: whatever it lacks must have no name. A last test walks the program's own name
// table, so that an entry there can't be shadowed by an earlier one.
struct PcKey {
  Key key;
  int code;               // the byte of an ordinary key, the extended code of a special one
  std::string_view name;  // empty for a key without a name
};

// clang-format off
const PcKey kOrdinaryKeys[] = {
  {kBackspace, 8, "BKSP"}, {kTab, 9, "TAB"}, {kEnter, 13, "ENTER"}, {kEsc, 27, "ESC"},
  {kSpace, 32, "SPACE"}, {kCtrlBackspace, 127, "CBKSP"},
  {kCtrlA, 1, "CTRLA"}, {kCtrlB, 2, "CTRLB"}, {kCtrlG, 7, "CTRLG"}, {kCtrlJ, 10, "CTRLJ"},
  {kCtrlN, 14, "CTRLN"}, {kCtrlX, 24, "CTRLX"}, {kCtrlY, 25, "CTRLY"}, {kCtrlZ, 26, "CTRLZ"},
  {kUndo, 26, "CTRLZ"}, {kRedo, 25, "CTRLY"},
};

// Kept in ascending order of code, with gaps where no key is expected. A new named special key
// needs a row here, or the sweep over the remaining codes fails.
const PcKey kSpecialKeys[] = {
  {kShiftTab, 15, "STAB"},
  {kAltQ, 16, "ALTQ"}, {kAltW, 17, "ALTW"}, {kAltE, 18, "ALTE"}, {kAltR, 19, "ALTR"},
  {kAltT, 20, "ALTT"}, {kAltY, 21, "ALTY"}, {kAltU, 22, "ALTU"}, {kAltI, 23, "ALTI"},
  {kAltO, 24, "ALTO"}, {kAltP, 25, "ALTP"},
  {kAltA, 30, "ALTA"}, {kAltS, 31, "ALTS"}, {kAltD, 32, "ALTD"}, {kAltF, 33, "ALTF"},
  {kAltG, 34, "ALTG"}, {kAltH, 35, "ALTH"}, {kAltJ, 36, "ALTJ"}, {kAltK, 37, "ALTK"},
  {kAltL, 38, "ALTL"},
  {kAltZ, 44, "ALTZ"}, {kAltX, 45, "ALTX"}, {kAltC, 46, "ALTC"}, {kAltV, 47, "ALTV"},
  {kAltB, 48, "ALTB"}, {kAltN, 49, "ALTN"}, {kAltM, 50, "ALTM"},
  {kF1, 59, "F1"}, {kF2, 60, "F2"}, {kF3, 61, "F3"}, {kF4, 62, "F4"}, {kF5, 63, "F5"},
  {kF6, 64, "F6"}, {kF7, 65, "F7"}, {kF8, 66, "F8"}, {kF9, 67, "F9"}, {kF10, 68, "F10"},
  {kHome, 71, "HOME"}, {kUp, 72, "UP"}, {kPgUp, 73, "PGUP"}, {kLeft, 75, "LEFT"},
  {kRight, 77, "RIGHT"}, {kEnd, 79, "END"}, {kDown, 80, "DOWN"}, {kPgDn, 81, "PGDN"},
  {kIns, 82, "INS"}, {kDel, 83, "DEL"},
  {kShiftF1, 84, "SF1"}, {kShiftF2, 85, "SF2"}, {kShiftF3, 86, "SF3"}, {kShiftF4, 87, "SF4"},
  {kShiftF5, 88, "SF5"}, {kShiftF6, 89, "SF6"}, {kShiftF7, 90, "SF7"}, {kShiftF8, 91, "SF8"},
  {kShiftF9, 92, "SF9"}, {kShiftF10, 93, "SF10"},
  {kCtrlF1, 94, "CF1"}, {kCtrlF2, 95, "CF2"}, {kCtrlF3, 96, "CF3"}, {kCtrlF4, 97, "CF4"},
  {kCtrlF5, 98, "CF5"}, {kCtrlF6, 99, "CF6"}, {kCtrlF7, 100, "CF7"}, {kCtrlF8, 101, "CF8"},
  {kCtrlF9, 102, "CF9"}, {kCtrlF10, 103, "CF10"},
  {kAltF1, 104, "AF1"}, {kAltF2, 105, "AF2"}, {kAltF3, 106, "AF3"}, {kAltF4, 107, "AF4"},
  {kAltF5, 108, "AF5"}, {kAltF6, 109, "AF6"}, {kAltF7, 110, "AF7"}, {kAltF8, 111, "AF8"},
  {kAltF9, 112, "AF9"}, {kAltF10, 113, "AF10"},
  {kCtrlPrintScreen, 114, "CPTSC"}, {kCtrlLeft, 115, "CLEFT"}, {kCtrlRight, 116, "CRIGHT"},
  {kCtrlEnd, 117, "CEND"}, {kCtrlPgDn, 118, "CPGDN"}, {kCtrlHome, 119, "CHOME"},
  {kAlt1, 120, "ALT1"}, {kAlt2, 121, "ALT2"}, {kAlt3, 122, "ALT3"}, {kAlt4, 123, "ALT4"},
  {kAlt5, 124, "ALT5"}, {kAlt6, 125, "ALT6"}, {kAlt7, 126, "ALT7"}, {kAlt8, 127, "ALT8"},
  {kAlt9, 128, "ALT9"}, {kAlt0, 129, "ALT0"}, {kAltMinus, 130, "ALT-"}, {kAltEquals, 131, "ALT="},
  {kCtrlPgUp, 132, "CPGUP"},
  {kF11, 133, "F11"}, {kF12, 134, "F12"}, {kShiftF11, 135, "SF11"}, {kShiftF12, 136, "SF12"},
  {kCtrlF11, 137, "CF11"}, {kCtrlF12, 138, "CF12"}, {kAltF11, 139, "AF11"}, {kAltF12, 140, "AF12"},
  // The enhanced keyboard's cursor block with Ctrl and Alt: codes without a name.
  {kCtrlUp, 141, ""}, {kCtrlDown, 145, ""}, {kCtrlIns, 146, ""}, {kCtrlDel, 147, ""},
  {kAltHome, 151, ""}, {kAltUp, 152, ""}, {kAltPgUp, 153, ""}, {kAltLeft, 155, ""},
  {kAltRight, 157, ""}, {kAltEnd, 159, ""}, {kAltDown, 160, ""}, {kAltPgDn, 161, ""},
  {kAltIns, 162, ""}, {kAltDel, 163, ""},
};
// clang-format on

void ExpectNamed(const PcKey& k) {
  // The label uses the code because the name may be empty.
  const std::string what = "code " + std::to_string(k.code);
  EXPECT_EQ(KeyName(k.key), k.name) << what;
  // A nameless key ends here: an empty string must not be found as a name, so there is no way back
  // to test.
  if (k.name.empty()) return;
  Key found = 0;
  // A failure returns from this function only; the caller goes on with the next key.
  ASSERT_TRUE(KeyFromName(k.name, found)) << k.name;
  EXPECT_EQ(found, k.key) << k.name;
}

TEST(KeyCodes, OrdinaryKeysAreTheirByte) {
  // kUndo and kRedo repeat the bytes 26 and 25 of kCtrlZ and kCtrlY. Looking up CTRLZ therefore
  // satisfies both rows, since the values are equal.
  for (const PcKey& k : kOrdinaryKeys) {
    EXPECT_FALSE(IsExtended(k.key)) << k.name;
    EXPECT_EQ(k.key, k.code) << k.name;
    EXPECT_EQ(CodeOf(k.key), k.code) << k.name;
    ExpectNamed(k);
  }
}

// Works in two passes: the listed keys must match their code and name, then the other codes from 0
// to 255 must give an empty name.
TEST(KeyCodes, SpecialKeysAreTheirExtendedCodeAndName) {
  std::set<int> listed;
  for (const PcKey& k : kSpecialKeys) {
    EXPECT_TRUE(IsExtended(k.key)) << k.code;
    EXPECT_EQ(CodeOf(k.key), k.code);
    // ExtendedKey must undo CodeOf: F1 has the code 59, and 59 turned back into a key is F1 again.
    EXPECT_EQ(k.key, ExtendedKey(static_cast<KeyCode>(k.code)));
    ExpectNamed(k);
    listed.insert(k.code);
  }
  // Every other extended code has no name: 26, 28, 29, 39 to 43, 51 to 58, 69, 70, 74, 76,
  // 78 and everything outside 15 to 140 but the cursor codes above.
  for (int code = 0; code < 256; ++code) {
    // Listed codes were checked above, including those whose name is empty.
    if (listed.count(code) != 0) continue;
    EXPECT_EQ(KeyName(ExtendedKey(static_cast<KeyCode>(code))), "") << code;
  }
}

TEST(KeyCodes, EachNameOfTheTableIsFoundAsWritten) {
  std::set<std::string_view> names;
  for (const NamedKey& entry : KeyNameTable()) {
    // insert reports false in second when the name is already in the set.
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " twice: the second never found";
    Key found = 0;
    ASSERT_TRUE(KeyFromName(entry.name, found));
    // With a duplicate name the lookup could return the other entry's key, which this comparison
    // shows when the keys differ.
    EXPECT_EQ(found, entry.key) << entry.name;
  }
  Key found = 0;
  // Near misses, one for each kind: nothing at all, lower case, a number past the last function
  // key, a bare prefix, and a valid name with a trailing blank. Lookup must neither trim nor fold
  // case.
  for (const std::string_view notAName : {"", "esc", "F13", "ALT", "F1 "})
    EXPECT_FALSE(KeyFromName(notAName, found)) << '"' << notAName << '"';
}

}  // namespace
