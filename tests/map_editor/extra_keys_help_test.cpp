// The keys Plotwyn adds to the editing screen, as the Alt+H window lists them, are each
// described in the user manual and in the manual page, so that a key found on the screen
// can be looked up.

#include "map_editor/extra_keys_help.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "support/test_support.h"

namespace {

// Every Alt+ and Ctrl+ key the window names, in its keys and in what it says of them
// ("Alt+C/X/V" names Alt+C).
std::set<std::string> KeysOfTheWindow() {
  const std::regex key(R"((Alt|Ctrl)\+[A-Z0-9=-])");
  std::set<std::string> keys;
  for (const ExtraKeyHelp& line : ExtraKeysHelp())
    for (const std::string text : {line.keys, line.what})
      for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it)
        keys.insert(it->str());
  return keys;
}

TEST(ExtraKeysHelp, EveryKeyOfTheWindowIsInTheManualAndTheManualPage) {
  const std::set<std::string> keys = KeysOfTheWindow();
  ASSERT_TRUE(keys.count("Alt+H") == 1 && keys.count("Alt+R") == 1) << "the window's own keys";
  std::string page = ReadWholeFile(std::string(PLOTWYN_SOURCE_DIR) + "/data/plotwyn.1.in");
  page = std::regex_replace(page, std::regex(R"(\\-)"), "-");  // roff's minus sign
  const std::string manual = ReadWholeFile(std::string(PLOTWYN_SOURCE_DIR) + "/doc/manual.md");
  for (const std::string& k : keys) {
    // A key followed by a letter or digit would be another key (Alt+1 is not Alt+10).
    const std::regex named(std::regex_replace(k, std::regex(R"([+])"), R"(\+)") +
                           "(?![A-Za-z0-9])");
    EXPECT_TRUE(std::regex_search(page, named)) << k << " is not in the manual page";
    EXPECT_TRUE(std::regex_search(manual, named)) << k << " is not in doc/manual.md";
  }
}

}  // namespace
