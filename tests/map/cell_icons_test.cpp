#include "map/cell_icons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "icons/icon_file.h"
#include "map/hex_grid.h"
#include "platform/graphics.h"
#include "support/hand_icons.h"
#include "support/recording_backend.h"
#include "ui/screen_globals.h"

namespace {

class CellIconsTest : public EmptyMapTest<UiTest> {
 protected:
  void SetUp() override {
    EmptyMapTest::SetUp();
    Map.scale = 1.0;
    WorkAreaView();
    ClearViewPort();
    SetColor(DrawColor);
  }

  // The work-area pixels (work-area coordinates) that are not background.
  static PixelSet WorkPixels() {
    PixelSet set;
    for (int y = 0; y <= WorkHeight; ++y)
      for (int x = 0; x <= WorkWidth; ++x)
        if (ScreenPixel(1 + x, 26 + y) != BackColor) set.insert({x, y});
    return set;
  }
  static PixelSet Span(int x1, int y1, int x2, int y2) {  // a horizontal or vertical run
    PixelSet set;
    for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
      for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) set.insert({x, y});
    return set;
  }
  static PixelSet Join(PixelSet a, const PixelSet& b) {
    a.insert(b.begin(), b.end());
    return a;
  }
};

TEST_F(CellIconsTest, PenStrokesOnTheScreen) {
  struct Case {
    std::vector<std::string> commands;
    PixelSet pixels;  // at origin (0, 210), scale 1: cell (1, 1) is centred on pixel (10, 200)
  };
  const std::vector<Case> cases = {
      // D5,0 then D0,5: right along the row, then up the screen from the moved pen.
      {{"D5,0", "D0,5"}, Join(Span(10, 200, 15, 200), Span(15, 200, 15, 195))},
      // Line leaves the pen where it was: the last stroke starts at (cx+3, cy).
      {{"M3,0", "L0,4", "D-3,0"}, Join(Span(13, 200, 13, 196), Span(10, 200, 13, 200))},
      {{"M4,4", "M-8,0"}, {}},
      {{}, {}},  // an empty icon draws nothing, not the missing mark
  };
  for (const Case& c : cases) {
    ClearIconLibrary(Icons);
    WorkAreaView();
    ClearViewPort();
    AddHandIcon("ICON", c.commands);
    DrawCellIcon(0, 210, MapCell{MakeCellKey(1, 1), "ICON"});
    EXPECT_EQ(ShowPixels(WorkPixels()), ShowPixels(c.pixels));
  }
}

TEST_F(CellIconsTest, MissingIconIsACircleOfFiveMapUnits) {
  struct Case {
    double scale, aspect;
  };
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 0.775}}) {
    Map.scale = c.scale;
    AspectRatio = c.aspect;
    WorkAreaView();
    ClearViewPort();
    DrawCellIcon(0, 210, MapCell{MakeCellKey(3, 4), "NOSUCH"});
    const double px = MapToScreenX(0, CellCentreX(3)), py = MapToScreenY(210, CellCentreY(3, 4));
    const double rx = std::round(5 * c.scale), ry = std::round(5 * c.scale * c.aspect);
    const PixelSet lit = WorkPixels();
    ASSERT_FALSE(lit.empty());
    for (const auto& [x, y] : lit) {
      const double d = std::hypot((x - px) / rx, (y - py) / ry);
      EXPECT_NEAR(d, 1.0, 0.3) << x << "," << y << " scale " << c.scale;
    }
    EXPECT_TRUE(lit.count({static_cast<int>(px + rx), static_cast<int>(py)}));
    EXPECT_TRUE(lit.count({static_cast<int>(px), static_cast<int>(py - ry)}));
  }
}

