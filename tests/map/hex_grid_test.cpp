#include "map/hex_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "map/map_view.h"

namespace {

// The work area of a VGA screen, where most of these views lie: largest x 637, largest y 440.
constexpr int kWorkRight = 637, kWorkBottom = 440;

MapView AreaView(double scale, double aspect, double originX, double originY, int width = 50,
                 int length = 100) {
  return MapView{originX, originY, scale, aspect, width, length, kWorkRight, kWorkBottom};
}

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

TEST(HexGrid, CellCentres) {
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

TEST(HexGrid, CornersOfTheFirstCellInDrawingOrder) {
  const int expected[6][2] = {{15, 20}, {20, 10}, {15, 0}, {5, 0}, {0, 10}, {5, 20}};
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(CellCentreX(1) + kCellCorners[n][0], expected[n][0]) << n;
    EXPECT_EQ(CellCentreY(1, 1) + kCellCorners[n][1], expected[n][1]) << n;
  }
}

TEST(HexGrid, MapToScreen) {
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
    const MapView view = AreaView(c.scale, c.aspect, c.originX, c.originY);
    EXPECT_EQ(MapToScreenX(view, c.x), c.px) << c.x;
    EXPECT_EQ(MapToScreenY(view, c.y), c.py) << c.y;
    // The tables of the drawing loops give the same pixels.
    PixelMapping mapping(view);
    mapping.Tabulate(kGridMargin);
    if (c.x == static_cast<int>(c.x)) {
      EXPECT_EQ(mapping.TableX(static_cast<int>(c.x)), c.px) << c.x;
    }
    if (c.y == static_cast<int>(c.y)) {
      EXPECT_EQ(mapping.TableY(static_cast<int>(c.y)), c.py) << c.y;
    }
  }
}

TEST(HexGrid, WholeMapDrawsEveryCellEdgeExactlyOnce) {
  struct Case {
    int width, length, segments;
  };
  const Case cases[] = {{5, 5, 179}, {10, 10, 659}, {1, 1, 11}, {3, 1, 31}, {1, 4, 35}};
  for (const Case& c : cases) {
    // The view that fits the whole map into the work area.
    const double mapW = MapUnitsWide(c.width), mapH = MapUnitsHigh(c.length);
    const double scale = std::min(kWorkRight / mapW, kWorkBottom / mapH);
    const MapView view = AreaView(scale, 1, 0, mapH, c.width, c.length);
    std::vector<Segment> visible, whole;
    ForEachGridSegment(view, [&](const GridSegment& s) { visible.push_back(Normal(s)); });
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
TEST(HexGrid, VisibleBlocksCoverTheDrawingArea) {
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
    const MapView view = AreaView(v.scale, v.aspect, v.originX, v.originY);
    std::set<Segment> visited;
    ForEachGridSegment(view, [&](const GridSegment& s) { visited.insert(Normal(s)); });
    int needed = 0;
    std::string missing;
    ForEachMapSegment(50, 100, [&](const GridSegment& s) {
      const int x1 = MapToScreenX(view, s.x1), x2 = MapToScreenX(view, s.x2);
      const int y1 = MapToScreenY(view, s.y1), y2 = MapToScreenY(view, s.y2);
      const bool reaches = std::max(x1, x2) >= 0 && std::min(x1, x2) <= kWorkRight &&
                           std::max(y1, y2) >= 0 && std::min(y1, y2) <= kWorkBottom;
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

TEST(HexGrid, OriginFarRightOfTheMapVisitsNoBlock) {
  int visited = 0;
  ForEachGridSegment(AreaView(1, 1, 5000, 210, 10, 10), [&](const GridSegment&) { ++visited; });
  EXPECT_EQ(visited, 0);
  // An origin absurdly far away changes nothing either.
  ForEachGridSegment(AreaView(1, 1, 1e300, -1e300, 10, 10), [&](const GridSegment&) { ++visited; });
  EXPECT_EQ(visited, 0);
}

// The cell under a map point. Cell (1, 1) has its centre at (10, 10), (2, 1) at (25, 20),
// (1, 2) at (10, 30); corners lie at (+-10, 0) and (+-5, +-10) from a centre.
TEST(HexGrid, CellAtPointIsTheHexagonHoldingThePoint) {
  // clang-format off
  struct { const char* what; double x, y; bool found; int column, row; } cases[] = {
    {"a centre",                         10,   10,   true,  1, 1},
    {"an even column's centre",          25,   20,   true,  2, 1},
    {"just below a flat edge",           10,   19.9, true,  1, 1},
    {"just above it",                    10,   20.1, true,  1, 2},
    {"on it: the lower of the two",      10,   20,   true,  1, 1},
    {"a slanted edge's middle: the left", 17.5, 15,  true,  1, 1},
    {"just right of it",                 17.6, 15,   true,  2, 1},
    {"below the lower edge of row 1",    10,   -0.1, false, 0, 0},
    {"left of column 1",                 -0.1, 10,   false, 0, 0},
    {"an even column below row 1",       25,    9.9, false, 0, 0},
    {"the last column of a 10-wide map", 295,  20,   true,  20, 1},
    {"beyond it",                        305.1, 10,  false, 0, 0},
    {"the top row",                      10,  190,   true,  1, 10},
    {"above it",                         10,  200.1, false, 0, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    int column = 0, row = 0;
    EXPECT_EQ(CellAtPoint(c.x, c.y, 10, 10, column, row), c.found) << c.what;
    if (!c.found) continue;
    EXPECT_EQ(column, c.column) << c.what;
    EXPECT_EQ(row, c.row) << c.what;
  }
}

// Over a raster of points, CellAtPoint finds a cell exactly where some cell of the map holds
// the point (searched among all of them, each hexagon as its three pairs of parallel edges),
// and names one that does.
TEST(HexGrid, CellAtPointAgreesWithASearchOfEveryCell) {
  const auto holds = [](int column, int row, double x, double y) {
    const double dx = x - CellCentreX(column), dy = y - CellCentreY(column, row);
    return std::abs(dy) <= 10 && std::abs(2 * dx + dy) <= 20 && std::abs(2 * dx - dy) <= 20;
  };
  for (double y = -5.37; y < 215; y += 1.1)
    for (double x = -5.37; x < 315; x += 1.1) {
      bool anyHolds = false;
      for (int column = 1; column <= 20 && !anyHolds; ++column)
        for (int row = 1; row <= 10 && !anyHolds; ++row) anyHolds = holds(column, row, x, y);
      int column = 0, row = 0;
      ASSERT_EQ(CellAtPoint(x, y, 10, 10, column, row), anyHolds) << x << "," << y;
      if (anyHolds) {
        ASSERT_TRUE(holds(column, row, x, y)) << x << "," << y;
      }
    }
}

}  // namespace
