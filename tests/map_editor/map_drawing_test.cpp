// The map on the screen's work area: its view, the grid, the cursor outline, the icons of
// one cell and of the whole map, and placing and erasing an icon.

#include "map_editor/map_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/numbers.h"
#include "icons/icon_command.h"
#include "icons/icon_file.h"
#include "map/hex_grid.h"
#include "map/map_history.h"
#include "platform/graphics.h"
#include "support/hand_icons.h"
#include "support/recording_backend.h"
#include "ui/screen_globals.h"

namespace {

// The view of the screen from this origin, at Map's scale and the screen's AspectRatio.
MapView At(double originX, double originY) { return ScreenView(Map, originX, originY); }

class MapDrawingTest : public EmptyMapTest<UiTest> {};

TEST_F(MapDrawingTest, ScreenViewIsTheWorkAreaAtTheMapsScale) {
  Map.scale = 2.5;
  Map.width = 12;
  Map.length = 34;
  AspectRatio = 0.775;
  const MapView view = At(-3.5, 120.25);
  EXPECT_EQ(view.originX, -3.5);
  EXPECT_EQ(view.originY, 120.25);
  EXPECT_EQ(view.scale, 2.5);
  EXPECT_EQ(view.aspect, 0.775);
  EXPECT_EQ(view.width, 12);
  EXPECT_EQ(view.length, 34);
  EXPECT_EQ(view.right, WorkWidth);
  EXPECT_EQ(view.bottom, WorkHeight);
}

TEST_F(MapDrawingTest, CentreViewOnPutsTheCellOnTheWorkCentre) {
  const double scales[] = {1.0, 1.75, 3.0, 0.4};
  const double aspects[] = {1.0, 0.775, 0.4167};
  for (double scale : scales)
    for (double aspect : aspects) {
      Map.scale = scale;
      AspectRatio = aspect;
      double originX = 0, originY = 0;
      CentreViewOn(Map, 7, 4, originX, originY);
      const MapView view = At(originX, originY);
      EXPECT_EQ(MapToScreenX(view, CellCentreX(7)), WorkCenterX) << scale << " " << aspect;
      EXPECT_EQ(MapToScreenY(view, CellCentreY(7, 4)), WorkCenterY) << scale << " " << aspect;
    }
}

TEST_F(MapDrawingTest, GridWithTheOriginFarRightOfTheMapLeavesOnlyTheClearedArea) {
  Map.scale = 1.0;
  SetFillStyle(SolidFill, DrawColor);
  WorkAreaView();
  Bar(0, 0, WorkWidth, WorkHeight);
  DrawGrid(At(5000, 210));
  for (int y = 26; y <= ScreenMaxY - 13; ++y)
    for (int x = 1; x <= ScreenMaxX - 1; ++x)
      ASSERT_EQ(ScreenPixel(x, y), BackColor) << x << "," << y;
}

// DrawGrid looks the pixels of map points up in tables made once per redraw; the picture is
// that of every visible segment mapped on its own.
TEST_F(MapDrawingTest, GridOnTheScreenIsEverySegmentMapped) {
  Map.width = 50;
  Map.length = 100;
  struct View {
    double scale, aspect, originX, originY;
  };
  const View views[] = {{0.219, 1.0, 0, 2010},
                        {1.75, 0.775, 400.3, 900.6},
                        {15, 0.4167, 730.5, 1200},
                        {3.3, 1.0, -60, 70}};
  for (const View& v : views) {
    Map.scale = v.scale;
    AspectRatio = v.aspect;
    const MapView view = At(v.originX, v.originY);
    DrawGrid(view);
    const std::vector<std::uint8_t> grid = ScreenCopy();
    WorkAreaView();
    ClearViewPort();
    ForEachGridSegment(view, [&](const GridSegment& s) {
      Line(MapToScreenX(view, s.x1), MapToScreenY(view, s.y1), MapToScreenX(view, s.x2),
           MapToScreenY(view, s.y2));
    });
    EXPECT_TRUE(ScreenCopy() == grid) << "scale " << v.scale;
  }
}

TEST_F(MapDrawingTest, CellOutlineOnTheScreen) {
  // Cell (1, 1) at scale 1 with origin (0, 20): its corners fall on whole pixels.
  Map.scale = 1.0;
  WorkAreaView();
  ClearViewPort();
  SetColor(DrawColor);
  DrawCellOutline(At(0, 20), 1, 1);
  // Corners in pixels: (15,0) (20,10) (15,20) (5,20) (0,10) (5,0).
  const int corners[6][2] = {{15, 0}, {20, 10}, {15, 20}, {5, 20}, {0, 10}, {5, 0}};
  for (const auto& c : corners) EXPECT_EQ(ScreenPixel(1 + c[0], 26 + c[1]), DrawColor);
  EXPECT_EQ(ScreenPixel(1 + 10, 26 + 0), DrawColor);   // the top edge
  EXPECT_EQ(ScreenPixel(1 + 10, 26 + 10), BackColor);  // not the centre
  int lit = 0;
  for (int y = 0; y <= 30; ++y)
    for (int x = 0; x <= 30; ++x) lit += ScreenPixel(1 + x, 26 + y) == DrawColor;
  EXPECT_EQ(lit, 6 * 11 - 6);  // six edges of 11 pixels each, sharing their six corners
}

TEST_F(MapDrawingTest, FitMapToScreenPicksTheSmallerScale) {
  struct Case {
    int workHeight;
    double aspect, scale;
  };
  const Case cases[] = {
      {440, 1.0, 637.0 / 305},            // sX is the smaller
      {310, 0.775, 310.0 / 210 / 0.775},  // sY is the smaller
  };
  for (const Case& c : cases) {
    WorkHeight = static_cast<std::int16_t>(c.workHeight);
    AspectRatio = c.aspect;
    Map.width = 10;
    Map.length = 10;
    double originX = 99, originY = 99;
    FitMapToScreen(Map, Icons, originX, originY);
    EXPECT_DOUBLE_EQ(Map.scale, c.scale);
    EXPECT_EQ(originX, 0);
    EXPECT_EQ(originY, 210);
  }
}

TEST_F(MapDrawingTest, FittedMapTouchesTheWorkAreaEdges) {
  Map.width = 10;
  Map.length = 10;
  double originX = 0, originY = 0;
  FitMapToScreen(Map, Icons, originX, originY);
  // The map's left edge (x = 0) falls on pixel column 0, its right edge (x = 305) on 637.
  bool left = false, right = false;
  for (int y = 26; y <= ScreenMaxY - 13; ++y) {
    left |= ScreenPixel(1, y) == DrawColor;
    right |= ScreenPixel(1 + WorkWidth, y) == DrawColor;
  }
  EXPECT_TRUE(left);
  EXPECT_TRUE(right);
}

TEST_F(MapDrawingTest, DrawMapRedrawsGridAndIcons) {
  AddHandIcon("X", {"M-3,-3", "D6,6", "M-6,0", "D6,-6"});
  PlaceHandCell(2, 2, "X");
  Map.scale = 3.0;
  DrawMap(At(0, 140), Icons, nullptr);
  const std::vector<std::uint8_t> gridOnly = ScreenCopy();
  // Scribble over the work area: DrawMap repaints all of it.
  WorkAreaView();
  SetFillStyle(SolidFill, DrawColor);
  Bar(0, 0, WorkWidth, WorkHeight);
  DrawMap(At(0, 140), Icons, Map.root);
  const int cx = MapToScreenX(At(0, 140), CellCentreX(2));
  const int cy = MapToScreenY(At(0, 140), CellCentreY(2, 2));
  EXPECT_EQ(ScreenPixel(1 + cx, 26 + cy), DrawColor);  // the cross's middle
  int differing = 0;
  const std::vector<std::uint8_t> now = ScreenCopy();
  for (size_t i = 0; i < now.size(); ++i) differing += now[i] != gridOnly[i];
  EXPECT_GT(differing, 20);   // the cross
  EXPECT_LT(differing, 100);  // and nothing else
}

TEST_F(MapDrawingTest, PlaceThenEraseLeavesMapAndScreenAsTheyWere) {
  AddHandIcon("HILL", {"M-5,-3", "D5,6", "D5,-6"});
  Map.scale = 3.0;
  double originX = 0, originY = 140;
  DrawMap(At(originX, originY), Icons, Map.root);
  const std::vector<std::uint8_t> before = ScreenCopy();
  EXPECT_EQ(PlaceIcon(At(originX, originY), Icons, 3, 2, Map, *Icons), MessageLines::Kept);
  EXPECT_TRUE(Map.changed);
  EXPECT_EQ(FindCellIcon(MakeCellKey(3, 2), Map.root), IconName("HILL"));
  EXPECT_NE(ScreenCopy(), before);
  Map.changed = false;
  EraseCellIcon(At(originX, originY), Icons, 3, 2, Map);
  EXPECT_TRUE(Map.changed);
  EXPECT_EQ(Map.root, nullptr);
  EXPECT_EQ(ScreenCopy(), before);
  EXPECT_EQ(GetColor(), DrawColor);
}

TEST_F(MapDrawingTest, EraseRemovesTheMissingIconMark) {
  Map.scale = 3.0;
  PlaceHandCell(4, 4, "GONE");
  DrawMap(At(0, 140), Icons, nullptr);
  const std::vector<std::uint8_t> gridOnly = ScreenCopy();
  DrawMap(At(0, 140), Icons, Map.root);
  EXPECT_NE(ScreenCopy(), gridOnly);
  EraseCellIcon(At(0, 140), Icons, 4, 4, Map);
  EXPECT_EQ(Map.root, nullptr);
  EXPECT_EQ(ScreenCopy(), gridOnly);
}

std::vector<std::uint8_t> screenAtFailure;
void KeepScreenAtFailure(std::uint32_t) { screenAtFailure = ScreenCopy(); }

// When the new cell cannot be stored the map does not claim a change and the screen shows
// no icon that the map lacks.
TEST_F(MapDrawingTest, PlaceIconOutOfMemoryChangesNothing) {
  AddHandIcon("HILL", {"M-5,-3", "D5,6", "D5,-6"});
  Map.scale = 3.0;
  DrawMap(At(0, 140), Icons, Map.root);
  const std::vector<std::uint8_t> before = ScreenCopy();
  SetHeapErrorHook(KeepScreenAtFailure);
  SetHeapBudget(HeapBudget() - MemAvail());  // nothing more can be had
  PlaceIcon(At(0, 140), Icons, 3, 2, Map, *Icons);
  SetHeapBudget(kDefaultHeapBudget);
  EXPECT_NE(screenAtFailure, before);  // the icon was drawn before the insert failed
  EXPECT_FALSE(Map.changed);
  EXPECT_EQ(Map.root, nullptr);
  EXPECT_EQ(ScreenCopy(), before);
  EXPECT_EQ(GetColor(), DrawColor);
}

class ScreenIconsTest : public EmptyMapTest<UiTest> {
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

TEST_F(ScreenIconsTest, PenStrokesOnTheScreen) {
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
    DrawCellIcon(At(0, 210), Icons, MapCell{MakeCellKey(1, 1), "ICON"});
    EXPECT_EQ(ShowPixels(WorkPixels()), ShowPixels(c.pixels));
  }
}

TEST_F(ScreenIconsTest, MissingIconIsACircleOfFiveMapUnits) {
  struct Case {
    double scale, aspect;
  };
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 0.775}}) {
    Map.scale = c.scale;
    AspectRatio = c.aspect;
    WorkAreaView();
    ClearViewPort();
    DrawCellIcon(At(0, 210), Icons, MapCell{MakeCellKey(3, 4), "NOSUCH"});
    const double px = MapToScreenX(At(0, 210), CellCentreX(3)),
                 py = MapToScreenY(At(0, 210), CellCentreY(3, 4));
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

TEST_F(ScreenIconsTest, CulledCellDrawsNothingAndKeepsTheViewport) {
  AddHandIcon("BIG", {"D-20,0", "D-20,0"});
  FullScreenView();
  DrawCellIcon(At(55, 210), Icons, MapCell{MakeCellKey(1, 1), "BIG"});  // 45 units left: culled
  ViewPortType view;
  GetViewSettings(view);
  EXPECT_EQ(view.x1, 0);
  EXPECT_TRUE(WorkPixels().empty());
  DrawCellIcon(At(45, 210), Icons,
               MapCell{MakeCellKey(1, 1), "BIG"});  // 35 left: drawn, clipped away
  GetViewSettings(view);
  EXPECT_EQ(view.x1, 1);
  EXPECT_EQ(view.y1, 26);
}

TEST_F(ScreenIconsTest, DrawingInTheBackgroundColourRemovesTheIcon) {
  AddHandIcon("TREE", {"D5,5", "D-3,7", "M-4,-4", "L8,-9", "D0,-10"});
  const MapCell cell{MakeCellKey(4, 3), "TREE"};
  DrawCellIcon(At(0, 210), Icons, cell);
  EXPECT_FALSE(WorkPixels().empty());
  SetColor(BackColor);
  DrawCellIcon(At(0, 210), Icons, cell);
  EXPECT_TRUE(WorkPixels().empty());
}

// A command word that is no command: the message, a key wait, the rest of that icon
// skipped, and every other icon still drawn.
TEST_F(ScreenIconsTest, CorruptCommandWordIsReportedAndDrawingGoesOn) {
  AddHandIcon("BAD", {"D5,0", "#8085", "D0,5"});
  AddHandIcon("GOOD", {"D0,-5"});
  PlaceHandCell(1, 1, "BAD");
  PlaceHandCell(3, 1, "GOOD");
  Keys({'x'});
  DrawAllIcons(At(0, 210), Icons, Map.root);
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

// However many corrupt icons a drawing of the whole map meets, it asks for one key, and it
// says so to the screen that keeps its status on the message lines.
TEST_F(ScreenIconsTest, ManyCorruptIconsAreReportedOnceForTheWholeMap) {
  AddHandIcon("BAD", {"D5,0", "#8085", "D0,5"});
  AddHandIcon("GOOD", {"D0,-5"});
  for (int column = 1; column <= 6; ++column) PlaceHandCell(column, 1, "BAD");
  PlaceHandCell(7, 1, "GOOD");
  Keys({'x', 'y'});
  EXPECT_EQ(DrawAllIcons(At(0, 210), Icons, Map.root), MessageLines::Overwritten);
  EXPECT_EQ(CountDrawn("Error while drawing..."), 1);
  ASSERT_FALSE(KeyQueueEmpty());
  EXPECT_EQ(ReadKey(), 'y');
  Keys({'z'});
  EXPECT_EQ(DrawMap(At(0, 210), Icons, Map.root), MessageLines::Overwritten);
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_EQ(CountDrawn("Error while drawing..."), 2);
  ClearMap(Map.root);
  PlaceHandCell(7, 1, "GOOD");
  EXPECT_EQ(DrawMap(At(0, 210), Icons, Map.root), MessageLines::Kept);
  EXPECT_EQ(CountDrawn("Error while drawing..."), 2);
}

TEST_F(ScreenIconsTest, CorruptWordWhileErasingStillShowsTheMessage) {
  AddHandIcon("BAD", {"D5,0", "#FFFF"});
  SetColor(BackColor);
  Keys({kEnter});
  DrawCellIcon(At(0, 210), Icons, MapCell{MakeCellKey(1, 1), "BAD"});
  const std::vector<DrawnText> texts = JoinFixedText(backend.texts);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].colour, DrawColor);
  EXPECT_EQ(GetColor(), BackColor);  // the erase goes on in the caller's colour
}

