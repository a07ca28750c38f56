#pragma once
// Player maps: the map as the players have seen it so far. Only the cells revealed to them
// (the companion's reveal lines) keep their icons, paths, sides, labels and hex numbers; the
// others are left blank, their hexagons still drawn, or hatched with diagonal lines so that
// the unknown shows as unknown.

#include "map/cell_tree.h"
#include "map/map_view.h"

// Takes out of the map everything on a cell that is not revealed: its icons on every
// layer, its label and sides, and the path cells there (a path splits where it leaves the
// revealed cells). What stays is what a player map draws.
void KeepOnlyRevealed(HexMap& map);

// Calls Visit(x1, y1, x2, y2) for each line, in map units, of the hatching of cell (Column,
// Row): diagonal lines 4 map units apart, within its hexagon.
template <typename Visit>
void ForEachHatchLine(int column, int row, Visit&& visit);

// The hatching of every cell that Revealed lacks, into the current raster band in ink; the
// view is the band's, with originX 0.
void DrawHatchingIntoBand(const MapView& view, const MapNode* revealed);

#include "map/hex_grid.h"

template <typename Visit>
void ForEachHatchLine(int column, int row, Visit&& visit) {
  const double cx = CellCentreX(column), cy = CellCentreY(column, row);
  // The hexagon's corners about its centre, in order around it.
  static constexpr double kCorner[6][2] = {{5, 10},   {10, 0},  {5, -10},
                                           {-5, -10}, {-10, 0}, {-5, 10}};
  constexpr double kStep = 4;
  // Lines y - x = d about the centre, meeting the hexagon's convex outline twice.
  for (double d = -14; d <= 14; d += kStep) {
    double low = 1e9, high = -1e9;
    for (int i = 0; i < 6; ++i) {
      const double* a = kCorner[i];
      const double* b = kCorner[(i + 1) % 6];
      // Where a + s (b - a) lies on the line: (ay + s dy) - (ax + s dx) = d.
      const double dx = b[0] - a[0], dy = b[1] - a[1];
      const double across = dy - dx;
      if (across == 0) continue;
      const double s = (d - (a[1] - a[0])) / across;
      if (s < 0 || s > 1) continue;
      const double x = a[0] + s * dx;
      low = x < low ? x : low;
      high = x > high ? x : high;
    }
    if (high - low > 0.5) visit(cx + low, cy + low + d, cx + high, cy + high + d);
  }
}
