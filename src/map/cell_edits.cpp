#include "map/cell_edits.h"

#include "map/cell_regions.h"
#include "map/map_history.h"

bool PutCellName(HexMap& map, UndoLog& history, CellKey key, const IconName& name) {
  if (CellOccupied(key, map.root)) {
    if (FindCellIcon(key, map.root) == name) return true;
    EraseCellRecorded(map, history, key);
  }
  return PlaceCellRecorded(map, history, {key, name});
}

CellsEdited FillCells(HexMap& map, UndoLog& history, OffsetCell start, const IconName& name) {
  CellsEdited edited;
  // The grid points into the tree's nodes: it is gone before the first change.
  const std::vector<CellKey> region = [&] {
    const LayerGrid grid = GridOfLayer(map.root, map.width, map.length);
    if (!OnMap(start, map.width, map.length)) return std::vector<CellKey>{};
    const IconName* held = grid.At(start);
    if (held != nullptr && *held == name) return std::vector<CellKey>{};
    return FillRegion(grid, start);
  }();
  for (const CellKey key : region) {
    if (!PutCellName(map, history, key, name)) {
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
    if (!PutCellName(map, history, icon.key, icon.iconName)) {
      edited.outOfMemory = true;
      break;
    }
    ++edited.cells;
  }
  return edited;
}