// Keys outside the map, as a hand-made file can hold them, are drawn where the centre
// formula puts them or culled.
TEST_F(ScreenIconsTest, CellsOutsideTheMapAreDrawnByTheirFormula) {
  AddHandIcon("BAR", {"D10,0"});
  PlaceHandCell(0, 1, "BAR");      // centre (-5, 0): pixel (-5, 210)
  PlaceHandCell(1, 0, "BAR");      // centre (10, -10): pixel (10, 220)
  PlaceHandCell(200, 200, "BAR");  // far outside the view: culled
  PlaceHandCell(0, 0, "BAR");      // centre (-5, -20): pixel (-5, 230)
  DrawAllIcons(At(0, 210), Icons, Map.root);
  EXPECT_EQ(
      ShowPixels(WorkPixels()),
      ShowPixels(Join(Join(Span(0, 210, 5, 210), Span(10, 220, 20, 220)), Span(0, 230, 5, 230))));
}

// Pre-order over a chain of 10,000 cells: no recursion, every cell visited.
TEST_F(ScreenIconsTest, LongChainIsWalkedWithoutRecursion) {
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
  DrawAllIcons(At(0, 2010), Icons, Map.root);
  EXPECT_EQ(WorkPixels().size(), 10000u);  // one distinct pixel per cell
}

