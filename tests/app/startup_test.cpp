// The program from start to shutdown, run headless: the banner, the configuration file,
// the graphics modes, the frame and the title window.

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

std::u32string Repeat(char32_t c, int n) { return std::u32string(n, c); }

// Columns are 1-based, as on the text screen.
std::u32string At(const TextShot& shot, int column, int row, size_t length) {
  return shot.row(row).substr(column - 1, length);
}

TEST(Startup, BannerWithoutConfigurationThenTitleWindowThenMainMenu) {
  TempDir dir;
  ASSERT_EQ(RunPlotwyn(dir.path(), "@shot banner SPACE @shot title SPACE @shot menu \"q\""), 0);

  TextShot banner;
  ASSERT_TRUE(LoadTextShot(dir.file("banner.txt"), banner));
  ASSERT_EQ(banner.rows.size(), 25u);
  EXPECT_EQ(At(banner, 22, 9, 36), U"╔" + Repeat(U'═', 34) + U"╗");
  for (int row = 10; row <= 13; ++row) {
    EXPECT_EQ(At(banner, 22, row, 1), U"║") << row;
    EXPECT_EQ(At(banner, 57, row, 1), U"║") << row;
  }
  EXPECT_EQ(At(banner, 22, 14, 36), U"╚" + Repeat(U'═', 34) + U"╝");
  EXPECT_EQ(At(banner, 27, 10, 19), U"Plotwyn Version 1.0");
  EXPECT_EQ(At(banner, 24, 13, 29), U"PLOTWY.CFG file not found!   ");
  // The bell sounded before the message.
  EXPECT_FALSE(ReadWholeFile(dir.file("sound.log")).empty());

  // The inside of the box is painted blue, the screen around it stays black.
  RgbImage picture;
  ASSERT_TRUE(LoadPng(dir.file("banner.png"), picture));
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 400);
  EXPECT_EQ(picture.at((50 - 1) * 8 + 4, (12 - 1) * 16 + 8), 0x0000AAu);
  EXPECT_EQ(picture.at(4, 8), 0x000000u);

  RgbImage title;
  ASSERT_TRUE(LoadPng(dir.file("title.png"), title));
  ASSERT_EQ(title.width, 640);
  ASSERT_EQ(title.height, 480);
  ExpectWindowOutline(title, 168, 170, 468, 270);

  const auto log = ReadTextLog(dir.file("text.log"));
  const auto label = FindLogged(log, "Main Menu");
  ASSERT_FALSE(label.empty());
  EXPECT_EQ(label[0].y, 467);
  EXPECT_EQ(label[0].colour, 0);
  const auto name = FindLogged(log, "Plotwyn");
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(name[0].y, 170 + 13 + 4);
  ASSERT_FALSE(FindLogged(log, "Title Screen").empty());
  EXPECT_EQ(FindLogged(log, "Title Screen")[0].y, 170);

  // After the title window the main menu is up, the work area as the title found it.
  RgbImage menu;
  ASSERT_TRUE(LoadPng(dir.file("menu.png"), menu));
  EXPECT_EQ(menu.at(300, 200), 0x000000u);
  EXPECT_EQ(menu.at(168, 170), 0x000000u);
}

// The banner's wait and the title window's say what they wait for only when no key has
// come for a moment (a script that runs out waits on), on a line where the screens have
// nothing: a key at once finds them as they are (the golden screens). The About window,
// which the user asked for, says nothing.
TEST(Startup, TheBannerAndTheTitleWindowSayTheyWaitWhenNoKeyComes) {
  const std::string hint = "Press any key to continue...";
  {
    TempDir dir;
    ASSERT_EQ(RunPlotwyn(dir.path(), "# no key"), 3);
    TextShot banner;
    ASSERT_TRUE(LoadTextShot(dir.file("final.txt"), banner));
    EXPECT_EQ(At(banner, 24, 13, 29), U"PLOTWY.CFG file not found!   ");
    EXPECT_EQ(At(banner, 1, 15, 80), Repeat(U' ', 80));
    EXPECT_EQ(At(banner, 1, 16, 80),
              Repeat(U' ', 25) + U"Press any key to continue..." + Repeat(U' ', 27));
    RgbImage picture;  // on the screen's black, not the box's blue
    ASSERT_TRUE(LoadPng(dir.file("final.png"), picture));
    EXPECT_EQ(picture.at((26 - 1) * 8 + 4, (16 - 1) * 16 + 1), 0x000000u);
  }
  struct Case {
    const char* script;
    bool hinted;
  };
  // After the banner: the title window left waiting, left at once, and the About window.
  for (const Case& c :
       {Case{"SPACE", true}, Case{"SPACE SPACE \"q\"", false}, Case{"SPACE SPACE \"a\"", false}}) {
    SCOPED_TRACE(c.script);
    TempDir dir;
    RunPlotwyn(dir.path(), c.script);
    const auto said = FindLogged(ReadTextLog(dir.file("text.log")), hint);
    ASSERT_EQ(said.size(), c.hinted ? 1u : 0u);
    if (!c.hinted) continue;
    // Centred in the window's interior (169..467 across, from y 183), below the notice.
    EXPECT_EQ(said[0].y, 183 + 76);
    EXPECT_EQ(said[0].colour, 15);
  }
}

TEST(Startup, ShutdownClearsTheTextScreen) {
  TempDir dir;
  ASSERT_EQ(RunPlotwyn(dir.path(), "SPACE SPACE \"q\""), 0);
  TextShot last;
  ASSERT_TRUE(LoadTextShot(dir.file("final.txt"), last));
  for (const auto& row : last.rows) EXPECT_EQ(row, Repeat(U' ', 80));
}

