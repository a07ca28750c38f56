// Player maps: plotwyn export --player draws only the cells the companion reveals, the
// others blank or hatched; and the companion's numbering scheme in every export.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/command_fixture.h"
#include "support/test_support.h"

namespace {

// Runs plotwyn export on one small map and checks that hidden cells give nothing away in PNG, PCX,
// SVG, PDF and Tiled output. The fixture gives each test a fresh directory holding the icons, the
// map with its companion, and a hand-reduced map to compare with. Tests run the program through
// Export, then read the output file and, through Errors, what that run reported. Two tests replace
// or remove the companion first, to change the numbering or leave nothing revealed.
const std::string kExamples = std::string(PLOTWYN_SOURCE_DIR) + "/examples";

// A 5 x 5 map with icons on both sides of the revealed part: the left half, the cells of
// the bottom row to column 5 and the triangle above them, 15 of the 50.
const char kMap[] =
    "HEXMAPVER1.0\r\n5\r\n5\r\n770\r\nFOREST\r\n258\r\nHILLS\r\n1281\r\nCASTLE\r\n2565\r\nFOREST"
    "\r\n514\r\nLAKE\r\n2051\r\nMOUNTAIN\r\n";
// Cells are column,row, while a map key is 256 * column + row: 770 is 3,2 and revealed, but 2565
// (10,5) and 2051 (8,3) are not listed, so their icons must vanish.
const char kCompanion[] =
    "PLOTWYNMPX1.0\r\n"
    "reveal 1,1 2,1 3,1 4,1 5,1 1,2 2,2 3,2 4,2 1,3 2,3 3,3 1,4 2,4 1,5\r\n";
// The same map with the hidden cells' icons taken off by hand, and no companion.
const char kRevealedPart[] =
    "HEXMAPVER1.0\r\n5\r\n5\r\n770\r\nFOREST\r\n258\r\nHILLS\r\n1281\r\nCASTLE\r\n514\r\nLAKE"
    "\r\n";

class PlayerMapTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    std::filesystem::copy_file(kExamples + "/TERRAIN.ICO", File("TERRAIN.ICO"));
    WriteWholeFile(File("five.map"), kMap);
    // The companion is found by the map's base name, so five.map has one and part.map has none.
    WriteWholeFile(File("five.mpx"), kCompanion);
    WriteWholeFile(File("part.map"), kRevealedPart);
  }
  std::string File(const std::string& name) const { return dir.file(name); }
  // Puts the subcommand and icon library before the caller's arguments and returns the exit
  // status. Errors must be read before the next call, which replaces errors.txt.
  int Export(std::vector<std::string> args) {
    args.insert(args.begin(), {"export", "--icons", "TERRAIN.ICO"});
    return RunPlotwynWithArgs(dir.path(), args, 60, File("errors.txt"));
  }
  std::string Errors() const { return ReadWholeFile(File("errors.txt")); }
};

TEST_F(PlayerMapTest, AHalfRevealedMapMatchesTheReferencePicture) {
  ASSERT_EQ(Export({"--player", "--hidden", "hatched", "--numbers", "five.map", "player.png"}), 0)
      << Errors();
  ExpectSameAsGolden(File("player.png"), "player_map");
}

TEST_F(PlayerMapTest, BlankHiddenCellsAreTheMapWithoutTheirIconsInEveryRasterFormat) {
  for (const char* format : {"png", "pcx"}) {
    const std::string player = std::string("player.") + format;
    const std::string part = std::string("part.") + format;
    // No --numbers here: part.map would number all 50 cells, the player map only 15, and the files
    // could not match.
    ASSERT_EQ(Export({"--player", "five.map", player}), 0) << Errors();
    ASSERT_EQ(Export({"part.map", part}), 0) << Errors();
    EXPECT_EQ(ReadWholeFile(File(player)), ReadWholeFile(File(part))) << format;
    ASSERT_EQ(Export({"--player", "--hidden", "hatched", "five.map", player}), 0);
    EXPECT_NE(ReadWholeFile(File(player)), ReadWholeFile(File(part))) << format;
  }
}