// The whole-map walk decodes each icon once, looks the pixels of map points up in tables
// and leaves out a stroke that repeats the line before it; what it draws is what drawing
// every cell on its own draws, at any scale, aspect, origin and line style.
TEST_F(ScreenIconsTest, WholeMapWalkDrawsWhatEachCellDraws) {
  ASSERT_NO_FATAL_FAILURE(LoadTerrainIcons());
  AddFarPenIcon();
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
  // At the smaller scales the icons come as stamps; the last four views cut stamped icons
  // at the left, top, right and bottom edges of the work area.
  const View views[] = {{0.219, 1.0, 0, 2010, SolidLn},     {1.75, 0.775, -12.3, 250.7, SolidLn},
                        {3.0, 1.0, 20.5, 180.25, DottedLn}, {0.6, 0.4167, 0, 290, SolidLn},
                        {15, 1.0, 100.1, 150.9, SolidLn},   {7.3, 0.75, 40, 200, DottedLn},
                        {0.9, 0.775, 40.3, 120.6, SolidLn}, {1.1, 1.0, -290.2, 250.4, SolidLn},
                        {1.05, 1.0, 10.5, 420.3, SolidLn},  {0.35, 0.4167, -2.7, 311.1, DottedLn}};
  for (const View& v : views) {
    Map.scale = v.scale;
    AspectRatio = v.aspect;
    SetLineStyle(v.lineStyle, 0, NormWidth);
    WorkAreaView();
    ClearViewPort();
    ForEachCellPreOrder(Map.root, [&](const MapCell& cell) {
      DrawCellIcon(At(v.originX, v.originY), Icons, cell);
    });
    const std::vector<std::uint8_t> eachCell = ScreenCopy();
    WorkAreaView();
    ClearViewPort();
    DrawAllIcons(At(v.originX, v.originY), Icons, Map.root);
    EXPECT_TRUE(ScreenCopy() == eachCell) << "scale " << v.scale << " aspect " << v.aspect;
    EXPECT_GT(WorkPixels().size(), 200u);
  }
  SetLineStyle(SolidLn, 0, NormWidth);
}

