#pragma once
// Sets of cells that the editing screen changes at once: the region a fill covers and the
// cells of a brush. Both are found through the axial neighbours of the grid (hex_coords.h)
// and come back as keys of cells on the map, in the order they were reached.

#include <vector>

#include "map/cell_tree.h"
#include "map/hex_coords.h"

// What every cell of a map of 2 x Width columns and Length rows holds on one layer, looked
// up without a walk of the tree: one walk fills it. A key found twice (a hand-made file)
// holds what the tree's search finds, the node nearer the root.
struct LayerGrid {
  int width = 0, length = 0;
  std::vector<const IconName*> cells;  // column-major; null: empty

  // Where cell C stands in Cells.
  std::size_t Index(OffsetCell c) const {
    return static_cast<std::size_t>((c.column - 1) * length + (c.row - 1));
  }
  const IconName* At(OffsetCell c) const { return cells[Index(c)]; }
};
LayerGrid GridOfLayer(const MapNode* root, int width, int length);

// The start cell and every cell connected to it through neighbours that holds the same as
// it does (the same icon name, or nothing), breadth first from the start. Nothing when the
// start lies off the map.
std::vector<CellKey> FillRegion(const LayerGrid& grid, OffsetCell start);

// The cells on the map within Radius steps of the centre, ring by ring from the centre.
std::vector<CellKey> BrushCells(OffsetCell centre, int radius, int width, int length);

inline CellKey KeyOf(OffsetCell c) { return MakeCellKey(c.column, c.row); }
inline OffsetCell CellOfKey(CellKey key) { return {KeyColumn(key), KeyRow(key)}; }
