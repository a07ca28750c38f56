#include "map/hex_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "map_editor/map_drawing.h"
#include "platform/graphics.h"
#include "support/hand_icons.h"
#include "support/recording_backend.h"
#include "ui/screen_globals.h"

namespace {

class HexGridTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    NewMap(Map);
    Map.scale = 1.0;
  }
  void TearDown() override {
    NewMap(Map);
    UiTest::TearDown();
  }
};

using Segment = std::tuple<int, int, int, int>;

// A segment with its end points in a fixed order, so that a segment drawn both ways counts
// as one.
Segment Normal(const GridSegment& s) {
  if (std::tie(s.x1, s.y1) <= std::tie(s.x2, s.y2)) return {s.x1, s.y1, s.x2, s.y2};
  return {s.x2, s.y2, s.x1, s.y1};
}

// Every edge of every cell of the map, from the centres and corners alone.
std::set<Segment> AllCellEdges(int width, int length) {
  std::set<Segment> edges;
  for (int column = 1; column <= 2 * width; ++column)
    for (int row = 1; row <= length; ++row) {
      const int cx = CellCentreX(column), cy = CellCentreY(column, row);
      for (int n = 0; n < 6; ++n) {
        const int* a = kCellCorners[n];
        const int* b = kCellCorners[(n + 1) % 6];
        edges.insert(Normal({cx + a[0], cy + a[1], cx + b[0], cy + b[1]}));
      }
    }
  return edges;
}

TEST_F(HexGridTest, CellCentres) {
  struct Case {
    int column, row, cx, cy;
  };
  const Case cases[] = {
      {1, 1, 10, 10},
      {2, 1, 25, 20},
      {3, 1, 40, 10},
      {2, 5, 25, 100},
      {4, 2, 55, 40},
      // Keys outside the map (a hand-made file): where the formula puts them.
      {0, 1, -5, 0},
      {1, 0, 10, -10},
      {255, 255, 3820, 5090},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellCentreX(c.column), c.cx) << c.column << "," << c.row;
    EXPECT_EQ(CellCentreY(c.column, c.row), c.cy) << c.column << "," << c.row;
  }
}

TEST_F(HexGridTest, CornersOfTheFirstCellInDrawingOrder) {
  const int expected[6][2] = {{15, 20}, {20, 10}, {15, 0}, {5, 0}, {0, 10}, {5, 20}};
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(CellCentreX(1) + kCellCorners[n][0], expected[n][0]) << n;
    EXPECT_EQ(CellCentreY(1, 1) + kCellCorners[n][1], expected[n][1]) << n;
  }
}

TEST_F(HexGridTest, MapToScreen) {
  struct Case {
    double scale, aspect, originX, originY, x, y;
    int px, py;
  };
  const Case cases[] = {
      {1, 1, 0, 210, 0, 210, 0, 0},     // the origin is the top-left pixel
      {1, 1, 0, 210, 10, 10, 10, 200},  // y is flipped: row 1 at the bottom
      {1, 1, 0, 0, 2.5, -2.5, 2, 2},    // halves go to the even neighbour
      {1, 1, 0, 0, 3.5, -3.5, 4, 4},       {1, 1, 0, 0, -2.5, 2.5, -2, -2},
      {2, 0.775, 10, 100, 20, 90, 20, 16},  // 10 x 0.775 x 2 = 15.5 goes to 16
      {0.5, 1, 0, 0, 5, -5, 2, 2},          // 2.5 again, through the scale
  };
  for (const Case& c : cases) {
    Map.scale = c.scale;
    AspectRatio = c.aspect;
    EXPECT_EQ(MapToScreenX(c.originX, c.x), c.px) << c.x;
    EXPECT_EQ(MapToScreenY(c.originY, c.y), c.py) << c.y;
  }
}

TEST_F(HexGridTest, CentreViewOnPutsTheCellOnTheWorkCentre) {
  const double scales[] = {1.0, 1.75, 3.0, 0.4};
  const double aspects[] = {1.0, 0.775, 0.4167};
  for (double scale : scales)
    for (double aspect : aspects) {
      Map.scale = scale;
      AspectRatio = aspect;
      double originX = 0, originY = 0;
      CentreViewOn(7, 4, originX, originY);
      EXPECT_EQ(MapToScreenX(originX, CellCentreX(7)), WorkCenterX) << scale << " " << aspect;
      EXPECT_EQ(MapToScreenY(originY, CellCentreY(7, 4)), WorkCenterY) << scale << " " << aspect;
    }
}

TEST_F(HexGridTest, WholeMapDrawsEveryCellEdgeExactlyOnce) {
  struct Case {
    int width, length, segments;
  };
  const Case cases[] = {{5, 5, 179}, {10, 10, 659}, {1, 1, 11}, {3, 1, 31}, {1, 4, 35}};
  for (const Case& c : cases) {
    Map.width = static_cast<std::int16_t>(c.width);
    Map.length = static_cast<std::int16_t>(c.length);
    double originX = 0, originY = 0;
    FitMapToScreen(originX, originY, nullptr);
    std::vector<Segment> visible, whole;
    ForEachGridSegment(originX, originY, WorkWidth, WorkHeight,
                       [&](const GridSegment& s) { visible.push_back(Normal(s)); });
    ForEachMapSegment(c.width, c.length, [&](const GridSegment& s) { whole.push_back(Normal(s)); });
    EXPECT_EQ(static_cast<int>(visible.size()), c.segments) << c.width << "x" << c.length;
    EXPECT_EQ(visible, whole) << c.width << "x" << c.length;
    const std::set<Segment> distinct(whole.begin(), whole.end());
    EXPECT_EQ(distinct.size(), whole.size()) << "a segment drawn twice";
    EXPECT_EQ(distinct, AllCellEdges(c.width, c.length)) << c.width << "x" << c.length;
  }
}

