// The map's extras driven through the program: the companion file read and written with the
// map by the map dialogs, and read by the export.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

constexpr const char* kLibrary =
    "ICONVER1.0\r\n"
    "ICON\r\nHILL\r\nM-8,-4\r\nD4,8\r\nD4,-8\r\nENDICON\r\n"
    "ICON\r\nTREE\r\nM0,-6\r\nD0,12\r\nENDICON\r\n";
constexpr const char* kOneCellMap = "HEXMAPVER1.0\r\n10\r\n10\r\n770\r\nTREE\r\n";
const std::string kEveryKind = "map_data/companion/every_kind.mpx";

// A directory whose PLOTWY.CFG loads LIB.ICO and M.MAP, with M.MPX when one is given.
struct ExtrasRun {
  TempDir dir;
  explicit ExtrasRun(const std::string& companion = "") {
    WriteWholeFile(dir.file("PLOTWY.CFG"), "HEXMAPED1.0\r\n6\r\nLIB.ICO\r\nM.MAP\r\n");
    WriteWholeFile(dir.file("LIB.ICO"), kLibrary);
    WriteWholeFile(dir.file("M.MAP"), kOneCellMap);
    if (!companion.empty()) WriteWholeFile(dir.file("M.MPX"), companion);
  }
  int Run(const std::string& script) { return RunPlotwyn(dir.path(), "SPACE " + script); }
  bool Logged(const std::string& text) {
    return !FindLogged(ReadTextLog(dir.file("text.log")), text).empty();
  }
};

// The Save menu's Map entry from the main menu, under Name.
std::string SaveAs(const std::string& name) { return "\"h\" \"s\" \"m\" \"" + name + "\" ENTER "; }

TEST(ExtrasEndToEnd, ACompanionLoadedWithTheMapIsSavedBesideItByteForByte) {
  const std::string companion = ReadWholeFile(kEveryKind);
  ExtrasRun run(companion);
  EXPECT_EQ(run.Run(SaveAs("M2.MAP") + "\"s\" \"m\" \"m.map\" ENTER \"y\" ESC \"q\""), 0);
  EXPECT_EQ(ReadWholeFile(run.dir.file("M2.MAP")), kOneCellMap);
  EXPECT_EQ(ReadWholeFile(run.dir.file("M2.MPX")), companion);
  EXPECT_EQ(ReadWholeFile(run.dir.file("M.MPX")), companion);
}

TEST(ExtrasEndToEnd, AMapWithoutExtrasWritesNoCompanionAndTakesAnOldOneAway) {
  ExtrasRun run;
  WriteWholeFile(run.dir.file("OLD.MAP"), kOneCellMap);
  WriteWholeFile(run.dir.file("OLD.MPX"), "PLOTWYNMPX1.0\r\nlabel 1,1 \"old\"\r\n");
  EXPECT_EQ(run.Run(SaveAs("NEW.MAP") + "\"s\" \"m\" \"OLD.MAP\" ENTER \"y\" ESC \"q\""), 0);
  EXPECT_TRUE(PathExists(run.dir.file("NEW.MAP")));
  EXPECT_FALSE(PathExists(run.dir.file("NEW.MPX")));
  EXPECT_EQ(ReadWholeFile(run.dir.file("OLD.MAP")), kOneCellMap);
  EXPECT_FALSE(PathExists(run.dir.file("OLD.MPX")));
  EXPECT_FALSE(PathExists(run.dir.file("OLD.MPX.$$~")));
}

TEST(ExtrasEndToEnd, ABadCompanionIsNamedWithItsLineTheMapLoadsAndTheFileIsKept) {
  const std::string bad = "PLOTWYNMPX1.0\r\nlabel 1,1 \"fine\"\r\npath lake 1,1 1,2\r\n";
  ExtrasRun run(bad);
  // Saving over the map asks before the companion goes; any key but Y keeps both files.
  EXPECT_EQ(run.Run("SPACE " + SaveAs("M.MAP") + "\"y\" \"n\" ESC ESC \"q\""), 0);
  EXPECT_TRUE(run.Logged("M.MPX line 3: unknown path kind \"lake\""));
  EXPECT_TRUE(run.Logged("Companion file unreadable! Replace(Y)?"));
  EXPECT_EQ(ReadWholeFile(run.dir.file("M.MPX")), bad);
  // The map itself loaded: saved elsewhere, it holds its cell and no companion goes with it.
  EXPECT_EQ(run.Run("SPACE " + SaveAs("M2.MAP") + "ESC \"q\""), 0);
  EXPECT_EQ(ReadWholeFile(run.dir.file("M2.MAP")), kOneCellMap);
  EXPECT_FALSE(PathExists(run.dir.file("M2.MPX")));
  // With a Y the save goes through and takes the unreadable companion away.
  EXPECT_EQ(run.Run("SPACE " + SaveAs("M.MAP") + "\"y\" \"y\" ESC \"q\""), 0);
  EXPECT_FALSE(PathExists(run.dir.file("M.MPX")));
}

TEST(ExtrasEndToEnd, TheExportReadsTheCompanionAndWarnsOfABadOne) {
  ExtrasRun run("PLOTWYNMPX1.0\r\nside wall 1,1 N\r\n");
  const std::string errors = run.dir.file("errors.txt");
  EXPECT_EQ(RunPlotwynWithArgs(run.dir.path(), {"export", "--icons", "LIB.ICO", "M.MAP", "M.svg"},
                               kNoBlockSeconds, errors),
            0);
  EXPECT_NE(ReadWholeFile(errors).find("M.MPX line 2: unknown side kind \"wall\""),
            std::string::npos)
      << ReadWholeFile(errors);
  EXPECT_TRUE(PathExists(run.dir.file("M.svg")));
}

}  // namespace
