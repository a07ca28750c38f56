// The editing screen through the program: Hexmaps, Edit, keys, Esc, then Save and Map. The
// cursor position is read back from the status line in text.log, the cells from the saved
// map file.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace {

using Cell = std::pair<int, int>;  // column, row
using Cells = std::map<Cell, std::string>;

Cell CursorShown(const std::string& textLog) {
  const auto log = ReadTextLog(textLog);
  return {std::stoi(FixedTextAt(log, 120, 0, 3)), std::stoi(FixedTextAt(log, 170, 0, 3))};
}

// The cells of a map file: after the magic line, the width and the length, a key (column
// x 256 + row) and an icon name per cell.
Cells CellsOf(const std::string& mapFile) {
  std::istringstream in(ReadWholeFile(mapFile));
  std::string line, name;
  for (int i = 0; i < 3; ++i) std::getline(in, line);
  Cells cells;
  while (std::getline(in, line) && std::getline(in, name)) {
    if (!name.empty() && name.back() == '\r') name.pop_back();
    const int key = std::stoi(line);
    cells[{key / 256, key % 256}] = name;
  }
  return cells;
}

struct EditCase {
  const char* name;
  bool sampleMap;    // the example map, else an empty one
  const char* keys;  // typed in the editing screen, before Esc
  Cell cursor;
  Cells cells;  // every cell of the saved map (for the example map: these among them)
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditingScreen : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditingScreen, ShowsTheCursorAndSavesTheCells) {
  const EditCase& c = GetParam();
  TempDir dir;
  const std::string examples = std::string(PLOTWYN_SOURCE_DIR) + "/examples/";
  std::filesystem::copy_file(examples + "TERRAIN.ICO", dir.file("TERRAIN.ICO"));
  std::filesystem::copy_file(examples + "SAMPLE.MAP", dir.file("SAMPLE.MAP"));
  WriteWholeFile(dir.file("PLOTWY.CFG"), std::string("HEXMAPED1.0\r\n6\r\nTERRAIN.ICO\r\n") +
                                             (c.sampleMap ? "SAMPLE.MAP" : "") + "\r\n");
  const std::string script =
      std::string("SPACE \"h\" \"e\" ") + c.keys + " ESC \"s\" \"m\" \"OUT.MAP\" ENTER ESC \"q\"";
  ASSERT_EQ(RunPlotwyn(dir.path(), script), 0);
  EXPECT_EQ(CursorShown(dir.file("text.log")), c.cursor);
  ASSERT_TRUE(PathExists(dir.file("OUT.MAP")));
  const Cells saved = CellsOf(dir.file("OUT.MAP"));
  if (c.sampleMap) {
    for (const auto& [cell, name] : c.cells) {
      ASSERT_TRUE(saved.count(cell)) << cell.first << "," << cell.second;
      EXPECT_EQ(saved.at(cell), name) << cell.first << "," << cell.second;
    }
  } else {
    EXPECT_EQ(saved, c.cells);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, EditingScreen, ::testing::Values(
  // From (2, 3) and (3, 3), reached with PgDn Up Up and Right Up Up, on the 20 x 10 map.
  EditCase{"From23UpLeft",      false, "PGDN UP UP HOME ENTER",   {1, 4},  {{{1, 4}, "BRIDGE"}}},
  EditCase{"From23UpRight",     false, "PGDN UP UP PGUP ENTER",   {3, 4},  {{{3, 4}, "BRIDGE"}}},
  EditCase{"From23DownLeft",    false, "PGDN UP UP END ENTER",    {1, 3},  {{{1, 3}, "BRIDGE"}}},
  EditCase{"From23DownRight",   false, "PGDN UP UP PGDN ENTER",   {3, 3},  {{{3, 3}, "BRIDGE"}}},
  EditCase{"From33UpLeft",      false, "RIGHT UP UP HOME ENTER",  {2, 3},  {{{2, 3}, "BRIDGE"}}},
  EditCase{"From33UpRight",     false, "RIGHT UP UP PGUP ENTER",  {4, 3},  {{{4, 3}, "BRIDGE"}}},
  EditCase{"From33DownLeft",    false, "RIGHT UP UP END ENTER",   {2, 2},  {{{2, 2}, "BRIDGE"}}},
  EditCase{"From33DownRight",   false, "RIGHT UP UP PGDN ENTER",  {4, 2},  {{{4, 2}, "BRIDGE"}}},
  EditCase{"TopRow",            false, "PGDN UP*9 UP HOME ENTER", {1, 10}, {{{1, 10}, "BRIDGE"}}},
  EditCase{"Corner",            false, "END LEFT DOWN ENTER PGDN ENTER", {2, 1},
           {{{1, 1}, "BRIDGE"}, {{2, 1}, "BRIDGE"}}},
  EditCase{"LeftFromColumn2",   false, "PGDN UP LEFT ENTER",      {1, 2},  {{{1, 2}, "BRIDGE"}}},
  EditCase{"RightToTheLast",    false, "CPGDN HOME RIGHT ENTER",  {20, 2}, {{{20, 2}, "BRIDGE"}}},
  EditCase{"CentreOnLength5",   false, "F6 \"5\" ENTER \"c\" ENTER", {10, 2}, {{{10, 2}, "BRIDGE"}}},
  EditCase{"CentreOnLength7",   false, "F6 \"7\" ENTER \"C\" ENTER", {10, 4}, {{{10, 4}, "BRIDGE"}}},
  // F7 places at once: paint is off again before Esc.
  EditCase{"PaintOnF7",         false, "F7 F7",                   {1, 1},  {{{1, 1}, "BRIDGE"}}},
  EditCase{"EnterWithEraseOn",  false, "ENTER RIGHT F8 ENTER",    {3, 1},  {{{1, 1}, "BRIDGE"}}},
  EditCase{"BothModes",         false, "F7 F8 RIGHT UP",          {3, 2},
           {{{1, 1}, "BRIDGE"}, {{3, 1}, "BRIDGE"}, {{3, 2}, "BRIDGE"}}},
  // The example map has WATER on (1, 1) and (2, 1).
  EditCase{"DelWithPaintOn",    true,  "F7 DEL",                  {1, 1},
           {{{1, 1}, "BRIDGE"}, {{2, 1}, "WATER"}}},
  EditCase{"BothModesOverIcons", true, "F7 F8 PGDN",              {2, 1},
           {{{1, 1}, "BRIDGE"}, {{2, 1}, "BRIDGE"}, {{3, 1}, "WATER"}}}),
  [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST(EditingScreenVisits, LeavingAndComingBackKeepsTheCursorAndTheView) {
  TempDir dir;
  const std::string examples = std::string(PLOTWYN_SOURCE_DIR) + "/examples/";
  std::filesystem::copy_file(examples + "TERRAIN.ICO", dir.file("TERRAIN.ICO"));
  std::filesystem::copy_file(examples + "SAMPLE.MAP", dir.file("SAMPLE.MAP"));
  WriteWholeFile(dir.file("PLOTWY.CFG"), "HEXMAPED1.0\r\n6\r\nTERRAIN.ICO\r\nSAMPLE.MAP\r\n");
  // Two moves in, a shot, out to the menu and straight back in, a shot.
  RunPlotwyn(dir.path(),
             "SPACE \"h\" \"e\" RIGHT UP @shot before ESC \"e\" @shot after ESC ESC \"q\"");
  RgbImage before, after;
  ASSERT_TRUE(LoadPng(dir.file("before.png"), before));
  ASSERT_TRUE(LoadPng(dir.file("after.png"), after));
  EXPECT_EQ(before.rgb, after.rgb);
  EXPECT_EQ(CursorShown(dir.file("text.log")), (Cell{3, 2}));
}

}  // namespace
