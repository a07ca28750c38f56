// The editor's command line, through the program itself: map and icon files named after
// the options replace those of PLOTWY.CFG, and bad options end the run with status 2.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// Both files with LF line ends, so that a save (always CR LF) shows in their bytes.
constexpr char kIcons[] =
    "ICONVER1.0\nICON\nHILL\nM-8,-4\nD4,8\nD4,-8\nENDICON\n"
    "ICON\nTOWN\nM-5,-5\nD10,0\nD0,10\nD-10,0\nD0,-10\nENDICON\n";
constexpr char kMap[] = "HEXMAPVER1.0\n10\n8\n770\nTOWN\n261\nHILL\n";
// What PLOTWY.CFG names instead.
constexpr char kOtherIcons[] = "ICONVER1.0\r\nICON\r\nCAVE\r\nM0,0\r\nD5,5\r\nENDICON\r\n";
constexpr char kOtherMap[] = "HEXMAPVER1.0\r\n12\r\n9\r\n515\r\nCAVE\r\n";

std::string Configuration(const std::string& iconFile, const std::string& mapFile) {
  return "HEXMAPED1.0\r\n6\r\n" + iconFile + "\r\n" + mapFile + "\r\n";
}

int FirstIndex(const std::vector<LoggedText>& log, const std::string& text) {
  for (int i = 0; i < static_cast<int>(log.size()); ++i)
    if (log[i].text == text) return i;
  return -1;
}

// The name a load writes on the second message line after its "Loading ..." message.
std::string LoadedName(const std::string& logPath, const std::string& loading) {
  const auto log = ReadTextLog(logPath);
  const int from = FirstIndex(log, loading);
  if (from < 0) return "";
  std::string name;
  for (int i = from; i < static_cast<int>(log.size()); ++i)
    if (log[i].y == 12 && log[i].text.size() == 1 && log[i].x == 8 * static_cast<int>(name.size()))
      name += log[i].text;
  return name;
}

bool SamePicture(const std::string& a, const std::string& b) {
  RgbImage first, second;
  return LoadPng(a, first) && LoadPng(b, second) && first.width == second.width &&
         first.height == second.height && first.rgb == second.rgb;
}

// Named the other way round, so that only their first lines can tell what they are; the
// map comes first.
TEST(CommandLine, FilesNamedAfterTheOptionsAreShownAndSaved) {
  TempDir dir;
  WriteWholeFile(dir.file("PLOTWY.CFG"), Configuration("LIB.ICO", "MAP.MAP"));
  WriteWholeFile(dir.file("LIB.ICO"), kOtherIcons);
  WriteWholeFile(dir.file("MAP.MAP"), kOtherMap);
  WriteWholeFile(dir.file("tiles.ico"), kMap);
  WriteWholeFile(dir.file("world.map"), kIcons);
  // Edit, place the first icon (HILL) on cell (1, 1), save the map and then the icons under
  // the names the prompts offer, quit.
  const std::string keys =
      "SPACE \"h\" \"e\" @shot edit ENTER ESC \"s\" \"m\" ENTER \"y\" ESC "
      "\"i\" \"s\" ENTER \"y\" ESC \"q\"";
  ASSERT_EQ(RunPlotwyn(dir.path(), keys, {"tiles.ico", "world.map"}), 0);
  EXPECT_EQ(LoadedName(dir.file("text.log"), "Loading icons..."), "world.map");
  EXPECT_EQ(LoadedName(dir.file("text.log"), "Loading map...").substr(0, 9), "tiles.ico");
  const auto log = ReadTextLog(dir.file("text.log"));
  EXPECT_LT(FirstIndex(log, "I/O Error Message"), 0);
  EXPECT_LT(FirstIndex(log, "Not a hex map! Press any key to continue..."), 0);

  // Saved where they came from, with the new cell; the configured files are untouched.
  EXPECT_EQ(ReadWholeFile(dir.file("tiles.ico")),
            "HEXMAPVER1.0\r\n10\r\n8\r\n770\r\nTOWN\r\n261\r\nHILL\r\n257\r\nHILL\r\n");
  std::string crlfIcons;
  for (char c : std::string(kIcons))
    crlfIcons += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(ReadWholeFile(dir.file("world.map")), crlfIcons);
  EXPECT_EQ(ReadWholeFile(dir.file("LIB.ICO")), kOtherIcons);
  EXPECT_EQ(ReadWholeFile(dir.file("MAP.MAP")), kOtherMap);

  // The editing screen is the one the same files give when PLOTWY.CFG names them.
  TempDir configured;
  WriteWholeFile(configured.file("PLOTWY.CFG"), Configuration("world.map", "tiles.ico"));
  WriteWholeFile(configured.file("tiles.ico"), kMap);
  WriteWholeFile(configured.file("world.map"), kIcons);
  ASSERT_EQ(RunPlotwyn(configured.path(), "SPACE \"h\" \"e\" @shot edit"), 3);
  EXPECT_TRUE(SamePicture(dir.file("edit.png"), configured.file("edit.png")));
}

