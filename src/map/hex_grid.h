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

#include "map/cell_tree.h"

// clang-format off
// Six corners of a cell as offsets from its centre, in drawing order.
inline constexpr int kCellCorners[6][2] = {{5, 10}, {10, 0}, {5, -10}, {-5, -10}, {-10, 0}, {-5, 10}};
// clang-format on

int CellCentreX(int column);           // 15 x column - 5
int CellCentreY(int column, int row);  // 20 x row - 10, plus 10 in even columns

// Round((x - originX) x scale) and Round((originY - y) x AspectRatio x scale), halves to
// even, with the map's scale in force.
int MapToScreenX(double originX, double x);
int MapToScreenY(double originY, double y);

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

// Clears the work area and draws the visible grid in DrawColor.
void DrawGrid(double originX, double originY);

// (template bodies follow below)
