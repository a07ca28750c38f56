// The main menu driven through the program: Memory and About windows, Esc and Quit.

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

int Count(const std::vector<LoggedText>& log, int x, int y, const std::string& text) {
  int n = 0;
  for (const LoggedText& t : log) n += t.x == x && t.y == y && t.text == text;
  return n;
}

TEST(MainMenu, MemoryWindowShowsTheHeapInTwoRightAlignedNumbers) {
  TempDir dir;
  ASSERT_EQ(
      RunPlotwyn(dir.path(), "SPACE SPACE @shot menu \"m\" @shot memory SPACE @shot after \"q\"",
                 {"--heap", "250000"}),
      0);
  RgbImage memory;
  ASSERT_TRUE(LoadPng(dir.file("memory.png"), memory));
  // (194, 198)-(442, 242) in the work area, which starts at (1, 26).
  ExpectWindowOutline(memory, 195, 224, 443, 268);

  const auto log = ReadTextLog(dir.file("text.log"));
  const int left = 195 + 1, top = 224 + 13;
  EXPECT_EQ(FixedTextAt(log, left + 4, top + 4, 17), "Memory Available:");
  EXPECT_EQ(FixedTextAt(log, left + 4, top + 16, 17), "Largest Segment :");
  for (int line : {4, 16}) {
    const std::string number = FixedTextAt(log, left + 160, top + line, 10);
    const auto first = number.find_first_not_of(' ');
    ASSERT_NE(first, std::string::npos) << number;
    EXPECT_EQ(number.find_first_not_of("0123456789", first), std::string::npos) << number;
    const long value = std::stol(number.substr(first));
    EXPECT_GT(value, 0);
    EXPECT_LE(value, 250000);
  }

  // Closing the window gives back exactly what the menu screen showed.
  RgbImage menu, after;
  ASSERT_TRUE(LoadPng(dir.file("menu.png"), menu));
  ASSERT_TRUE(LoadPng(dir.file("after.png"), after));
  EXPECT_EQ(menu.rgb, after.rgb);
}

TEST(MainMenu, AboutWindowIsCentredInTheWorkArea) {
  TempDir dir;
  ASSERT_EQ(RunPlotwyn(dir.path(), "SPACE SPACE \"a\" @shot about SPACE \"q\""), 0);
  RgbImage about;
  ASSERT_TRUE(LoadPng(dir.file("about.png"), about));
  // (168, 145)-(468, 295) in the work area.
  ExpectWindowOutline(about, 169, 171, 469, 321);
  const auto log = ReadTextLog(dir.file("text.log"));
  const auto name = FindLogged(log, "Plotwyn");
  ASSERT_EQ(name.size(), 2u);  // the title window, then the About window
  EXPECT_EQ(name[1].y, 171 + 13 + 4);
}

TEST(MainMenu, EscRedisplaysTheMenuAndQuitEnds) {
  TempDir dir;
  ASSERT_EQ(RunPlotwyn(dir.path(), "SPACE SPACE ESC ESC \"z\" RIGHT*4 ENTER"), 0);
  const auto log = ReadTextLog(dir.file("text.log"));
  // The first name starts at x = 2, y = -1; each MenuBar call draws it once.
  EXPECT_EQ(Count(log, 2, -1, "H"), 3);
  EXPECT_EQ(FixedTextAt(log, 0, 11, 23), "Quit the hexmap editor.");
}

TEST(MainMenu, ScriptThatRunsOutInTheMenuExitsWithStatus3) {
  TempDir dir;
  EXPECT_EQ(RunPlotwyn(dir.path(), "SPACE SPACE"), 3);
  EXPECT_TRUE(PathExists(dir.file("final.png")));
}

}  // namespace