// A named file that the program cannot load gives the messages, beeps and keys of the
// same file named in PLOTWY.CFG, and the main menu starts. One whose first line tells
// nothing goes by its name: .ICO to the icons, anything else to the map.
TEST(CommandLine, AFileThatCannotBeLoadedGivesTheStartUpMessage) {
  struct Case {
    std::string name;
    bool icons;
    std::string content;  // none: the name is a folder, or nothing when empty
    std::string message;
  };
  const Case cases[] = {
      {"NOSUCH.MAP", false, "", "Error #2 - File not found."},
      {"nosuch.ico", true, "", "Error #2 - File not found."},
      {"folder", false, "", "Error #5 - File access denied."},
      {"notes.txt", false, "HEXMAPVER1.1\r\n", "Not a hex map! Press any key to continue..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = [&](TempDir& dir, bool onCommandLine) {
      const std::string path = dir.file(c.name);
      if (c.name == "folder") {
        ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
      }
      if (!c.content.empty()) WriteWholeFile(path, c.content);
      WriteWholeFile(dir.file("PLOTWY.CFG"), onCommandLine ? Configuration("", "")
                                             : c.icons     ? Configuration(c.name, "")
                                                           : Configuration("", c.name));
      // The title window, the message, and Quit in the main menu that follows.
      ASSERT_EQ(
          RunPlotwyn(dir.path(), "SPACE SPACE \"q\"",
                     onCommandLine ? std::vector<std::string>{c.name} : std::vector<std::string>{}),
          0);
    };
    TempDir byConfiguration, byCommandLine;
    run(byConfiguration, false);
    run(byCommandLine, true);
    const std::string text = ReadWholeFile(byCommandLine.file("text.log"));
    EXPECT_NE(text.find(c.message), std::string::npos);
    EXPECT_NE(text.find(c.icons ? "Loading icons..." : "Loading map..."), std::string::npos);
    EXPECT_EQ(text, ReadWholeFile(byConfiguration.file("text.log")));
    EXPECT_EQ(ReadWholeFile(byCommandLine.file("sound.log")),
              ReadWholeFile(byConfiguration.file("sound.log")));
  }
}

// One map file and one icon file are loaded; a file known by its first line comes before
// one whose first line tells nothing, and the files left over are named on standard error.
TEST(CommandLine, FilesBeyondOneOfEachKindAreNamedAndNotLoaded) {
  TempDir dir;
  WriteWholeFile(dir.file("notes.txt"), "Shopping list\r\n");
  WriteWholeFile(dir.file("A.MAP"), kMap);
  WriteWholeFile(dir.file("B.MAP"), kMap);
  WriteWholeFile(dir.file("keys.script"), "SPACE SPACE \"q\"");
  const std::string errors = dir.file("errors.txt");
  ASSERT_EQ(RunPlotwynWithArgs(
                dir.path(),
                {"--script", "keys.script", "--shots", ".", "B", "notes.txt", "A.MAP", "B.MAP"}, 0,
                errors),
            0);
  EXPECT_EQ(LoadedName(dir.file("text.log"), "Loading map...").substr(0, 5), "A.MAP");
  EXPECT_EQ(ReadWholeFile(errors),
            "plotwyn: B.MAP not loaded: one map file and one icon file are loaded\n"
            "plotwyn: notes.txt not loaded: one map file and one icon file are loaded\n");
}

