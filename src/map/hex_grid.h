#pragma once
// Where the cells of the map lie, how map units become pixels, and the hexagon grid.
//
// Map units: x grows to the right, y upwards. Cell (column, row), both from 1, is a
// flat-topped hexagon 20 x 20 units; columns are 15 units apart, rows 20, and every even
// column is raised by half a row. A view is its origin (originX, originY): the map point
// at the top-left pixel of the drawing area. Pixels follow the map's scale and
// AspectRatio, which the outputs replace with their own values while they draw.
//
// The grid is drawn in blocks of two hexagons; each block draws only the edges that no
// block to its left or below draws, so every segment of the grid is drawn exactly once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/numbers.h"
#include "map/cell_tree.h"
#include "ui/screen_globals.h"

// clang-format off
// Six corners of a cell as offsets from its centre, in drawing order.
inline constexpr int kCellCorners[6][2] = {{5, 10}, {10, 0}, {5, -10}, {-5, -10}, {-10, 0}, {-5, 10}};
// clang-format on

int CellCentreX(int column);           // 15 x column - 5
int CellCentreY(int column, int row);  // 20 x row - 10, plus 10 in even columns

// The rectangle a map of Width x Length covers, from (0, 0): 30 x width + 5 across (the last
// column reaches that far) and 20 x length + 10 up (the raised even columns of the top row).
inline double MapUnitsWide(int width) { return 30.0 * width + 5; }
inline double MapUnitsHigh(int length) { return 20.0 * length + 10; }

// Round((x - originX) x scale) and Round((originY - y) x AspectRatio x scale), halves to
// even, with the map's scale in force.
int MapToScreenX(double originX, double x);
int MapToScreenY(double originY, double y);

inline int MapToScreenX(double originX, double x) { return Round((x - originX) * Map.scale); }
inline int MapToScreenY(double originY, double y) {
  return Round((originY - y) * AspectRatio * Map.scale);
}

// MapToScreenX and MapToScreenY for the drawing loops, which map integer map points only:
// the same arithmetic, so the same pixels, with the scale and AspectRatio read once and,
// after Tabulate, every x and y of a window looked up in a table computed once per redraw.
struct PixelMapping {
  double originX, originY, scale, aspect;
  int xLow = 0, yLow = 0;
  std::vector<std::int16_t> xPixels, yPixels;  // 16-bit, so that both stay in the L1 cache

  PixelMapping(double originXIn, double originYIn)
      : originX(originXIn), originY(originYIn), scale(Map.scale), aspect(AspectRatio) {}
  int X(double x) const { return Round((x - originX) * scale); }
  int Y(double y) const { return Round((originY - y) * aspect * scale); }

  // Tables for the map points of a drawing area with largest coordinates (AreaWidth,
  // AreaHeight), widened by Margin map units on every side; points outside are computed.
  void Tabulate(double areaWidth, double areaHeight, double margin);

  int TableX(int x) const {
    const auto i = static_cast<std::size_t>(static_cast<unsigned>(x - xLow));
    return i < xPixels.size() ? xPixels[i] : X(x);
  }
  int TableY(int y) const {
    const auto i = static_cast<std::size_t>(static_cast<unsigned>(y - yLow));
    return i < yPixels.size() ? yPixels[i] : Y(y);
  }
  void Segment(int x1, int y1, int x2, int y2, int pixels[4]) const {
    pixels[0] = TableX(x1), pixels[1] = TableY(y1), pixels[2] = TableX(x2), pixels[3] = TableY(y2);
  }
};

// The pixel line drawn last. Drawing the same line again in the same colour and style sets
// the same pixels, so an icon's strokes that fall on the line before them at a small scale
// need not be drawn twice.
struct PixelLine {
  int p[4] = {0, 0, 0, 0};
  bool any = false;
  // True when P is the line before; otherwise P becomes the line before.
  bool Repeats(const int q[4]) {
    if (any && q[0] == p[0] && q[1] == p[1] && q[2] == p[2] && q[3] == p[3]) return true;
    p[0] = q[0], p[1] = q[1], p[2] = q[2], p[3] = q[3], any = true;
    return false;
  }
};

// The origin that puts the cell's centre on (WorkCenterX, WorkCenterY).
void CentreViewOn(int column, int row, double& originX, double& originY);

// The cell's six edges on the screen (work-area viewport) in the current colour and line
// style; sets neither.
void DrawCellOutline(double originX, double originY, int column, int row);

// One grid segment in map units.
struct GridSegment {
  int x1, y1, x2, y2;
};

// Calls Visit(const GridSegment&) for every segment of the blocks near a drawing area whose
// largest coordinates are AreaWidth and AreaHeight pixels, in block order (rows of blocks
// from the bottom, each from the left). The map's width and length, scale and AspectRatio
// decide which blocks those are.
template <typename Visit>
void ForEachGridSegment(double originX, double originY, double areaWidth, double areaHeight,
                        Visit&& visit);

// Every segment of the whole map once, with no regard to a view (for vector output).
template <typename Visit>
void ForEachMapSegment(int width, int length, Visit&& visit);

// How far beyond a drawing area the grid's segments reach, in map units: the visible
// blocks lie at most two blocks beyond it on every side (the margin of the pixel tables).
inline constexpr double kGridMargin = 100;

// Clears the work area and draws the visible grid in DrawColor.
void DrawGrid(double originX, double originY);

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
void ForEachGridSegment(double originX, double originY, double areaWidth, double areaHeight,
                        Visit&& visit) {
  using grid_blocks::BlockIndex;
  const double scale = Map.scale;
  const int firstColumn = std::max(BlockIndex(originX / 30 + 0.5) - 1, 0);
  const int lastColumn = std::min(BlockIndex((originX + areaWidth / scale) / 30 + 0.5) + 1,
                                  static_cast<int>(Map.width) - 1);
  // One block row more below than the rounding alone would give: a block reaches 30 units
  // above its base, so its top edge can lie just below the area's lowest map y and still
  // round into the bottom pixel row. Without it that edge is lost from the screen's bottom
  // row and, in the output, from the last row of a strip and so from the picture.
  const int firstRow =
      std::max(BlockIndex((originY - areaHeight / scale / AspectRatio) / 20 + 0.5) - 2, 0);
  const int lastRow =
      std::min(BlockIndex(originY / 20 + 0.5) + 1, static_cast<int>(Map.length) - 1);
  for (int i = firstRow; i <= lastRow; ++i)
    for (int j = firstColumn; j <= lastColumn; ++j) grid_blocks::VisitBlock(j, i, visit);
}

template <typename Visit>
void ForEachMapSegment(int width, int length, Visit&& visit) {
  for (int i = 0; i < length; ++i)
    for (int j = 0; j < width; ++j) grid_blocks::VisitBlock(j, i, visit);
}