// Every segment that reaches into the drawing area is among those visited, wherever the
// view lies on a large map, and far fewer than the whole map are visited.
TEST_F(HexGridTest, VisibleBlocksCoverTheDrawingArea) {
  Map.width = 50;
  Map.length = 100;
  struct View {
    double scale, aspect, originX, originY;
  };
  std::vector<View> views = {{3.0, 1.0, 300, 1200},
                             {1.75, 0.775, -40, 300},
                             {8, 0.4167, 1400, 2020},
                             {15, 1.0, 733.3, 1001.7},
                             {1.0, 1.0, 1000, 100}};
  // And views at random, where an edge now and then lands within half a pixel of the area's
  // border.
  std::mt19937 random(8);
  std::uniform_real_distribution<double> scale(0.3, 15), originX(-50, 1500), originY(0, 2100);
  const double aspects[] = {1.0, 0.775, 0.4167, 0.75, 0.8333, 0.6481};
  for (int n = 0; n < 300; ++n)
    views.push_back({scale(random), aspects[n % 6], originX(random), originY(random)});
  int totalNeeded = 0;
  for (const View& v : views) {
    Map.scale = v.scale;
    AspectRatio = v.aspect;
    std::set<Segment> visited;
    ForEachGridSegment(v.originX, v.originY, WorkWidth, WorkHeight,
                       [&](const GridSegment& s) { visited.insert(Normal(s)); });
    int needed = 0;
    std::string missing;
    ForEachMapSegment(50, 100, [&](const GridSegment& s) {
      const int x1 = MapToScreenX(v.originX, s.x1), x2 = MapToScreenX(v.originX, s.x2);
      const int y1 = MapToScreenY(v.originY, s.y1), y2 = MapToScreenY(v.originY, s.y2);
      const bool reaches = std::max(x1, x2) >= 0 && std::min(x1, x2) <= WorkWidth &&
                           std::max(y1, y2) >= 0 && std::min(y1, y2) <= WorkHeight;
      if (!reaches) return;
      ++needed;
      if (!visited.count(Normal(s)) && missing.empty())
        missing = std::to_string(s.x1) + "," + std::to_string(s.y1) + "-" + std::to_string(s.x2) +
                  "," + std::to_string(s.y2);
    });
    EXPECT_EQ(missing, "") << "scale " << v.scale << " aspect " << v.aspect << " origin "
                           << v.originX << "," << v.originY;
    totalNeeded += needed;
    EXPECT_LT(visited.size(), 11u + 10 * 49 + 8 * 99 + 6 * 49 * 99);
  }
  EXPECT_GT(totalNeeded, 10000);
}

TEST_F(HexGridTest, OriginFarRightOfTheMapLeavesOnlyTheClearedArea) {
  SetFillStyle(SolidFill, DrawColor);
  WorkAreaView();
  Bar(0, 0, WorkWidth, WorkHeight);
  int visited = 0;
  ForEachGridSegment(5000, 210, WorkWidth, WorkHeight, [&](const GridSegment&) { ++visited; });
  EXPECT_EQ(visited, 0);
  DrawGrid(5000, 210);
  for (int y = 26; y <= ScreenMaxY - 13; ++y)
    for (int x = 1; x <= ScreenMaxX - 1; ++x)
      ASSERT_EQ(ScreenPixel(x, y), BackColor) << x << "," << y;
  // An origin absurdly far away changes nothing either.
  ForEachGridSegment(1e300, -1e300, WorkWidth, WorkHeight, [&](const GridSegment&) { ++visited; });
  EXPECT_EQ(visited, 0);
}

// DrawGrid looks the pixels of map points up in tables made once per redraw; the picture is
// that of every visible segment mapped on its own.
TEST_F(HexGridTest, GridOnTheScreenIsEverySegmentMapped) {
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
    DrawGrid(v.originX, v.originY);
    const std::vector<std::uint8_t> grid = ScreenCopy();
    WorkAreaView();
    ClearViewPort();
    ForEachGridSegment(v.originX, v.originY, WorkWidth, WorkHeight, [&](const GridSegment& s) {
      Line(MapToScreenX(v.originX, s.x1), MapToScreenY(v.originY, s.y1),
           MapToScreenX(v.originX, s.x2), MapToScreenY(v.originY, s.y2));
    });
    EXPECT_TRUE(ScreenCopy() == grid) << "scale " << v.scale;
  }
}

TEST_F(HexGridTest, CellOutlineOnTheScreen) {
  // Cell (1, 1) at scale 1 with origin (0, 20): its corners fall on whole pixels.
  WorkAreaView();
  ClearViewPort();
  SetColor(DrawColor);
  DrawCellOutline(0, 20, 1, 1);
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

}  // namespace