TEST_F(CellIconsTest, CullWindow) {
  struct Case {
    double scale, aspect, originX, originY;
    int cx, cy;
    bool inView;
  };
  // The work area is 637 x 440. Limits: left originX - 20/s - 20, right originX +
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
    Map.scale = c.scale;
    AspectRatio = c.aspect;
    EXPECT_EQ(CellIconInView(c.cx, c.cy, c.originX, c.originY, WorkWidth, WorkHeight), c.inView)
        << "s " << c.scale << " origin " << c.originX << "," << c.originY << " centre " << c.cx
        << "," << c.cy;
  }
}

TEST_F(CellIconsTest, CulledCellDrawsNothingAndKeepsTheViewport) {
  AddHandIcon("BIG", {"D-20,0", "D-20,0"});
  FullScreenView();
  DrawCellIcon(55, 210, MapCell{MakeCellKey(1, 1), "BIG"});  // 45 units left: culled
  ViewPortType view;
  GetViewSettings(view);
  EXPECT_EQ(view.x1, 0);
  EXPECT_TRUE(WorkPixels().empty());
  DrawCellIcon(45, 210, MapCell{MakeCellKey(1, 1), "BIG"});  // 35 left: drawn, clipped away
  GetViewSettings(view);
  EXPECT_EQ(view.x1, 1);
  EXPECT_EQ(view.y1, 26);
}

TEST_F(CellIconsTest, DrawingInTheBackgroundColourRemovesTheIcon) {
  AddHandIcon("TREE", {"D5,5", "D-3,7", "M-4,-4", "L8,-9", "D0,-10"});
  const MapCell cell{MakeCellKey(4, 3), "TREE"};
  DrawCellIcon(0, 210, cell);
  EXPECT_FALSE(WorkPixels().empty());
  SetColor(BackColor);
  DrawCellIcon(0, 210, cell);
  EXPECT_TRUE(WorkPixels().empty());
}

// A command word that is no command: the message, a key wait, the rest of that icon
// skipped, and every other icon still drawn.
TEST_F(CellIconsTest, CorruptCommandWordIsReportedAndDrawingGoesOn) {
  AddHandIcon("BAD", {"D5,0", "#8085", "D0,5"});
  AddHandIcon("GOOD", {"D0,-5"});
  PlaceHandCell(1, 1, "BAD");
  PlaceHandCell(3, 1, "GOOD");
  Keys({'x'});
  DrawAllIcons(0, 210, Map.root);
  const std::vector<DrawnText> texts = JoinFixedText(backend.texts);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Error while drawing...");
  EXPECT_EQ(texts[0].x, 0);
  EXPECT_EQ(texts[0].y, 0);
  EXPECT_EQ(texts[0].colour, DrawColor);
  EXPECT_TRUE(KeyQueueEmpty());
  // BAD drew its first stroke only; GOOD (centre (40, 10), pixel (40, 200)) drew downwards.
  EXPECT_EQ(ShowPixels(WorkPixels()),
            ShowPixels(Join(Span(10, 200, 15, 200), Span(40, 200, 40, 205))));
  ViewPortType view;
  GetViewSettings(view);
  EXPECT_EQ(view.y1, 26);
  EXPECT_EQ(GetColor(), DrawColor);
}

TEST_F(CellIconsTest, CorruptWordWhileErasingStillShowsTheMessage) {
  AddHandIcon("BAD", {"D5,0", "#FFFF"});
  SetColor(BackColor);
  Keys({kEnter});
  DrawCellIcon(0, 210, MapCell{MakeCellKey(1, 1), "BAD"});
  const std::vector<DrawnText> texts = JoinFixedText(backend.texts);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].colour, DrawColor);
  EXPECT_EQ(GetColor(), BackColor);  // the erase goes on in the caller's colour
}

