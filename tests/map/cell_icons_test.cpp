// The walks of the cell icons in map units and in pixels of a view, without any screen: the
// cull window, the lines one cell gives, and the whole-map walk held to the lines of every
// cell walked on its own.

#include "map/cell_icons.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "icons/icon_file.h"
#include "map/hex_grid.h"
#include "map/map_view.h"
#include "support/hand_icons.h"

namespace {

using LineTuple = std::tuple<int, int, int, int>;
using Point = std::pair<int, int>;

// What a walk handed over, in order, taking Batch lines at once.
template <std::size_t Batch>
struct Recording {
  using Line = PixelSegment;
  static constexpr std::size_t kBatch = Batch;
  std::vector<LineTuple> lines;
  std::vector<Point> missing;
  int batches = 0;

  void Lines(const PixelSegment* segments, std::size_t count) {
    ++batches;
    for (std::size_t i = 0; i < count; ++i)
      lines.emplace_back(segments[i].x1, segments[i].y1, segments[i].x2, segments[i].y2);
  }
  void Missing(int x, int y) { missing.emplace_back(x, y); }
};
using RecordingSink = Recording<1>;

// A view of a target 637 x 440 pixels (a VGA work area) on a 50 x 100 map.
MapView AreaView(double scale, double aspect, double originX, double originY) {
  return MapView{originX, originY, scale, aspect, 50, 100, 637, 440};
}

class CellIconsTest : public EmptyMapTest<::testing::Test> {};

TEST_F(CellIconsTest, CullWindow) {
  struct Case {
    double scale, aspect, originX, originY;
    int cx, cy;
    bool inView;
  };
  // The target is 637 x 440. Limits: left originX - 20/s - 20, right originX +
  // (637 + 20)/s + 20, top originY + 20/(s a) + 20, bottom originY - (440 + 20)/(s a) - 20.
  const Case cases[] = {
      {1, 1, 55, 500, 10, 300, false},  // 45 left of originX at s = 1 (limit 40)
      {1, 1, 45, 500, 10, 300, true},   // 35 left, drawn and clipped
      {1, 1, 50, 500, 10, 300, true},   // exactly on the limit
      {2, 1, 35, 500, 10, 300, true},   // 25 left at s = 2 (limit 30)
      {2, 1, 41, 500, 10, 300, false},  // 31 left
      {1, 1, 0, 500, 677, 300, true},   // right limit 0 + 657 + 20
      {1, 1, 0, 500, 678, 300, false},
      {1, 1, 0, 500, 100, 540, true},  // top limit 500 + 40
      {1, 1, 0, 500, 100, 541, false},
      {1, 1, 0, 500, 100, 20, true},  // bottom limit 500 - 460 - 20
      {1, 1, 0, 500, 100, 19, false},
      {2, 0.5, 0, 500, 100, 541, false},  // top limit 500 + 20 + 20 at s a = 1
      {2, 0.5, 0, 500, 100, 540, true},
  };
  for (const Case& c : cases) {
    const MapView view = AreaView(c.scale, c.aspect, c.originX, c.originY);
    EXPECT_EQ(CellIconInView(c.cx, c.cy, view), c.inView)
        << "s " << c.scale << " origin " << c.originX << "," << c.originY << " centre " << c.cx
        << "," << c.cy;
    EXPECT_EQ(CullWindow(view).Contains(c.cx, c.cy), c.inView);
  }
}

TEST_F(CellIconsTest, OneCellInPixels) {
  struct Case {
    std::vector<std::string> commands;
    double scale;
    std::vector<LineTuple> lines;  // at origin (0, 210): cell (1, 1) is centred on (10 s, 200 s)
  };
  const std::vector<Case> cases = {
      // D5,0 then D0,5: right along the row, then up the screen from the moved pen.
      {{"D5,0", "D0,5"}, 1, {{10, 200, 15, 200}, {15, 200, 15, 195}}},
      // Line leaves the pen where it was.
      {{"M3,0", "L0,4", "D-3,0"}, 1, {{13, 200, 13, 196}, {13, 200, 10, 200}}},
      {{"M4,4", "M-8,0"}, 1, {}},
      {{}, 1, {}},  // an empty icon: no line, and not the missing mark
      // At a tenth of the scale two short strokes fall on the same pixel line: one is kept;
      // a line that repeats an earlier one but not the one before it is kept too.
      {{"D1,0", "D1,0", "D20,0", "D-20,0", "D1,0"},
       0.1,
       {{1, 20, 1, 20}, {1, 20, 3, 20}, {3, 20, 1, 20}, {1, 20, 1, 20}}},
  };
  for (const Case& c : cases) {
    ClearIconLibrary(Icons);
    AddHandIcon("ICON", c.commands);
    RecordingSink sink;
    const CellIconResult result = WalkCellIconPixels(AreaView(c.scale, 1, 0, 210), Icons,
                                                     MapCell{MakeCellKey(1, 1), "ICON"}, sink);
    EXPECT_EQ(result, CellIconResult::Drawn);
    EXPECT_EQ(sink.lines, c.lines) << c.commands.size() << " commands at scale " << c.scale;
    EXPECT_TRUE(sink.missing.empty());
  }
}

TEST_F(CellIconsTest, AMissingIconGivesTheCentrePixelAndACorruptOneEndsAtItsBadWord) {
  AddHandIcon("BAD", {"D5,0", "#8085", "D0,5"});
  RecordingSink sink;
  const MapView view = AreaView(2, 0.5, 0, 210);
  EXPECT_EQ(WalkCellIconPixels(view, Icons, MapCell{MakeCellKey(3, 4), "NOSUCH"}, sink),
            CellIconResult::Missing);
  EXPECT_EQ(sink.missing, (std::vector<Point>{{80, 140}}));  // centre (40, 70)
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_EQ(WalkCellIconPixels(view, Icons, MapCell{MakeCellKey(1, 1), "BAD"}, sink),
            CellIconResult::Corrupt);
  EXPECT_EQ(sink.lines, (std::vector<LineTuple>{{20, 200, 30, 200}}));
}

// The whole-map walk decodes each icon once, looks the pixels of map points up in tables
// and leaves out a stroke that repeats the line before it; it hands over, cell by cell in
// pre-order, the lines of every cell in its cull window walked on its own, at any scale,
// aspect and origin, and goes on past a corrupt icon.
TEST_F(CellIconsTest, WholeMapWalkGivesTheLinesOfEveryVisibleCellWalkedOnItsOwn) {
  ASSERT_NO_FATAL_FAILURE(LoadTerrainIcons());
  AddFarPenIcon();
  AddHandIcon("BAD", {"D5,0", "#8085", "D0,5"});
  std::vector<std::string> names;
  for (const IconDef* icon = Icons; icon != nullptr; icon = icon->Next)
    names.push_back(icon->Name.str());
  names.push_back("NOSUCH");
  int n = 0;
  for (int column = 0; column <= 21; ++column)
    for (int row = 0; row <= 13; ++row) PlaceHandCell(column, row, names[n++ % names.size()]);
  PlaceHandCell(200, 200, "FARPEN");  // far outside every view
  struct View {
    double scale, aspect, originX, originY;
  };
  const View views[] = {{0.219, 1.0, 0, 2010},    {1.75, 0.775, -12.3, 250.7},
                        {3.0, 1.0, 20.5, 180.25}, {0.6, 0.4167, 0, 290},
                        {15, 1.0, 100.1, 150.9},  {7.3, 0.75, 40, 200}};
  int viewsWithACorruptIcon = 0;
  for (const View& v : views) {
    const MapView view = AreaView(v.scale, v.aspect, v.originX, v.originY);
    RecordingSink each;
    bool corrupt = false;
    ForEachCellPreOrder(Map.root, [&](const MapCell& cell) {
      const int column = KeyColumn(cell.key);
      if (!CellIconInView(CellCentreX(column), CellCentreY(column, KeyRow(cell.key)), view)) return;
      corrupt |= WalkCellIconPixels(view, Icons, cell, each) == CellIconResult::Corrupt;
    });
    viewsWithACorruptIcon += corrupt;
    RecordingSink whole;
    EXPECT_EQ(WalkVisibleIcons(view, Icons, Map.root, whole), corrupt);
    EXPECT_EQ(whole.lines, each.lines) << "scale " << v.scale << " aspect " << v.aspect;
    EXPECT_EQ(whole.missing, each.missing) << "scale " << v.scale << " aspect " << v.aspect;
    EXPECT_GT(whole.lines.size(), 100u);
  }
  EXPECT_GT(viewsWithACorruptIcon, 0);
  EXPECT_LT(viewsWithACorruptIcon, 6);
}

TEST_F(CellIconsTest, WholeMapWalkHandsTheLinesOverInTheSinksBatches) {
  AddHandIcon("BAR", {"D10,0", "D0,10"});
  AddHandIcon("EMPTY", {});
  for (int column = 1; column <= 100; ++column)
    for (int row = 1; row <= 30; ++row) PlaceHandCell(column, row, row % 3 == 0 ? "EMPTY" : "BAR");
  const MapView view = AreaView(0.2, 1, 0, 610);  // every cell in view
  RecordingSink eachCell;
  EXPECT_FALSE(WalkVisibleIcons(view, Icons, Map.root, eachCell));
  EXPECT_EQ(eachCell.lines.size(), 4000u);
  EXPECT_EQ(eachCell.batches, 2000) << "one for each cell that has lines, none for an empty icon";
  Recording<1500> gathered;
  EXPECT_FALSE(WalkVisibleIcons(view, Icons, Map.root, gathered));
  EXPECT_EQ(gathered.lines, eachCell.lines);
  EXPECT_EQ(gathered.batches, 3) << "1500 lines, 1500 and the last 1000";
}

}  // namespace