TEST(Startup, BlackBackgroundOnlyForUpperCaseB) {
  // Any other parameter is a file to load, here a missing one: its error takes a key too.
  struct Case {
    std::string parameter;
    std::uint32_t inside;
    std::string keys;
  };
  for (const Case& c : {Case{"B", 0x000000u, "SPACE SPACE"}, Case{"b", 0x0000AAu, "SPACE*3"}}) {
    TempDir dir;
    ASSERT_EQ(RunPlotwyn(dir.path(), "@shot banner " + c.keys + " \"q\"", {c.parameter}), 0);
    RgbImage banner;
    ASSERT_TRUE(LoadPng(dir.file("banner.png"), banner));
    EXPECT_EQ(banner.at((50 - 1) * 8 + 4, (12 - 1) * 16 + 8), c.inside) << c.parameter;
  }
}

struct ModeCase {
  const char* line2;
  int width, height, paletteSize;
  int titleLeft, titleTop;  // from WorkWidth and WorkHeight
};

class StartupModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(StartupModes, ConfigurationChoosesTheMode) {
  const ModeCase& m = GetParam();
  TempDir dir;
  WriteWholeFile(dir.file("PLOTWY.CFG"), std::string("HEXMAPED1.0\r\n") + m.line2 + "\r\n\r\n\r\n");
  ASSERT_EQ(RunPlotwyn(dir.path(), "@shot title SPACE \"q\""), 0);
  RgbImage title;
  ASSERT_TRUE(LoadPng(dir.file("title.png"), title));
  EXPECT_EQ(title.width, m.width);
  EXPECT_EQ(title.height, m.height);
  EXPECT_EQ(PngPaletteSize(dir.file("title.png")), m.paletteSize);
  // The title window's corner, and the label plate on the bottom line.
  ExpectWindowOutline(title, m.titleLeft, m.titleTop, m.titleLeft + 300, m.titleTop + 100);
  const auto log = ReadTextLog(dir.file("text.log"));
  ASSERT_FALSE(FindLogged(log, "Title Screen").empty());
  EXPECT_EQ(FindLogged(log, "Title Screen")[0].y, m.titleTop);
  ASSERT_FALSE(FindLogged(log, "Main Menu").empty());
  EXPECT_EQ(FindLogged(log, "Main Menu")[0].y, m.height - 1 - 12);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Choices, StartupModes, ::testing::Values(
  //        line 2     width height colours  title left, top
  ModeCase{"1",          640, 200,  2,       168,  30},   // WorkHeight 160
  ModeCase{"2",          640, 480,  2,       168, 170},
  ModeCase{"3",          640, 350, 16,       168, 105},   // WorkHeight 310
  ModeCase{"4",          720, 348,  2,       208, 104},   // WorkWidth 717: 208.5 gives 208
  ModeCase{"5",          640, 400,  2,       168, 130},
  ModeCase{"6 and more", 640, 480, 16,       168, 170},
  ModeCase{"7",          720, 350,  2,       208, 105},
  ModeCase{"8",          640, 480, 16,       168, 170},
  ModeCase{"x",          640, 480, 16,       168, 170}));
// clang-format on

struct ConfigCase {
  const char* name;
  std::string content;
  int width;  // of the screen that results
};

class ConfigurationFile : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigurationFile, OnlyTheExactMagicLineCounts) {
  const ConfigCase& c = GetParam();
  TempDir dir;
  WriteWholeFile(dir.file("PLOTWY.CFG"), c.content);
  // No message and no key wait: the first key already reaches the title window.
  ASSERT_EQ(RunPlotwyn(dir.path(), "@shot title SPACE \"q\""), 0);
  RgbImage title;
  ASSERT_TRUE(LoadPng(dir.file("title.png"), title));
  EXPECT_EQ(title.width, c.width);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ConfigurationFile, ::testing::Values(
  ConfigCase{"Exact",          "HEXMAPED1.0\r\n4\r\n\r\n\r\n", 720},
  ConfigCase{"LineFeedsOnly",  "HEXMAPED1.0\n4\n\n\n", 720},
  ConfigCase{"TrailingBlank",  "HEXMAPED1.0 \r\n4\r\n\r\n\r\n", 640},
  ConfigCase{"LowerCase",      "hexmaped1.0\r\n4\r\n\r\n\r\n", 640},
  ConfigCase{"Empty",          "", 640},
  ConfigCase{"MagicOnly",      "HEXMAPED1.0", 640}),
  [](const auto& test) { return std::string(test.param.name); });
// clang-format on

// A configuration that is no file (a directory, or a special file that would block or never
// end) is a disk error; the message is written over the start of the loading line, whose tail
// stays beside it, and start-up goes on.
TEST(Startup, ConfigurationThatIsNoFileIsADiskError) {
  for (const SpecialKind kind : kSpecialKinds) {
    SCOPED_TRACE(SpecialKindName(kind));
    TempDir dir;
    const SpecialFile special(kind, dir.file("PLOTWY.CFG"));
    ASSERT_TRUE(special.made());
    ASSERT_EQ(
        RunPlotwynWithin(kNoBlockSeconds, dir.path(), "@shot banner SPACE @shot title SPACE \"q\""),
        0);
    TextShot banner;
    ASSERT_TRUE(LoadTextShot(dir.file("banner.txt"), banner));
    EXPECT_EQ(At(banner, 22, 13, 36), U"║ ERROR: Disk error!ion file..." + Repeat(U' ', 4) + U"║");
    RgbImage title;
    ASSERT_TRUE(LoadPng(dir.file("title.png"), title));
    ExpectWindowOutline(title, 168, 170, 468, 270);
  }
}

}  // namespace
