/*
 * Flattens a layer's tree into a table so that a neighbour costs one lookup, then grows a fill
 * over that table. The brush needs no tree and tests offsets around its centre. Both step in axial
 * coordinates, then convert to column and row for the bounds test that must come before any index
 * or key.
 */
#include "map/cell_regions.h"

#include <cstdint>

LayerGrid GridOfLayer(const MapNode* root, int width, int length) {
  LayerGrid grid{width, length, {}};
  grid.cells.assign(static_cast<std::size_t>(2 * width) * static_cast<std::size_t>(length),
                    nullptr);
  // Pre-order meets a node before the copies of its key below it.
  ForEachCellPreOrder(root, [&](const MapCell& cell) {
    const OffsetCell c = CellOfKey(cell.key);
    if (!OnMap(c, width, length)) return;
    const IconName*& slot = grid.cells[grid.Index(c)];
    // The grid borrows names from the tree's nodes, so it must be dropped once that tree changes.
    if (slot == nullptr) slot = &cell.iconName;
  });
  return grid;
}

namespace {
bool SameContent(const IconName* a, const IconName* b) {
  // Two empty cells match, so a fill can start on an empty cell.
  if (a == nullptr || b == nullptr) return a == b;
  return *a == *b;
}
}  // namespace

std::vector<CellKey> FillRegion(const LayerGrid& grid, OffsetCell start) {
  std::vector<CellKey> region;
  if (!OnMap(start, grid.width, grid.length)) return region;
  const IconName* match = grid.At(start);
  std::vector<std::uint8_t> seen(grid.cells.size(), 0);
  seen[grid.Index(start)] = 1;
  region.push_back(KeyOf(start));
  // The region itself is the queue.
  for (std::size_t next = 0; next < region.size(); ++next) {
    const Axial here = ToAxial(CellOfKey(region[next]));
    for (const Axial step : kAxialSteps) {
      const OffsetCell n = ToOffset(here + step);
      if (!OnMap(n, grid.width, grid.length) || seen[grid.Index(n)]) continue;
      // Marked before the comparison, so that no cell is tested or queued twice.
      seen[grid.Index(n)] = 1;
      if (SameContent(grid.At(n), match)) region.push_back(KeyOf(n));
    }
  }
  return region;
}

std::vector<CellKey> BrushCells(OffsetCell centre, int radius, int width, int length) {
  std::vector<CellKey> cells;
  const Axial c = ToAxial(centre);
  for (int ring = 0; ring <= radius; ++ring)
    for (int dq = -ring; dq <= ring; ++dq)
      for (int dr = -ring; dr <= ring; ++dr) {
        const Axial a = c + Axial{dq, dr};
        // Ring 1 tries nine offsets and keeps six.
        if (HexDistance(a, c) != ring) continue;
        const OffsetCell o = ToOffset(a);
        if (OnMap(o, width, length)) cells.push_back(KeyOf(o));
      }
  return cells;
}
