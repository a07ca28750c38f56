#pragma once
// Where the cells of the map lie in map units, and the hexagon grid.
//
// Cell (column, row), both from 1, is a flat-topped hexagon 20 x 20 units; columns are 15
// units apart, rows 20, and every even column is raised by half a row. How map units
// become pixels is the view's (map/map_view.h).
//
// The grid is drawn in blocks of two hexagons; each block draws only the edges that no
// block to its left or below draws, so every segment of the grid is drawn exactly once.

#include <algorithm>

#include "base/numbers.h"
#include "map/map_view.h"

// clang-format off
// Six corners of a cell as offsets from its centre, in drawing order.
inline constexpr int kCellCorners[6][2] = {{5, 10}, {10, 0}, {5, -10}, {-5, -10}, {-10, 0}, {-5, 10}};
// clang-format on

int CellCentreX(int column);           // 15 x column - 5
int CellCentreY(int column, int row);  // 20 x row - 10, plus 10 in even columns

// The cell of a map of 2 x Width columns and Length rows whose hexagon holds the map point
// (X, Y); false when it lies outside every cell of the map. A point on the edge of two
// hexagons goes to the one whose centre is nearer, the left or lower one on a tie.
bool CellAtPoint(double x, double y, int width, int length, int& column, int& row);

// The rectangle a map of Width x Length covers, from (0, 0): 30 x width + 5 across (the last
// column reaches that far) and 20 x length + 10 up (the raised even columns of the top row).
inline double MapUnitsWide(int width) { return 30.0 * width + 5; }
inline double MapUnitsHigh(int length) { return 20.0 * length + 10; }

// One grid segment in map units.
struct GridSegment {
  int x1, y1, x2, y2;
};

// Calls Visit(const GridSegment&) for every segment of the blocks of the map near the
// view's target, in block order (rows of blocks from the bottom, each from the left).
template <typename Visit>
void ForEachGridSegment(const MapView& view, Visit&& visit);

// Every segment of the whole map once, with no regard to a view (for vector output).
template <typename Visit>
void ForEachMapSegment(int width, int length, Visit&& visit);

// How far beyond a drawing area the grid's segments reach, in map units: the visible
// blocks lie at most two blocks beyond it on every side (the margin of the pixel tables).
inline constexpr double kGridMargin = 100;

// The four kinds of grid block, as offsets from the block's corner (30 j, 20 i). A block
// draws only the edges that no block to its left or below draws.
namespace grid_blocks {
// clang-format off
inline constexpr GridSegment kFirst[] = {  // j = 0, i = 0: two whole hexagons
  {15, 20, 20, 10}, {20, 10, 15, 0}, {15, 0, 5, 0}, {5, 0, 0, 10}, {0, 10, 5, 20}, {5, 20, 15, 20},
  {15, 20, 20, 30}, {20, 30, 30, 30}, {30, 30, 35, 20}, {35, 20, 30, 10}, {30, 10, 20, 10}};
inline constexpr GridSegment kLeftColumn[] = {  // j = 0, i > 0
  {5, 0, 0, 10}, {0, 10, 5, 20}, {5, 20, 15, 20}, {15, 20, 20, 10}, {15, 20, 20, 30},
  {20, 30, 30, 30}, {30, 30, 35, 20}, {35, 20, 30, 10}};
inline constexpr GridSegment kBottomRow[] = {  // j > 0, i = 0
  {0, 10, 5, 0}, {5, 0, 15, 0}, {15, 0, 20, 10}, {20, 10, 30, 10}, {30, 10, 35, 20},
  {35, 20, 30, 30}, {30, 30, 20, 30}, {20, 30, 15, 20}, {15, 20, 20, 10}, {15, 20, 5, 20}};
inline constexpr GridSegment kInner[] = {  // j > 0, i > 0
  {5, 20, 15, 20}, {15, 20, 20, 10}, {15, 20, 20, 30}, {20, 30, 30, 30}, {30, 30, 35, 20},
  {35, 20, 30, 10}};
// clang-format on

template <typename Visit>
void VisitBlock(int j, int i, Visit& visit) {
  const int q = 30 * j, r = 20 * i;
  auto emit = [&](const auto& segments) {
    for (const GridSegment& s : segments)
      visit(GridSegment{q + s.x1, r + s.y1, q + s.x2, r + s.y2});
  };
  if (j == 0 && i == 0)
    emit(kFirst);
  else if (j == 0)
    emit(kLeftColumn);
  else if (i == 0)
    emit(kBottomRow);
  else
    emit(kInner);
}

// T(value) on a value that may lie far outside any map: kept within a range that no map
// reaches, so that the block loops stay small and nothing overflows.
inline int BlockIndex(double value) { return Trunc(std::clamp(value, -1.0e6, 1.0e6)); }
}  // namespace grid_blocks

template <typename Visit>
void ForEachGridSegment(const MapView& view, Visit&& visit) {
  using grid_blocks::BlockIndex;
  const double originX = view.originX, originY = view.originY, scale = view.scale;
  const double areaWidth = view.right, areaHeight = view.bottom;
  const int firstColumn = std::max(BlockIndex(originX / 30 + 0.5) - 1, 0);
  const int lastColumn =
      std::min(BlockIndex((originX + areaWidth / scale) / 30 + 0.5) + 1, view.width - 1);
  // One block row more below than the rounding alone would give: a block reaches 30 units
  // above its base, so its top edge can lie just below the area's lowest map y and still
  // round into the bottom pixel row. Without it that edge is lost from the screen's bottom
  // row and, in the output, from the last row of a strip and so from the picture.
  const int firstRow =
      std::max(BlockIndex((originY - areaHeight / scale / view.aspect) / 20 + 0.5) - 2, 0);
  const int lastRow = std::min(BlockIndex(originY / 20 + 0.5) + 1, view.length - 1);
  for (int i = firstRow; i <= lastRow; ++i)
    for (int j = firstColumn; j <= lastColumn; ++j) grid_blocks::VisitBlock(j, i, visit);
}

template <typename Visit>
void ForEachMapSegment(int width, int length, Visit&& visit) {
  for (int i = 0; i < length; ++i)
    for (int j = 0; j < width; ++j) grid_blocks::VisitBlock(j, i, visit);
}
