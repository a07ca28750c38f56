// The start-up loads through the program: PLOTWY.CFG names an icon file and a map file,
// and the main menu loads both before it is shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

constexpr char kIcons[] =
    "ICONVER1.0\r\nICON\r\nHILL\r\nM-8,-4\r\nD4,8\r\nD4,-8\r\nENDICON\r\n"
    "ICON\r\nTOWN\r\nM-5,-5\r\nD10,0\r\nD0,10\r\nD-10,0\r\nD0,-10\r\nENDICON\r\n";
constexpr char kMap[] = "HEXMAPVER1.0\r\n10\r\n8\r\n770\r\nTOWN\r\n261\r\nHILL\r\n";

std::string Configuration(const std::string& iconFile, const std::string& mapFile) {
  return "HEXMAPED1.0\r\n6\r\n" + iconFile + "\r\n" + mapFile + "\r\n";
}

bool Logged(const std::vector<LoggedText>& log, const std::string& text) {
  return !FindLogged(log, text).empty();
}

// The position in the log of the first entry equal to Text, or -1.
int FirstIndex(const std::vector<LoggedText>& log, const std::string& text, int from = 0) {
  for (int i = from; i < static_cast<int>(log.size()); ++i)
    if (log[i].text == text) return i;
  return -1;
}

// The characters drawn one by one on the second message line from x = 0, joined.
std::string FixedLine(const std::vector<LoggedText>& log, int from, int to) {
  std::string text;
  for (int i = from; i < to; ++i)
    if (log[i].y == 12 && log[i].text.size() == 1 && log[i].x == 8 * static_cast<int>(text.size()))
      text += log[i].text;
  return text;
}

TEST(StartupFiles, ConfigurationNamingBothFilesLoadsBoth) {
  TempDir dir;
  WriteWholeFile(dir.file("PLOTWY.CFG"), Configuration("LIB.ICO", "MAP.MAP"));
  WriteWholeFile(dir.file("LIB.ICO"), kIcons);
  WriteWholeFile(dir.file("MAP.MAP"), kMap);
  // A key for the title window, then Quit: any message that waited would take the q.
  ASSERT_EQ(RunPlotwyn(dir.path(), "SPACE @shot menu \"q\""), 0);
  const auto log = ReadTextLog(dir.file("text.log"));
  const int icons = FirstIndex(log, "Loading icons...");
  const int map = FirstIndex(log, "Loading map...");
  ASSERT_GE(icons, 0);
  ASSERT_GT(map, icons);
  EXPECT_EQ(FixedLine(log, icons, map), "LIB.ICO");
  EXPECT_EQ(FixedLine(log, map, static_cast<int>(log.size())).substr(0, 7), "MAP.MAP");
  EXPECT_FALSE(Logged(log, "I/O Error Message"));
  EXPECT_FALSE(Logged(log, "Not a hex map! Press any key to continue..."));
  // Nothing is unsaved after the loads: Quit asks no question.
  EXPECT_FALSE(Logged(log, "You have made changes to the current map."));
  EXPECT_FALSE(Logged(log, "You have made changes to the current icons."));
}

TEST(StartupFiles, LoadedFilesTakeHeapMemory) {
  // The Memory window shows less free memory when the icons and cells are in the heap.
  auto freeMemory = [](bool withFiles) {
    TempDir dir;
    WriteWholeFile(dir.file("PLOTWY.CFG"),
                   withFiles ? Configuration("LIB.ICO", "MAP.MAP") : Configuration("", ""));
    WriteWholeFile(dir.file("LIB.ICO"), kIcons);
    WriteWholeFile(dir.file("MAP.MAP"), kMap);
    EXPECT_EQ(RunPlotwyn(dir.path(), "SPACE \"m\" SPACE \"q\""), 0);
    const auto log = ReadTextLog(dir.file("text.log"));
    const int title = FirstIndex(log, "Memory");
    std::string digits;
    for (int i = title; i >= 0 && i < static_cast<int>(log.size()); ++i)
      if (log[i].text.size() == 1 && log[i].text[0] >= '0' && log[i].text[0] <= '9') {
        digits += log[i].text;
      } else if (!digits.empty()) {
        break;
      }
    return digits.empty() ? 0L : std::stol(digits);
  };
  const long without = freeMemory(false), with = freeMemory(true);
  ASSERT_GT(without, 0);
  EXPECT_LT(with, without);
}

TEST(StartupFiles, MissingMapShowsTheErrorAndTheMenuStarts) {
  TempDir dir;
  WriteWholeFile(dir.file("PLOTWY.CFG"), Configuration("LIB.ICO", "NOSUCH.MAP"));
  WriteWholeFile(dir.file("LIB.ICO"), kIcons);
  ASSERT_EQ(RunPlotwyn(dir.path(), "SPACE @shot error SPACE @shot menu \"q\""), 0);
  const auto log = ReadTextLog(dir.file("text.log"));
  const int error = FirstIndex(log, "Error #2 - File not found.");
  ASSERT_GE(error, 0);
  EXPECT_GT(error, FirstIndex(log, "Loading map..."));
  // The menu bar's first item is drawn after the error window was closed.
  EXPECT_GT(FirstIndex(log, "H", error), error);

  // The error window stands in the middle of the work area while the program waits.
  RgbImage shot;
  ASSERT_TRUE(LoadPng(dir.file("error.png"), shot));
  // (WorkCenterX - 150, WorkCenterY - 20) = (168, 200) in the work area at (1, 26).
  ExpectWindowOutline(shot, 169, 226, 469, 266);
  RgbImage menu;
  ASSERT_TRUE(LoadPng(dir.file("menu.png"), menu));
  EXPECT_EQ(menu.at(169, 240), 0x000000u);
}

// An icon or map file named in the configuration that is no file is refused at once with
// access denied, and the main menu starts.
TEST(StartupFiles, StartUpFileThatIsNoFileIsRefused) {
  for (const bool map : {false, true}) {
    for (const SpecialKind kind : kSpecialKinds) {
      SCOPED_TRACE(std::string(map ? "map " : "icons ") + SpecialKindName(kind));
      TempDir dir;
      WriteWholeFile(dir.file("PLOTWY.CFG"),
                     map ? Configuration("", "SPECIAL") : Configuration("SPECIAL", ""));
      const SpecialFile special(kind, dir.file("SPECIAL"));
      ASSERT_TRUE(special.made());
      ASSERT_EQ(RunPlotwynWithin(kNoBlockSeconds, dir.path(), "SPACE SPACE \"q\""), 0);
      const auto log = ReadTextLog(dir.file("text.log"));
      const int loading = FirstIndex(log, map ? "Loading map..." : "Loading icons...");
      const int error = FirstIndex(log, "Error #5 - File access denied.");
      ASSERT_GE(loading, 0);
      EXPECT_GT(error, loading);
      EXPECT_GT(FirstIndex(log, "H", error), error);  // the menu bar after the error
    }
  }
}

TEST(StartupFiles, EmptyIconLineLoadsOnlyTheMap) {
  TempDir dir;
  WriteWholeFile(dir.file("PLOTWY.CFG"), Configuration("", "MAP.MAP"));
  WriteWholeFile(dir.file("MAP.MAP"), kMap);
  ASSERT_EQ(RunPlotwyn(dir.path(), "SPACE \"q\""), 0);
  const auto log = ReadTextLog(dir.file("text.log"));
  EXPECT_FALSE(Logged(log, "Loading icons..."));
  EXPECT_TRUE(Logged(log, "Loading map..."));
}

}  // namespace
