#include "map/cell_edits.h"

#include "map/cell_regions.h"
#include "map/map_history.h"

bool PutCellName(HexMap& map, UndoLog& history, int layer, CellKey key, const IconName& name) {
  const MapNode* root = LayerRoot(map, layer);
  if (CellOccupied(key, root)) {
    if (FindCellIcon(key, root) == name) return true;
    EraseCellRecorded(map, history, key, layer);
  }
  return PlaceCellRecorded(map, history, {key, name}, layer);
}

CellsEdited FillCells(HexMap& map, UndoLog& history, int layer, OffsetCell start,
                      const IconName& name) {
  CellsEdited edited;
  // The grid points into the tree's nodes: it is gone before the first change.
  const std::vector<CellKey> region = [&] {
    const LayerGrid grid = GridOfLayer(LayerRoot(map, layer), map.width, map.length);
    if (!OnMap(start, map.width, map.length)) return std::vector<CellKey>{};
    const IconName* held = grid.At(start);
    if (held != nullptr && *held == name) return std::vector<CellKey>{};
    return FillRegion(grid, start);
  }();
  for (const CellKey key : region) {
    if (!PutCellName(map, history, layer, key, name)) {
      edited.outOfMemory = true;
      break;
    }
    ++edited.cells;
  }
  return edited;
}

CellsEdited PutPlacedIcons(HexMap& map, UndoLog& history, const std::vector<PlacedIcon>& icons) {
  CellsEdited edited;
  for (const PlacedIcon& icon : icons) {
    if (!PutCellName(map, history, icon.layer, icon.key, icon.iconName)) {
      edited.outOfMemory = true;
      break;
    }
    ++edited.cells;
  }
  return edited;
}

CellsEdited EraseBlock(HexMap& map, UndoLog& history, OffsetCell corner, OffsetCell other) {
  CellsEdited edited;
  for (int layer = 1; layer <= kLastLayer; ++layer) {
    std::vector<CellKey> keys;
    ForEachCellPreOrder(LayerRoot(map, layer), [&](const MapCell& cell) {
      if (InBlock(CellOfKey(cell.key), corner, other)) keys.push_back(cell.key);
    });
    for (const CellKey key : keys) {
      EraseCellRecorded(map, history, key, layer);
      ++edited.cells;
    }
  }
  return edited;
}
