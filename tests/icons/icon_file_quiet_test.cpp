/*
 * Checks reading an icon file without any screen, sound or key press. Each sample file is read
 * into an empty library, and the outcome is compared as data: success or failure, the failure
 * text, the warnings and the names of the icons. A further test reads one file twice to meet icons
 * that are already loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "icons/icon_file.h"
#include "support/recording_backend.h"

namespace {

// A problem is given only when loading fails. Faulty commands or a missing ICON word are mere
// warnings, and the icons read up to then are kept.
struct QuietIconCase {
  const char* file;
  bool loads;
  const char* problem;
  std::vector<std::string> warnings;
  std::vector<std::string> names;  // the library afterwards
};

const QuietIconCase kQuietIconCases[] = {
    {"two_icons.ico", true, "", {}, {"HILL", "TOWN"}},
    {"no_such_file.ico", false, "No such file or directory", {}, {}},
    {"lower_case_header.ico", false, "not an icon file (its first line is not ICONVER1.0)", {}, {}},
    {"bad_commands.ico",
     true,
     "",
     {"Error in A! Bad command", "Error in A! X displacement out of range"},
     {"A"}},
    {"missing_icon_word.ico", true, "", {"Missing command word \"ICON\" in file!"}, {"A"}},
};

class IconFileQuietTest : public UiTest, public ::testing::WithParamInterface<QuietIconCase> {};

// The batch export's reading: the same reader, failures and warnings as lines of text, and
// nothing on the screen, no beep and no key wait (no key is queued).
TEST_P(IconFileQuietTest, ReadsWithoutTheScreen) {
  const QuietIconCase& c = GetParam();
  IconLibrary library = nullptr;
  std::string problem;
  std::vector<std::string> warnings;
  EXPECT_EQ(
      ReadIconFileQuietly(library, std::string("icons_data/reader/") + c.file, problem, warnings),
      c.loads);
  EXPECT_EQ(problem, c.problem);
  EXPECT_EQ(warnings, c.warnings);
  std::vector<std::string> names;
  // Follows the list's own links, so the order of the names is checked too.
  for (const IconDef* icon = library; icon != nullptr; icon = icon->Next)
    names.push_back(icon->Name.str());
  EXPECT_EQ(names, c.names);
  EXPECT_TRUE(backend.texts.empty());
  EXPECT_EQ(backend.tones, 0);
  ClearIconLibrary(library);
}

INSTANTIATE_TEST_SUITE_P(Files, IconFileQuietTest, ::testing::ValuesIn(kQuietIconCases));

// Uses the parameterised fixture without a parameter, so it must not call GetParam(). The second
// read succeeds although it adds nothing.
TEST_F(IconFileQuietTest, AnIconAlreadyInMemoryIsAWarning) {
  IconLibrary library = nullptr;
  std::string problem;
  std::vector<std::string> warnings;
  ASSERT_TRUE(ReadIconFileQuietly(library, "icons_data/reader/two_icons.ico", problem, warnings));
  ASSERT_TRUE(ReadIconFileQuietly(library, "icons_data/reader/two_icons.ico", problem, warnings));
  EXPECT_EQ(warnings, (std::vector<std::string>{"HILL is already in memory, skipping...",
                                                "TOWN is already in memory, skipping..."}));
  EXPECT_EQ(backend.tones, 0);
  ClearIconLibrary(library);
}

}  // namespace