// The icons of layers 2 to 9 on one cell come as one stamp of the cell's stack; what they
// draw is what drawing every cell of every layer on its own draws, for stacks of one to
// eight icons (small, too large for a stamp, missing from the library) at every phase of
// the cells' centres on the pixels, at several scales, aspects, origins and line styles.
TEST_F(ScreenIconsTest, StackedLayersDrawWhatEachCellOfEachLayerDraws) {
  ASSERT_NO_FATAL_FAILURE(LoadTerrainIcons());
  AddFarPenIcon();
  std::vector<std::string> big(12, "M-20,0");  // too wide for a stamp at scale 0.219
  big.insert(big.end(), 24, "D20,0");
  AddHandIcon("BIG", big);
  std::vector<std::string> names;
  for (const IconDef* icon = Icons; icon != nullptr; icon = icon->Next)
    names.push_back(icon->Name.str());
  names.push_back("NOSUCH");
  int n = 0;
  for (int column = 0; column <= 21; ++column)
    for (int row = 0; row <= 13; ++row, ++n) {
      PlaceHandCell(column, row, names[static_cast<std::size_t>(n) % names.size()]);
      // Cell n holds layers 2 to 1 + n % 9, with gaps in the later cells.
      for (int layer = kFirstExtraLayer; layer <= 1 + n % 9; ++layer) {
        if (n > 200 && (n + layer) % 3 == 0) continue;
        const std::size_t pick = static_cast<std::size_t>(n * 7 + layer * (n % 4)) % names.size();
        ASSERT_TRUE(InsertCell(MapCell{MakeCellKey(column, row), names[pick]},
                               Map.extras.layers[layer].root));
      }
    }
  struct View {
    double scale, aspect, originX, originY;
    int lineStyle;
  };
  const View views[] = {{0.219, 1.0, 0, 2010, SolidLn},        {0.219, 0.775, -3.1, 290.4, SolidLn},
                        {0.6, 0.4167, 0, 290, SolidLn},        {0.9, 0.775, 40.3, 120.6, SolidLn},
                        {1.1, 1.0, -290.2, 250.4, SolidLn},    {1.05, 1.0, 10.5, 420.3, SolidLn},
                        {0.35, 0.4167, -2.7, 311.1, DottedLn}, {3.0, 1.0, 20.5, 180.25, SolidLn}};
  for (const View& v : views) {
    Map.scale = v.scale;
    AspectRatio = v.aspect;
    SetLineStyle(v.lineStyle, 0, NormWidth);
    const MapView view = At(v.originX, v.originY);
    DrawGrid(view);
    for (int layer = 1; layer <= kLastLayer; ++layer)
      ForEachCellPreOrder(LayerRoot(Map, layer),
                          [&](const MapCell& cell) { DrawCellIcon(view, Icons, cell); });
    const std::vector<std::uint8_t> eachCell = ScreenCopy();
    DrawMapWithExtras(view, Icons, Map);
    EXPECT_TRUE(ScreenCopy() == eachCell) << "scale " << v.scale << " aspect " << v.aspect;
    EXPECT_GT(WorkPixels().size(), 200u);
  }
  SetLineStyle(SolidLn, 0, NormWidth);
  ClearExtras(Map.extras);
}