// The banner's B is only the first parameter; later, B is a file's name.
TEST(CommandLine, OnlyTheFirstParameterIsTheBanner) {
  TempDir dir;
  WriteWholeFile(dir.file("B"), kMap);
  ASSERT_EQ(RunPlotwyn(dir.path(), "@shot banner SPACE SPACE \"q\"", {"B", "B"}), 0);
  EXPECT_EQ(LoadedName(dir.file("text.log"), "Loading map...").substr(0, 1), "B");
  RgbImage banner;
  ASSERT_TRUE(LoadPng(dir.file("banner.png"), banner));
  EXPECT_EQ(banner.at((50 - 1) * 8 + 4, (12 - 1) * 16 + 8), 0x000000u);
}

// A first parameter of one letter that names nothing is the banner's parameter, as B is: it
// loads nothing and shows no error; only B makes the banner black. A letter that names a
// file is that file.
TEST(CommandLine, ALetterThatNamesNoFileIsTheBannerParameter) {
  struct Case {
    std::vector<std::string> args;
    bool fileB;            // a map named b lies in the folder
    std::uint32_t inside;  // the banner box's colour
    std::string loaded;    // the map loaded; none when empty
  };
  const Case cases[] = {
      {{"b"}, false, 0x0000AAu, ""}, {{"x"}, false, 0x0000AAu, ""},
      {{"B"}, false, 0x000000u, ""}, {{"b", "world.map"}, false, 0x0000AAu, "world.map"},
      {{"b"}, true, 0x0000AAu, "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "") +
                 (c.fileB ? " with a file b" : ""));
    TempDir dir;  // without PLOTWY.CFG the banner waits for a key
    WriteWholeFile(dir.file("world.map"), kMap);
    if (c.fileB) WriteWholeFile(dir.file("b"), kMap);
    ASSERT_EQ(RunPlotwyn(dir.path(), "@shot banner SPACE SPACE \"q\"", c.args), 0);
    const auto log = ReadTextLog(dir.file("text.log"));
    EXPECT_LT(FirstIndex(log, "I/O Error Message"), 0);
    if (c.loaded.empty())
      EXPECT_LT(FirstIndex(log, "Loading map..."), 0);
    else
      EXPECT_EQ(LoadedName(dir.file("text.log"), "Loading map...").substr(0, c.loaded.size()),
                c.loaded);
    RgbImage banner;
    ASSERT_TRUE(LoadPng(dir.file("banner.png"), banner));
    EXPECT_EQ(banner.at((50 - 1) * 8 + 4, (12 - 1) * 16 + 8), c.inside);
  }
}

TEST(CommandLine, AnUnknownOptionEndsTheRunWithStatusTwo) {
  for (const char* option : {"--bogus", "-x"}) {
    SCOPED_TRACE(option);
    TempDir dir;
    const std::string errors = dir.file("errors.txt");
    EXPECT_EQ(RunPlotwynWithArgs(dir.path(), {"MAP.MAP", option}, 0, errors), 2);
    const std::string text = ReadWholeFile(errors);
    const std::size_t lineEnd = text.find('\n');
    ASSERT_NE(lineEnd, std::string::npos);
    EXPECT_EQ(text.rfind("plotwyn: ", 0), 0u) << text;
    EXPECT_EQ(text.find("Usage: plotwyn [options] [B] [FILE ...]\n"), lineEnd + 1) << text;
  }
}

}  // namespace

namespace {

// Without a display and without --script the program says so in its own line alone, with
// none of the complaints of the display libraries it would have asked first.
TEST(CommandLine, WithoutADisplayOneMessageSaysWhatToDo) {
  TempDir dir;
  const std::string command = "cd " + dir.path() +
                              " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                              PLOTWYN_BINARY + " 2>errors.txt";
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadWholeFile(dir.file("errors.txt")),
            "plotwyn: cannot open a window: no display found (DISPLAY or WAYLAND_DISPLAY is not "
            "set)\n(use --script FILE to run without one)\n");
}

// A display named that cannot be reached (no server at :12345) is named in the program's
// line; the display libraries' own complaints (Xlib's, Wayland's missing runtime folder)
// stay off the terminal.
TEST(CommandLine, ADisplayThatCannotBeReachedIsNamed) {
  TempDir dir;
  const std::string command = "cd " + dir.path() +
                              " && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR "
                              "DISPLAY=:12345 " +
                              PLOTWYN_BINARY + " 2>errors.txt";
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadWholeFile(dir.file("errors.txt")),
            "plotwyn: cannot open a window: the display DISPLAY=:12345 cannot be reached\n"
            "(use --script FILE to run without one)\n");
}

}  // namespace