// Keys outside the map, as a hand-made file can hold them, are drawn where the centre
// formula puts them or culled.
TEST_F(CellIconsTest, CellsOutsideTheMapAreDrawnByTheirFormula) {
  AddHandIcon("BAR", {"D10,0"});
  PlaceHandCell(0, 1, "BAR");      // centre (-5, 0): pixel (-5, 210)
  PlaceHandCell(1, 0, "BAR");      // centre (10, -10): pixel (10, 220)
  PlaceHandCell(200, 200, "BAR");  // far outside the view: culled
  PlaceHandCell(0, 0, "BAR");      // centre (-5, -20): pixel (-5, 230)
  DrawAllIcons(0, 210, Map.root);
  EXPECT_EQ(
      ShowPixels(WorkPixels()),
      ShowPixels(Join(Join(Span(0, 210, 5, 210), Span(10, 220, 20, 220)), Span(0, 230, 5, 230))));
}

// Pre-order over a chain of 10,000 cells: no recursion, every cell visited.
TEST_F(CellIconsTest, LongChainIsWalkedWithoutRecursion) {
  AddHandIcon("DOT", {"D0,0"});
  MapNode* tail = nullptr;
  for (int i = 0; i < 10000; ++i) {
    const int column = 1 + i / 100, row = 1 + i % 100;
    auto* node = HeapNew<MapNode>();
    ASSERT_NE(node, nullptr);
    node->cell = MapCell{MakeCellKey(column, row), "DOT"};
    if (tail == nullptr)
      Map.root = node;
    else
      tail->right = node;
    tail = node;
  }
  Map.scale = 0.2;
  DrawAllIcons(0, 2010, Map.root);
  EXPECT_EQ(WorkPixels().size(), 10000u);  // one distinct pixel per cell
}

// The whole-map walk decodes each icon once, looks the pixels of map points up in tables
// and leaves out a stroke that repeats the line before it; what it draws is what drawing
// every cell on its own draws, at any scale, aspect, origin and line style.
TEST_F(CellIconsTest, WholeMapWalkDrawsWhatEachCellDraws) {
  std::string problem;
  std::vector<std::string> warnings;
  ASSERT_TRUE(
      ReadIconFileQuietly(Icons, PLOTWYN_SOURCE_DIR "/examples/TERRAIN.ICO", problem, warnings))
      << problem;
  AddHandIcon("FARPEN", {"D20,20", "D20,20", "D20,20", "D20,20", "D-20,0"});  // beyond the tables
  std::vector<std::string> names;
  for (const IconDef* icon = Icons; icon != nullptr; icon = icon->Next)
    names.push_back(icon->Name.str());
  names.push_back("NOSUCH");
  int n = 0;
  for (int column = 0; column <= 21; ++column)
    for (int row = 0; row <= 13; ++row) PlaceHandCell(column, row, names[n++ % names.size()]);
  struct View {
    double scale, aspect, originX, originY;
    int lineStyle;
  };
  const View views[] = {{0.219, 1.0, 0, 2010, SolidLn},     {1.75, 0.775, -12.3, 250.7, SolidLn},
                        {3.0, 1.0, 20.5, 180.25, DottedLn}, {0.6, 0.4167, 0, 290, SolidLn},
                        {15, 1.0, 100.1, 150.9, SolidLn},   {7.3, 0.75, 40, 200, DottedLn}};
  for (const View& v : views) {
    Map.scale = v.scale;
    AspectRatio = v.aspect;
    SetLineStyle(v.lineStyle, 0, NormWidth);
    WorkAreaView();
    ClearViewPort();
    ForEachCellPreOrder(Map.root,
                        [&](const MapCell& cell) { DrawCellIcon(v.originX, v.originY, cell); });
    const std::vector<std::uint8_t> eachCell = ScreenCopy();
    WorkAreaView();
    ClearViewPort();
    DrawAllIcons(v.originX, v.originY, Map.root);
    EXPECT_TRUE(ScreenCopy() == eachCell) << "scale " << v.scale << " aspect " << v.aspect;
    EXPECT_GT(WorkPixels().size(), 200u);
  }
  SetLineStyle(SolidLn, 0, NormWidth);
}

}  // namespace