// A redraw sets again what the last one set for layers 2 to 9 while nothing it was drawn from
// has changed. Each change below alters the picture, and the next redraw (and the one after
// it) must show it as the cells drawn one by one do.
TEST_F(ScreenIconsTest, RedrawShowsEveryChangeOfTheLayersLibraryAndView) {
  AddHandIcon("CROSS", {"M-10,0", "D20,0", "M-10,-10", "D0,20"});
  AddHandIcon("RING", {"M-8,-8", "D16,0", "D0,16", "D-16,0", "D0,-16"});
  AddHandIcon("BAR", {"M-12,5", "D20,0"});
  AddHandIcon("ROOF", {"M-12,0", "D12,-12", "D12,12"});
  for (int column = 0; column <= 9; ++column)
    for (int row = 0; row <= 9; ++row) {
      PlaceHandCell(column, row, "RING");
      if (column == 5 && row == 5) continue;  // left for the edit
      for (int layer = kFirstExtraLayer; layer <= kLastLayer; layer += 3)
        ASSERT_TRUE(InsertCell(
            MapCell{MakeCellKey(column, row), (column + row + layer) % 2 ? "CROSS" : "RING"},
            Map.extras.layers[layer].root));
    }
  Map.scale = 0.6;
  MapView view = At(0, 290);
  const auto eachCell = [&view] {
    DrawGrid(view);
    for (int layer = 1; layer <= kLastLayer; ++layer)
      ForEachCellPreOrder(LayerRoot(Map, layer),
                          [&](const MapCell& cell) { DrawCellIcon(view, Icons, cell); });
    return ScreenCopy();
  };
  const auto redraw = [&view] {
    DrawMapWithExtras(view, Icons, Map);
    return ScreenCopy();
  };
  const std::vector<std::uint8_t> first = eachCell();
  EXPECT_TRUE(redraw() == first);
  EXPECT_TRUE(redraw() == first);
  std::vector<std::uint8_t> before = first;
  const auto expectShown = [&](const char* change) {
    const std::vector<std::uint8_t> expected = eachCell();
    EXPECT_FALSE(expected == before) << change << " shows nothing: the case tests nothing";
    EXPECT_TRUE(redraw() == expected) << change;
    EXPECT_TRUE(redraw() == expected) << change << ", drawn again";
    before = expected;
  };

  UndoLog history;
  BeginUndoStep(history);
  ASSERT_TRUE(PlaceCellRecorded(Map, history, MapCell{MakeCellKey(5, 5), "BAR"}, kFirstExtraLayer));
  ASSERT_EQ(EndMapStep(history, Map), StepRecorded::Recorded);
  expectShown("a cell placed on layer 2");
  ASSERT_EQ(UndoMapStep(Map, history, [](const MapCell&, bool) {}).outcome, UndoOutcome::Done);
  expectShown("the placing undone");
  EXPECT_TRUE(before == first);
  // A tree may hold a key twice: more icons on one cell than there are layers.
  for (const char* name : {"BAR", "RING", "CROSS", "BAR", "RING", "CROSS", "BAR", "RING", "BAR"})
    ASSERT_TRUE(InsertCell(MapCell{MakeCellKey(5, 5), name}, Map.extras.layers[3].root));
  ASSERT_TRUE(InsertCell(MapCell{MakeCellKey(5, 5), "ROOF"}, Map.extras.layers[3].root));
  expectShown("ten icons on one cell of layer 3");

  // An icon's command changed in place, as the icon editor changes it.
  std::uint16_t code = 0;
  std::string message;
  ASSERT_TRUE(ParseCommand("M-14,0", code, message)) << message;
  FindIcon(Icons, "CROSS")->Commands->Code = code;
  expectShown("a command of an icon of the layers changed");
  IconDef* cross = FindIcon(Icons, "CROSS");
  DeleteIcon(Icons, cross);
  expectShown("an icon of the layers deleted");
  AddHandIcon("CROSS", {"M0,-12", "D0,20"});
  expectShown("the missing icon added again");

  view = At(20.5, 290);
  expectShown("the origin moved across");
  view = At(20.5, 300);
  expectShown("the origin moved down");
  Map.scale = 0.9;
  view = At(20.5, 300);
  expectShown("the scale changed");
  AspectRatio = 0.775;
  view = At(20.5, 300);
  expectShown("the aspect changed");
  ClearExtras(Map.extras);
}

}  // namespace
