#include "map_editor/map_drawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/memory.h"
#include "map/hex_grid.h"
#include "platform/graphics.h"
#include "support/hand_icons.h"
#include "support/recording_backend.h"
#include "ui/screen_globals.h"

namespace {

class MapDrawingTest : public EmptyMapTest<UiTest> {};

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
    FitMapToScreen(originX, originY, nullptr);
    EXPECT_DOUBLE_EQ(Map.scale, c.scale);
    EXPECT_EQ(originX, 0);
    EXPECT_EQ(originY, 210);
  }
}

TEST_F(MapDrawingTest, FittedMapTouchesTheWorkAreaEdges) {
  Map.width = 10;
  Map.length = 10;
  double originX = 0, originY = 0;
  FitMapToScreen(originX, originY, nullptr);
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
  DrawMap(0, 140, nullptr);
  const std::vector<std::uint8_t> gridOnly = ScreenCopy();
  // Scribble over the work area: DrawMap repaints all of it.
  WorkAreaView();
  SetFillStyle(SolidFill, DrawColor);
  Bar(0, 0, WorkWidth, WorkHeight);
  DrawMap(0, 140, Map.root);
  const int cx = MapToScreenX(0, CellCentreX(2)), cy = MapToScreenY(140, CellCentreY(2, 2));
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
  DrawMap(originX, originY, Map.root);
  const std::vector<std::uint8_t> before = ScreenCopy();
  ASSERT_TRUE(PlaceIcon(originX, originY, 3, 2, Map, *Icons));
  EXPECT_TRUE(Map.changed);
  EXPECT_EQ(FindCellIcon(MakeCellKey(3, 2), Map.root), IconName("HILL"));
  EXPECT_NE(ScreenCopy(), before);
  Map.changed = false;
  EraseCellIcon(originX, originY, 3, 2, Map);
  EXPECT_TRUE(Map.changed);
  EXPECT_EQ(Map.root, nullptr);
  EXPECT_EQ(ScreenCopy(), before);
  EXPECT_EQ(GetColor(), DrawColor);
}

TEST_F(MapDrawingTest, EraseRemovesTheMissingIconMark) {
  Map.scale = 3.0;
  PlaceHandCell(4, 4, "GONE");
  DrawMap(0, 140, nullptr);
  const std::vector<std::uint8_t> gridOnly = ScreenCopy();
  DrawMap(0, 140, Map.root);
  EXPECT_NE(ScreenCopy(), gridOnly);
  EraseCellIcon(0, 140, 4, 4, Map);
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
  DrawMap(0, 140, Map.root);
  const std::vector<std::uint8_t> before = ScreenCopy();
  SetHeapErrorHook(KeepScreenAtFailure);
  SetHeapBudget(HeapBudget() - MemAvail());  // nothing more can be had
  EXPECT_FALSE(PlaceIcon(0, 140, 3, 2, Map, *Icons));
  SetHeapBudget(kDefaultHeapBudget);
  EXPECT_NE(screenAtFailure, before);  // the icon was drawn before the insert failed
  EXPECT_FALSE(Map.changed);
  EXPECT_EQ(Map.root, nullptr);
  EXPECT_EQ(ScreenCopy(), before);
  EXPECT_EQ(GetColor(), DrawColor);
}

}  // namespace
