// The numbering scheme and the revealed cells in the companion file.

#include <gtest/gtest.h>

#include <string>

#include "base/dos_files.h"
#include "map/companion_file.h"
#include "map/companion_fixture.h"
#include "map/map_history.h"

namespace {

class CompanionPlayerTest : public CompanionTest {};

TEST_F(CompanionPlayerTest, TheSchemeAndTheRevealedCellsReadAndWriteBackByteForByte) {
  // Leaves out first-column, which then has to read as 1, and spreads the cells over two reveal
  // lines with uneven spacing, which must survive while the revealed cells are unchanged. Cell
  // 20,12 is the last one of this map.
  const std::string text =
      "PLOTWYNMPX1.0\r\n"
      "# the board as printed\r\n"
      "numbering \"%C%1r\" first-row 0 rows-from top position centre\r\n"
      "label 2,2 \"Keep\"\r\n"
      "reveal 1,1 1,2 2,2\r\n"
      "reveal 20,12   3,4\r\n";
  ASSERT_EQ(ReadText(text).error, CompanionError::None);
  const MapExtras& extras = map.extras;
  ASSERT_TRUE(extras.hasNumbering);
  EXPECT_EQ(extras.numbering.format, "%C%1r");
  EXPECT_EQ(extras.numbering.firstColumn, 1);
  EXPECT_EQ(extras.numbering.firstRow, 0);
  EXPECT_TRUE(extras.numbering.rowsFromTop);
  EXPECT_EQ(extras.numbering.position, NumberPosition::Centre);
  for (const auto& [column, row] : {std::pair{1, 1}, {1, 2}, {2, 2}, {20, 12}, {3, 4}})
    EXPECT_TRUE(CellRevealed(map, MakeCellKey(column, row))) << column << "," << row;
  // A neighbour of revealed cells that is not listed itself; it is the one added below.
  EXPECT_FALSE(CellRevealed(map, MakeCellKey(2, 1)));
  EXPECT_TRUE(HasExtras(extras));
  EXPECT_EQ(CompanionText(extras), text);
  // A cell revealed more: the reveal lines are written anew, in key order, where the first
  // one stood.
  MapCell cell;
  cell.key = MakeCellKey(2, 1);
  // Goes straight into the layer's tree, past the reader, so the writer must find out by itself
  // that the lines it read no longer match the cells.
  ASSERT_TRUE(InsertCell(cell, LayerRoot(map, kRevealedLayer)));
  // Key order is by column, then by row, so 2,1 falls between 1,2 and 2,2, and 20,12 moves behind
  // 3,4. The two lines become one, while the lines above keep their spelling.
  EXPECT_EQ(CompanionText(extras),
            "PLOTWYNMPX1.0\r\n"
            "# the board as printed\r\n"
            "numbering \"%C%1r\" first-row 0 rows-from top position centre\r\n"
            "label 2,2 \"Keep\"\r\n"
            "reveal 1,1 1,2 2,1 2,2 3,4 20,12\r\n");
}

TEST_F(CompanionPlayerTest, OnlyASchemeOrOnlyRevealedCellsIsACompanionToWrite) {
  ASSERT_EQ(ReadText("PLOTWYNMPX1.0\r\nnumbering \"%c.%r\"\r\n").error, CompanionError::None);
  EXPECT_TRUE(HasExtras(map.extras));
  // Has to drop the scheme too, so that the next HasExtras answers for the revealed cell alone.
  ClearExtras(map.extras);
  EXPECT_FALSE(HasExtras(map.extras));
  MapCell cell;
  cell.key = MakeCellKey(5, 5);
  ASSERT_TRUE(InsertCell(cell, LayerRoot(map, kRevealedLayer)));
  EXPECT_TRUE(HasExtras(map.extras));
  EXPECT_EQ(CompanionText(map.extras), "PLOTWYNMPX1.0\r\nreveal 5,5\r\n");
}

TEST_F(CompanionPlayerTest, BadSchemeAndRevealLinesAreNamed) {
  // The scheme's own faults are reported behind a fixed opening. Letters start with A for 1, so %C
  // cannot begin at column 0. A value of -1 already fails as a number, before any check of its
  // range.
  const struct {
    const char* line;
    const char* problem;
  } cases[] = {
      {"numbering %c%r", "no number format in quotes"},
      {"numbering \"%x\"", "the numbering scheme cannot be drawn: unknown %x in \"%x\""},
      {"numbering \"%C%r\" first-column 0",
       "the numbering scheme cannot be drawn: %C counts from A, which is column 1, not 0"},
      {"numbering \"%c%r\" first-row", "no value after \"first-row\""},
      {"numbering \"%c%r\" first-row -1", "not a number: \"-1\""},
      {"numbering \"%c%r\" rows-from left", "unknown rows-from \"left\""},
      {"numbering \"%c%r\" size big", "unknown numbering word \"size\""},
      {"reveal", "no cell"},
      {"reveal 1,1 21,1", "cell 21,1 is off the map"},
  };
  for (const auto& c : cases) {
    const CompanionReadResult result =
        ReadText(std::string("PLOTWYNMPX1.0\r\nreveal 2,2\r\n") + c.line + "\r\n");
    EXPECT_EQ(result.error, CompanionError::BadLine) << c.line;
    EXPECT_EQ(result.line, 3) << c.line;
    EXPECT_EQ(result.problem, c.problem);
    EXPECT_FALSE(HasExtras(map.extras));
  }
  // Each of the two lines would be valid alone; it is the repetition that is refused, and the
  // later line does not replace the earlier.
  const CompanionReadResult twice =
      ReadText("PLOTWYNMPX1.0\r\nnumbering \"%c%r\"\r\nnumbering \"%r%c\"\r\n");
  EXPECT_EQ(twice.problem, "a second numbering line");
}

TEST_F(CompanionPlayerTest, RevealingACellIsAStepOfTheMapsHistory) {
  UndoLog history;
  // The placing stands between BeginUndoStep and EndMapStep, which makes it one step that a single
  // undo takes back and a single redo repeats.
  BeginUndoStep(history);
  MapCell cell;
  cell.key = MakeCellKey(4, 4);
  // Takes the layer as an argument, so a revealed cell is recorded through the same call as a cell
  // placed on another layer.
  ASSERT_TRUE(PlaceCellRecorded(map, history, cell, kRevealedLayer));
  EndMapStep(history, map);
  EXPECT_TRUE(CellRevealed(map, cell.key));
  EXPECT_TRUE(map.changed);
  EXPECT_EQ(UndoMapStep(map, history, nullptr).outcome, UndoOutcome::Done);
  EXPECT_FALSE(CellRevealed(map, cell.key));
  EXPECT_EQ(RedoMapStep(map, history, nullptr).outcome, UndoOutcome::Done);
  EXPECT_TRUE(CellRevealed(map, cell.key));
  ClearUndoLog(history);
}

}  // namespace
