// The key-script tokenizer: what each token types, and where bad tokens are reported.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/key_script.h"

namespace {

// Keys as the keyboard delivers them: a special key as 0 and its extended code.
std::string Bytes(std::initializer_list<Key> keys) {
  std::string out;
  for (const Key key : keys) {
    // The zero is a real byte of the result, so a special key takes two bytes and a plain one
    // takes one. Appending to a std::string keeps it, where a C string would end there.
    if (IsExtended(key)) out += '\0';
    out += static_cast<char>(CodeOf(key));
  }
  return out;
}

// Gives the words used for mouse events in the expected strings of the token table, so a change
// here has to be made there too.
const char* ActionName(MouseAction action) {
  switch (action) {
    case MouseAction::Press:
      return "down";
    case MouseAction::Release:
      return "up";
    case MouseAction::Drag:
      return "drag";
    case MouseAction::DoubleClick:
      return "double";
    case MouseAction::WheelUp:
      return "wheelup";
    case MouseAction::WheelDown:
      return "wheeldown";
  }
  // Reached only by a value outside the six actions; the mark then shows up as a mismatch in the
  // failed comparison.
  return "?";
}

// The keys of a script as bytes; a shot as "@NAME"; a mouse event as [ACTION BUTTON X,Y].
std::string Typed(const std::string& script) {
  // Parses the whole script first and then flattens the items in order, so one string comparison
  // checks their kind, order and number together.
  std::vector<ScriptItem> items;
  ScriptError error;
  // A rejected script gives this text in place of its keys, so a failing token case shows the line
  // the parser stopped at.
  if (!ParseKeyScript(script, items, error)) return "error at line " + std::to_string(error.line);
  std::string out;
  for (const ScriptItem& item : items) {
    if (item.kind == ScriptItem::Kind::Shot) {
      // The semicolon closes the name, keeping it apart from typed bytes that follow: "@shot first
      // ENTER" becomes "@first;" and then the Enter byte.
      out += "@" + item.shotName + ";";
      continue;
    }
    if (item.kind == ScriptItem::Kind::Mouse) {
      // Anything but the left or right button prints as a dash, which is what the wheel cases
      // expect.
      const char* button = item.mouse.button == MouseButton::Left    ? "L"
                           : item.mouse.button == MouseButton::Right ? "R"
                                                                     : "-";
      // Shift is read from each event, not once for the gesture, so SDRAG 5 0 5 1 must carry it on
      // the press, the drag and the release.
      if (item.mouse.shift) out += "shift";
      // One item prints one bracket. DRAG 1 1 4 2 therefore needs five items: the press at 1,1,
      // drags at x 2, 3 and 4, and the release at 4,2. The straight line passes y 1.33, 1.67 and 2
      // there, expected as 1, 2 and 2.
      out += std::string("[") + ActionName(item.mouse.action) + " " + button + " " +
             std::to_string(item.mouse.x) + "," + std::to_string(item.mouse.y) + "]";
      continue;
    }
    // No repeat count is read here, so DOWN*3 has to arrive as three items and "ab"*2 as four.
    out += Bytes({item.key});
  }
  return out;
}

struct TokenCase {
  const char* script;
  // Has to be a std::string: the expected bytes may hold zeros from special keys, and a plain C
  // string would be cut at the first one.
  std::string typed;
};

// clang-format off
const TokenCase kTokenCases[] = {
    {"ENTER",            Bytes({kEnter})},
    {"ESC",              Bytes({kEsc})},
    {"TAB",              Bytes({kTab})},
    {"BKSP",             Bytes({kBackspace})},
    {"CBKSP",            Bytes({kCtrlBackspace})},
    {"SPACE",            " "},
    {"STAB",             Bytes({kShiftTab})},
    {"ALTQ ALTP",        Bytes({kAltQ, kAltP})},
    {"ALTA ALTL",        Bytes({kAltA, kAltL})},
    {"ALTZ ALTM",        Bytes({kAltZ, kAltM})},
    {"F1 F10 F11 F12",   Bytes({kF1, kF10, kF11, kF12})},
    {"SF1 SF10 SF12",    Bytes({kShiftF1, kShiftF10, kShiftF12})},
    {"CF1 CF10 CF11",    Bytes({kCtrlF1, kCtrlF10, kCtrlF11})},
    {"AF1 AF10 AF12",    Bytes({kAltF1, kAltF10, kAltF12})},
    {"HOME UP PGUP LEFT RIGHT END DOWN PGDN INS DEL",
     Bytes({kHome, kUp, kPgUp, kLeft, kRight, kEnd, kDown, kPgDn, kIns, kDel})},
    {"CPTSC CLEFT CRIGHT CEND CPGDN CHOME CPGUP",
     Bytes({kCtrlPrintScreen, kCtrlLeft, kCtrlRight, kCtrlEnd, kCtrlPgDn, kCtrlHome, kCtrlPgUp})},
    {"ALT1 ALT9 ALT0 ALT- ALT=", Bytes({kAlt1, kAlt9, kAlt0, kAltMinus, kAltEquals})},
    {"\"ab C\"",         "ab C"},
    {"\"say \\\"hi\\\"\"", "say \"hi\""},
    {"\"a\\\\b\"",       "a\\b"},
    {"\"# not a comment\"", "# not a comment"},
    {"\"\"",             ""},
    {"DOWN*3",           Bytes({kDown, kDown, kDown})},
    {"\"ab\"*2",         "abab"},
    {"F1 # comment ENTER\nESC", Bytes({kF1, kEsc})},
    {"F1#comment\nESC",  Bytes({kF1, kEsc})},
    {"  \t\r\n  ",        ""},
    {"@shot first ENTER @shot second-2.b", "@first;" + Bytes({kEnter}) + "@second-2.b;"},
    {"@shot\n  # the name may follow on a later line\n  menu", "@menu;"},
    {"CTRLA CTRLY CTRLZ", Bytes({kCtrlA, kCtrlY, kCtrlZ})},
    // The mouse, at pixels of the graphics screen.
    {"CLICK 10 20",      "[down L 10,20][up L 10,20]"},
    {"RCLICK 0 479",     "[down R 0,479][up R 0,479]"},
    {"DCLICK 639 0",     "[down L 639,0][up L 639,0][double L 639,0][up L 639,0]"},
    {"WHEELUP 5 6 WHEELDOWN 7 8", "[wheelup - 5,6][wheeldown - 7,8]"},
    {"DRAG 1 1 4 2",     "[down L 1,1][drag L 2,1][drag L 3,2][drag L 4,2][up L 4,2]"},
    {"DRAG 3 3 3 3",     "[down L 3,3][up L 3,3]"},
    {"DRAG 5 0 5 2",     "[down L 5,0][drag L 5,1][drag L 5,2][up L 5,2]"},
    {"SDRAG 5 0 5 1",    "shift[down L 5,0]shift[drag L 5,1]shift[up L 5,1]"},
    {"CLICK\n  10 # the numbers may follow on later lines\n 20 ENTER",
     "[down L 10,20][up L 10,20]" + Bytes({kEnter})},
};
// clang-format on

TEST(KeyScript, TokensTypeTheirKeys) {
  // EXPECT lets the loop go on after a mismatch, and the script in the message tells which row
  // failed.
  for (const TokenCase& c : kTokenCases)
    EXPECT_EQ(Typed(c.script), c.typed) << "script: " << c.script;
}

TEST(KeyScript, ItemsRememberTheirLine) {
  std::vector<ScriptItem> items;
  ScriptError error;
  ASSERT_TRUE(ParseKeyScript("ENTER\n\n\"ab\"\n@shot x", items, error));
  // Stops the test here on a wrong count, since the indexing below would run past the end of a
  // shorter list.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].line, 1);
  EXPECT_EQ(items[1].line, 3);
  EXPECT_EQ(items[2].line, 3);
  EXPECT_EQ(items[3].line, 4);
}

struct ErrorCase {
  const char* script;
  // The line expected in the error, counted from 1. For a text broken by a line end it is the line
  // where the text opens, so "ab, newline, cd" reports 1.
  int line;
};

// clang-format off
const ErrorCase kErrorCases[] = {
    {"FOO",                      1},
    {"ENTER\n\nenter",           3},  // names are upper case
    {"ENTER\nF13",               2},
    {"a",                        1},  // a bare character is not a key; "a" is
    {"ENTER\n\"abc",             2},  // no closing quote
    {"\"ab\ncd\"",               1},  // a text does not run over a line end
    {"\"a\\nb\"",                1},  // only \" and \\ escape
    {"\"tab\there\"",            1},
    {"\"caf\xC3\xA9\"",          1},
    {"\"ab\"x",                  1},
    {"ENTER\nDOWN*",             2},
    {"DOWN*0",                   1},
    {"DOWN*x",                   1},
    {"DOWN*100001",              1},
    {"DOWN**2",                  1},
    {"ENTER\n@shot",             2},
    {"@shot # nothing\n",        1},
    {"@shot \"name\"",           1},
    {"@shot a/b",                1},
    {"@shot ../up",              1},
    {"@snap x",                  1},
    {"# fine\nENTER # fine\n\n  ALTQ ESC BOGUS", 4},
    {"ENTER\nCLICK 10",           2},  // two coordinates
    {"CLICK 10 ENTER",           1},
    {"CLICK -1 5",               1},
    {"DRAG 1 2 3",               1},
    {"WHEELUP 1.5 2",            1},
    {"RCLICK 123456 1",          1},
    {"CLICK*2 1 1",              1},
};
// clang-format on

TEST(KeyScript, BadTokensAreReportedWithTheirLine) {
  for (const ErrorCase& c : kErrorCases) {
    // Fresh for each script, so a line or message left by the previous case cannot make this one
    // pass.
    std::vector<ScriptItem> items;
    ScriptError error;
    EXPECT_FALSE(ParseKeyScript(c.script, items, error)) << "script: " << c.script;
    EXPECT_EQ(error.line, c.line) << "script: " << c.script;
    // Only the presence of a message is checked, so its wording can change without touching the
    // table.
    EXPECT_FALSE(error.message.empty()) << "script: " << c.script;
  }
}

}  // namespace
