/*
 * Checks that the companion file's reader and writer agree with each other, with hand-written text
 * and with the rules for bad input. Text goes through ReadText into the extras of the fixture's
 * map, the tests look at or change those extras, and CompanionText turns them back into text to
 * compare. Exact text matters: lines nobody changed must come out as they were read, comments and
 * spacing included. The remaining tests cover refusals, which must leave no extras behind, and how
 * the companion's name follows from the map's.
 */
#include "map/companion_file.h"

#include <gtest/gtest.h>

#include <string>

#include "base/dos_files.h"
#include "map/companion_fixture.h"
#include "support/test_support.h"

namespace {

const std::string kEveryKind = "map_data/companion/every_kind.mpx";

// Adds nothing to the shared fixture; gtest takes the suite's name from the class, so this keeps
// these tests under a name of their own.
class CompanionFileTest : public CompanionTest {};

TEST_F(CompanionFileTest, AHandWrittenFileWithEveryKindReadsAndWritesBackByteForByte) {
  const std::string text = ReadWholeFile(kEveryKind);
  // The ASSERT stops the test on a failed read, with the reader's own message, because the checks
  // below would otherwise index into empty lists.
  const CompanionReadResult result = ReadText(text);
  ASSERT_EQ(result.error, CompanionError::None) << CompanionProblem(result, "every_kind.mpx");
  // Layers are indexed by the number written in the file, so "layer 2" and "icon 2" both land in
  // layers[2]. Layer 3 has icons but no layer line, and still takes them.
  const MapExtras& e = map.extras;
  EXPECT_EQ(e.layers[2].name, "Towns");
  EXPECT_EQ(FindCellIcon(MakeCellKey(3, 4), e.layers[2].root).str(), "TOWN");
  EXPECT_EQ(FindCellIcon(MakeCellKey(1, 1), e.layers[2].root).str(), "A B");
  EXPECT_EQ(FindCellIcon(MakeCellKey(2, 2), e.layers[3].root).str(), "TREE");
  ASSERT_EQ(e.paths.size(), 3u);
  EXPECT_EQ(e.paths[0].kind, PathKind::River);
  // The file spells the inner quotes as \" and the stored name holds them bare; the writer has to
  // put the backslashes back for the last check to hold.
  EXPECT_EQ(e.paths[0].name, "The \"Long\" River");
  EXPECT_EQ(e.paths[0].cells.size(), 4u);
  EXPECT_EQ(e.paths[2].kind, PathKind::Trail);
  ASSERT_EQ(e.sides.size(), 2u);
  // One side line may list several edges of its cell, and they stay together as one item, in the
  // order written.
  EXPECT_EQ(e.sides[0].edges, (std::vector<HexEdge>{HexEdge::N, HexEdge::NE}));
  EXPECT_EQ(e.sides[1].kind, SideKind::River);
  ASSERT_EQ(e.labels.size(), 2u);
  EXPECT_EQ(e.labels[0].size, LabelSize::Large);
  EXPECT_EQ(e.labels[0].place, LabelPlace::Above);
  EXPECT_EQ(e.labels[1].text, "Back\\slash");
  EXPECT_EQ(e.labels[1].size, LabelSize::Medium);
  EXPECT_EQ(CompanionText(e), text);
}

TEST_F(CompanionFileTest, AfterAnEditEveryLineKeepsItsPlaceAndSpellingAndNewItemsGoLast) {
  ASSERT_EQ(ReadText(ReadWholeFile(kEveryKind)).error, CompanionError::None);
  SetLabel(map.extras, MakeCellKey(5, 5), "Bridge", nullptr);  // changes the second label
  SetLabel(map.extras, MakeCellKey(7, 7), "New", nullptr);
  // Lines follow the file's order, not the order of kinds: the icon line for layer 3 stays below
  // the labels, and the new label goes after it instead of beside the other two. Only the line of
  // cell 5,5 is spelled anew.
  const std::string expected =
      "PLOTWYNMPX1.0\r\n"
      "# Every kind of line, written by hand: odd spacing, LF line ends.\r\n"
      "layer 2 \"Towns\"\r\n"
      "icon 2 3,4 TOWN\r\n"
      "icon 2 1,1 \"A B\"\r\n"
      "\r\n"
      "path river 1,1 1,2 2,2 3,3 \"The \\\"Long\\\" River\"\r\n"
      "path road 5,5 6,5\r\n"
      "path trail 4,4 4,5   # a comment after an item\r\n"
      "side border 3,4 N NE\r\n"
      "side river 2,2 S\r\n"
      "label 3,4 \"Ashford\" large above\r\n"
      "label 5,5 \"Bridge\"\r\n"
      "icon 3 2,2 TREE\r\n"
      "label 7,7 \"New\"\r\n";
  EXPECT_EQ(CompanionText(map.extras), expected);
  // Taking the change back gives the file as it was read again.
  SetLabel(map.extras, MakeCellKey(7, 7), "", nullptr);
  SetLabel(map.extras, MakeCellKey(5, 5), "Back\\slash", nullptr);
  // Holds only if the empty text removed label 7,7 with its whole line, and if the line of 5,5,
  // rewritten in between, comes back exactly as the file spells it.
  EXPECT_EQ(CompanionText(map.extras), ReadWholeFile(kEveryKind));
}

// Starts from extras built in memory, so no line has an earlier spelling to fall back on and the
// writer makes up each one. The quotes in the label and the space in the path's name test its
// quoting.
TEST_F(CompanionFileTest, WhatTheWriterMakesReadsBackToTheSameText) {
  SetLabel(map.extras, MakeCellKey(2, 3), "Say \"hi\"", nullptr);
  ToggleSide(map.extras, SideKind::Border, MakeCellKey(4, 4), HexEdge::SE, nullptr);
  const std::size_t path = StartPath(map.extras, PathKind::Road, MakeCellKey(1, 1), nullptr);
  ExtendPath(map.extras, path, MakeCellKey(5, 3), 10, 12, nullptr);
  map.extras.paths[path].name = "King's Way";
  MapCell cell{MakeCellKey(9, 9), "HILL"};
  ASSERT_TRUE(InsertCell(cell, map.extras.layers[5].root));
  const std::string written = CompanionText(map.extras);
  // Empties the map so that what the later checks find can only have come from the written text.
  ClearExtras(map.extras);
  ASSERT_EQ(ReadText(written).error, CompanionError::None);
  EXPECT_EQ(CompanionText(map.extras), written);
  // The start cell and four steps: column 1 to column 5 needs at least four, and four moves up and
  // to the right also climb exactly from row 1 to row 3.
  EXPECT_EQ(map.extras.paths.at(0).cells.size(), 5u);
  EXPECT_EQ(map.extras.labels.at(0).text, "Say \"hi\"");
}

// A line the reader must refuse and the full wording of its complaint, compared whole and not in
// part. The map is 10 wide and has two columns for each unit of width, so column 20 is the last
// and "label 21,1" is off the map; rows run from 1 to 12.
struct BadCase {
  const char* line;  // the file's second line
  const char* problem;
};

// clang-format off
const BadCase kBadCases[] = {
  {"lake 1,1",                       "unknown line \"lake\""},
  {"path lake 1,1 1,2",              "unknown path kind \"lake\""},
  {"path river 1,1 3,3",             "cell 3,3 is no neighbour of the cell before it"},
  {"path road 1,1",                  "a path of fewer than two cells"},
  {"side wall 1,1 N",                "unknown side kind \"wall\""},
  {"side border 1,1 UP",             "unknown edge \"UP\""},
  {"side border 1,1",                "no edge (N NE SE S SW NW)"},
  {"label 21,1 \"x\"",               "cell 21,1 is off the map"},
  {"label 1,13 \"x\"",               "cell 1,13 is off the map"},
  {"label 1,0 \"x\"",                "cell 1,0 is off the map"},
  {"label 1,1 \"x\" huge",           "unknown label word \"huge\""},
  {"label 1,1 \"open",               "a text without its closing quote"},
  {"label 1,1 nothing",              "no label text in quotes"},
  {"label a,b \"x\"",                "not a cell: \"a,b\" (column,row)"},
  {"layer 1 \"Base\"",               "layer \"1\" is not 2 to 9"},
  {"layer 10 \"X\"",                 "layer \"10\" is not 2 to 9"},
  {"icon 2 1,1 TOOLONGNAME",         "icon name \"TOOLONGNAME\" is not 1 to 8 characters"},
  {"icon 2 1,1 A extra",             "more on the line than expected: \"extra\""},
  {"label 1,1 \"a\\x\"",             "a \\ in a text not before \" or \\"},
  {"label 1,1 \"x\"\x01",            "not text"},
};
// clang-format on

TEST_F(CompanionFileTest, ABadLineIsNamedWithItsLineAndNothingIsTaken) {
  for (const BadCase& c : kBadCases) {
    SCOPED_TRACE(c.line);
    const std::string text = std::string("PLOTWYNMPX1.0\r\nlabel 2,2 \"good\"\r\n") + c.line +
                             "\r\nlabel 3,3 \"after\"\r\n";
    const CompanionReadResult result = ReadText(text);
    EXPECT_EQ(result.error, CompanionError::BadLine);
    EXPECT_EQ(result.line, 3);
    EXPECT_EQ(result.problem, c.problem);
    EXPECT_EQ(CompanionProblem(result, "SAMPLE.MPX"),
              std::string("SAMPLE.MPX line 3: ") + c.problem);
    EXPECT_FALSE(HasExtras(map.extras));
  }
}

TEST_F(CompanionFileTest, AFileWithoutTheHeaderIsNoCompanion) {
  // An empty file, a file of another format, and the right header in small letters: the header's
  // case counts.
  for (const char* text : {"", "HEXMAPVER1.0\r\n10\r\n", "plotwynmpx1.0\n"}) {
    const CompanionReadResult result = ReadText(text);
    EXPECT_EQ(result.error, CompanionError::NotACompanion);
    EXPECT_EQ(CompanionProblem(result, "A.MPX"),
              "A.MPX line 1: not a companion file (its first line is not PLOTWYNMPX1.0)");
  }
}

// Only a map extension is replaced, and "Map" counts as capitals. Any other name gets the
// extension added, as with odd.mpx, and a dot in a directory's name is not taken for the start of
// an extension.
TEST(CompanionFileName, TakesTheCaseOfTheMapsExtension) {
  // clang-format off
  const std::pair<const char*, const char*> cases[] = {
    {"SAMPLE.MAP",        "SAMPLE.MPX"},
    {"island.map",        "island.mpx"},
    {"dir.v2/island",     "dir.v2/island.mpx"},
    {"noext",             "noext.mpx"},
    {"trailing.",         "trailing.mpx"},
    {"Mixed.Map",         "Mixed.MPX"},
    {"odd.mpx",           "odd.mpx.mpx"},
  };
  // clang-format on
  for (const auto& [map, companion] : cases) EXPECT_EQ(CompanionFileName(map), companion) << map;
}

TEST_F(CompanionFileTest, AMapWithoutACompanionHasNoExtrasAndNoError) {
  TempDir dir;
  // Left over on purpose: a missing companion must still clear what the map held before, or one
  // map's labels would show up on the next.
  SetLabel(map.extras, MakeCellKey(1, 1), "stale", nullptr);
  const CompanionReadResult result = ReadCompanionOf(dir.file("NONE.MAP"), map);
  EXPECT_EQ(result.error, CompanionError::None);
  EXPECT_FALSE(HasExtras(map.extras));
  WriteWholeFile(dir.file("SOME.MPX"), "PLOTWYNMPX1.0\r\nlabel 1,1 \"here\"\r\n");
  // SOME.MAP itself is never created; its path only serves to find SOME.MPX beside it.
  EXPECT_EQ(ReadCompanionOf(dir.file("SOME.MAP"), map).error, CompanionError::None);
  EXPECT_EQ(map.extras.labels.size(), 1u);
}

}  // namespace
