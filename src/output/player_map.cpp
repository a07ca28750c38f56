/*
 * Strips a map down to its revealed cells, and hatches the unrevealed ones in a raster band. Both
 * jobs test each cell with CellOccupied against the revealed tree. KeepOnlyRevealed edits the map
 * in place, while DrawHatchingIntoBand leaves the map alone and draws into whichever band is
 * current, so that must be set first.
 */
#include "output/player_map.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/numbers.h"
#include "output/raster_band.h"

namespace {

// The keys of a tree's cells that are not revealed.
std::vector<CellKey> HiddenKeys(const MapNode* root, const MapNode* revealed) {
  std::vector<CellKey> keys;
  ForEachCellPreOrder(root, [&](const MapCell& cell) {
    if (!CellOccupied(cell.key, revealed)) keys.push_back(cell.key);
  });
  return keys;
}

// Clamps before narrowing: 40000 becomes 32767, where the bare cast would wrap to -25536.
std::int16_t BandCoordinate(int value) {
  return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

}  // namespace

void KeepOnlyRevealed(HexMap& map) {
  const MapNode* revealed = map.extras.revealed;
  for (int layer = 1; layer <= kLastLayer; ++layer) {
    MapNode*& root = LayerRoot(map, layer);
    // The keys are listed before the first deletion, because DeleteCell changes the tree being
    // walked. Repeating it until it returns false also clears several cells under one key.
    for (const CellKey key : HiddenKeys(root, revealed))
      while (DeleteCell(key, root)) {
      }
  }
  MapExtras& extras = map.extras;
  std::erase_if(extras.labels,
                [&](const MapLabel& label) { return !CellOccupied(label.cell, revealed); });
  std::erase_if(extras.sides,
                [&](const MapSide& side) { return !CellOccupied(side.cell, revealed); });
  // Gathered first, since RemovePathsAt changes the paths this loop walks.
  std::vector<CellKey> pathCells;
  for (const MapPath& path : extras.paths)
    for (const CellKey cell : path.cells)
      if (!CellOccupied(cell, revealed)) pathCells.push_back(cell);
  for (const CellKey cell : pathCells) RemovePathsAt(extras, cell, nullptr);
}

void DrawHatchingIntoBand(const MapView& view, const MapNode* revealed) {
  const double originY = view.originY, scale = view.scale, aspect = view.aspect;
  // Map y grows upward: at scale 3, aspect 1 and bottom 29, the band ends 30 / 3 = 10 units below
  // originY.
  const double bandTop = originY, bandBottom = originY - (view.bottom + 1) / scale / aspect;
  const auto px = [&](double x) { return BandCoordinate(Round(x * scale)); };
  const auto py = [&](double y) { return BandCoordinate(Round((originY - y) * aspect * scale)); };
  for (int column = 1; column <= 2 * view.width; ++column)
    for (int row = 1; row <= view.length; ++row) {
      const double centre = CellCentreY(column, row);
      // A hexagon reaches 10 units above and below its centre; the extra unit is slack for
      // rounding at the band's edges.
      if (centre + 10 < bandBottom - 1 || centre - 10 > bandTop + 1) continue;
      if (CellOccupied(MakeCellKey(column, row), revealed)) continue;
      ForEachHatchLine(column, row, [&](double x1, double y1, double x2, double y2) {
        DrawRasterLine(px(x1), py(y1), px(x2), py(y2), 1);
      });
    }
}