TEST_F(PlayerMapTest, NumbersAndIconsOnlyWhereRevealedInTheVectorAndTiledMaps) {
  // Column then row, two digits each: the 15 cells of kCompanion under the default numbering.
  const std::set<std::string> revealed = {"0101", "0201", "0301", "0401", "0501",
                                          "0102", "0202", "0302", "0402", "0103",
                                          "0203", "0303", "0104", "0204", "0105"};
  for (const char* output : {"p.svg", "p.pdf", "p.tmx"})
    ASSERT_EQ(Export({"--player", "--hidden", "hatched", "--numbers", "five.map", output}), 0)
        << Errors();
  const std::regex text("<text[^>]*>([^<]*)</text>");
  const std::string svg = ReadWholeFile(File("p.svg"));
  EXPECT_EQ(Matches(svg, text), revealed);
  EXPECT_NE(svg.find("<g id=\"hidden\""), std::string::npos);
  // Each icon's group is titled with its cell: the hidden FOREST and MOUNTAIN are gone.
  EXPECT_EQ(Matches(svg, std::regex("<title>([A-Z]+) at")),
            (std::set<std::string>{"CASTLE", "FOREST", "HILLS", "LAKE"}));
  EXPECT_EQ(svg.find("MOUNTAIN"), std::string::npos);
  EXPECT_EQ(Matches(ReadWholeFile(File("p.tmx")), text), revealed);
  // Needs pdftotext on the path; its plain text has no tags, so any four digits count as a cell
  // number.
  ASSERT_EQ(std::system(("pdftotext " + File("p.pdf") + " " + File("p.txt")).c_str()), 0);
  EXPECT_EQ(Matches(ReadWholeFile(File("p.txt")), std::regex("([0-9]{4})")), revealed);
}

TEST_F(PlayerMapTest, AMapWithNothingRevealedIsAWarningThatStrictMakesAFailure) {
  std::filesystem::remove(File("five.mpx"));
  ASSERT_EQ(Export({"--player", "five.map", "p.png"}), 0);
  EXPECT_NE(Errors().find("warning: --player: no cell is revealed"), std::string::npos) << Errors();
  // The same warning now gives status 1 and no picture, while an unknown --hidden value below is a
  // usage error, status 2.
  EXPECT_EQ(Export({"--player", "--strict", "five.map", "q.png"}), 1);
  EXPECT_FALSE(PathExists(File("q.png")));
  EXPECT_EQ(Export({"--hidden", "striped", "five.map", "q.png"}), 2);
  EXPECT_EQ(Errors(), "plotwyn export: --hidden: unknown way striped (blank or hatched)\n");
}

TEST_F(PlayerMapTest, TheCompanionsSchemeNumbersEveryExportUnlessTheOptionsGiveOne) {
  // Replaces the companion, reveal line included; without --player every cell is still numbered,
  // up to column 10, row 5 as J5.
  WriteWholeFile(File("five.mpx"), "PLOTWYNMPX1.0\r\nnumbering \"%C%1r\" rows-from top\r\n");
  ASSERT_EQ(Export({"--numbers", "five.map", "own.svg"}), 0) << Errors();
  const std::regex text("<text[^>]*>([^<]*)</text>");
  const std::set<std::string> own = Matches(ReadWholeFile(File("own.svg")), text);
  EXPECT_EQ(own.count("A1"), 1u);
  EXPECT_EQ(own.count("J5"), 1u);
  EXPECT_EQ(own.count("0101"), 0u);
  // --number-format turns numbering on without --numbers and overrides the companion's scheme, so
  // cell 1,1 reads 01.01 instead of A1.
  ASSERT_EQ(Export({"--number-format", "%c.%r", "five.map", "given.svg"}), 0) << Errors();
  const std::set<std::string> given = Matches(ReadWholeFile(File("given.svg")), text);
  EXPECT_EQ(given.count("01.01"), 1u);
  EXPECT_EQ(given.count("A1"), 0u);
}

}  // namespace
