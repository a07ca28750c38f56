// The key-script tokenizer: what each token types, and where bad tokens are reported.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_script.h"

namespace {

// The keys of a script as bytes, a special key as 0 and its code; a shot as "@NAME".
std::string Typed(const std::string& script) {
  std::vector<ScriptItem> items;
  ScriptError error;
  if (!ParseKeyScript(script, items, error)) return "error at line " + std::to_string(error.line);
  std::string out;
  for (const ScriptItem& item : items) {
    if (item.kind == ScriptItem::Kind::Shot) {
      out += "@" + item.shotName + ";";
      continue;
    }
    if (item.key.extended) out += '\0';
    out += static_cast<char>(item.key.code);
  }
  return out;
}

std::string Ext(int code) { return std::string(1, '\0') + static_cast<char>(code); }

struct TokenCase {
  const char* script;
  std::string typed;
};

// clang-format off
const TokenCase kTokenCases[] = {
    {"ENTER",            "\r"},
    {"ESC",              "\x1B"},
    {"TAB",              "\t"},
    {"BKSP",             "\b"},
    {"CBKSP",            "\x7F"},
    {"SPACE",            " "},
    {"STAB",             Ext(15)},
    {"ALTQ ALTP",        Ext(16) + Ext(25)},
    {"ALTA ALTL",        Ext(30) + Ext(38)},
    {"ALTZ ALTM",        Ext(44) + Ext(50)},
    {"F1 F10 F11 F12",   Ext(59) + Ext(68) + Ext(133) + Ext(134)},
    {"SF1 SF10 SF12",    Ext(84) + Ext(93) + Ext(136)},
    {"CF1 CF10 CF11",    Ext(94) + Ext(103) + Ext(137)},
    {"AF1 AF10 AF12",    Ext(104) + Ext(113) + Ext(140)},
    {"HOME UP PGUP LEFT RIGHT END DOWN PGDN INS DEL",
     Ext(71) + Ext(72) + Ext(73) + Ext(75) + Ext(77) + Ext(79) + Ext(80) + Ext(81) + Ext(82) + Ext(83)},
    {"CPTSC CLEFT CRIGHT CEND CPGDN CHOME CPGUP",
     Ext(114) + Ext(115) + Ext(116) + Ext(117) + Ext(118) + Ext(119) + Ext(132)},
    {"ALT1 ALT9 ALT0 ALT- ALT=", Ext(120) + Ext(128) + Ext(129) + Ext(130) + Ext(131)},
    {"\"ab C\"",         "ab C"},
    {"\"say \\\"hi\\\"\"", "say \"hi\""},
    {"\"a\\\\b\"",       "a\\b"},
    {"\"# not a comment\"", "# not a comment"},
    {"\"\"",             ""},
    {"DOWN*3",           Ext(80) + Ext(80) + Ext(80)},
    {"\"ab\"*2",         "abab"},
    {"F1 # comment ENTER\nESC", Ext(59) + "\x1B"},
    {"F1#comment\nESC",  Ext(59) + "\x1B"},
    {"  \t\r\n  ",        ""},
    {"@shot first ENTER @shot second-2.b", "@first;\r@second-2.b;"},
    {"@shot\n  # the name may follow on a later line\n  menu", "@menu;"},
};
// clang-format on

TEST(KeyScript, TokensTypeTheirKeys) {
  for (const TokenCase& c : kTokenCases)
    EXPECT_EQ(Typed(c.script), c.typed) << "script: " << c.script;
}

TEST(KeyScript, ItemsRememberTheirLine) {
  std::vector<ScriptItem> items;
  ScriptError error;
  ASSERT_TRUE(ParseKeyScript("ENTER\n\n\"ab\"\n@shot x", items, error));
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].line, 1);
  EXPECT_EQ(items[1].line, 3);
  EXPECT_EQ(items[2].line, 3);
  EXPECT_EQ(items[3].line, 4);
}

struct ErrorCase {
  const char* script;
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
};
// clang-format on

TEST(KeyScript, BadTokensAreReportedWithTheirLine) {
  for (const ErrorCase& c : kErrorCases) {
    std::vector<ScriptItem> items;
    ScriptError error;
    EXPECT_FALSE(ParseKeyScript(c.script, items, error)) << "script: " << c.script;
    EXPECT_EQ(error.line, c.line) << "script: " << c.script;
    EXPECT_FALSE(error.message.empty()) << "script: " << c.script;
  }
}

}  // namespace
