/*
 * Applies edits that touch many cells: filling a region, pasting a block and cutting one out. Icon
 * changes go cell by cell through the recorded tree calls with the undo log, while changes to
 * labels, sides and paths are appended to the caller's ExtraEdits. Where a search runs over
 * something the edits alter, the keys are gathered first. Filling and pasting icons stop at the
 * first cell that cannot be placed and keep what was done before it.
 */
#include "map/cell_edits.h"

#include <algorithm>
#include <variant>

#include "map/cell_regions.h"
#include "map/map_history.h"

// An occupied cell is erased and then placed anew, so a replacement is two recorded changes; a
// cell that already holds the name succeeds with nothing recorded.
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
    // Null never matches the name, so a start cell without an icon goes on to the region search.
    const IconName* held = grid.At(start);
    if (held != nullptr && *held == name) return std::vector<CellKey>{};
    return FillRegion(grid, start);
  }();
  for (const CellKey key : region) {
    if (!PutCellName(map, history, layer, key, name)) {
      // The failing cell is not counted; those before it keep their new name.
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

void PutPlacedExtras(HexMap& map, const PlacedExtras& placed, ExtraEdits& edits) {
  MapExtras& extras = map.extras;
  for (MapLabel label : placed.labels) {
    // The edit begins as an append, with nothing before and the index one past the end; a label
    // found on the same cell turns it into a replacement. With 5 labels a new one gets index 5,
    // while one replacing the third gets index 2 and takes over its order.
    ExtraEdit edit{std::monostate{}, std::monostate{}, extras.labels.size()};
    for (std::size_t i = 0; i < extras.labels.size(); ++i)
      if (extras.labels[i].cell == label.cell) {
        edit.before = extras.labels[i];
        edit.index = i;
        label.source.order = extras.labels[i].source.order;
      }
    if (std::holds_alternative<std::monostate>(edit.before)) label.source.order = NextOrder(extras);
    edit.after = label;
    MakeExtraEdit(extras, std::move(edit), &edits);
  }
  // The toggle is reached only for an edge without a side of that kind, so pasting over an
  // existing side leaves it there.
  for (const MapSide& side : placed.sides)
    for (const HexEdge edge : side.edges)
      if (!SideAt(extras, side.kind, side.cell, edge))
        ToggleSide(extras, side.kind, side.cell, edge, &edits);
  for (MapPath path : placed.paths) {
    path.source.order = NextOrder(extras);
    MakeExtraEdit(extras, ExtraEdit{std::monostate{}, path, extras.paths.size()}, &edits);
  }
}

void EraseBlockExtras(HexMap& map, OffsetCell corner, OffsetCell other, ExtraEdits& edits) {
  MapExtras& extras = map.extras;
  const auto inside = [&](CellKey key) { return InBlock(CellOfKey(key), corner, other); };
  // SetLabel works on the list being walked, so the cells are gathered before its first call.
  std::vector<CellKey> labelled;
  for (const MapLabel& label : extras.labels)
    if (inside(label.cell)) labelled.push_back(label.cell);
  for (const CellKey cell : labelled) SetLabel(extras, cell, "", &edits);
  // From the back, so that the indices of the sides still to go stay as they are.
  for (std::size_t i = extras.sides.size(); i-- > 0;)
    if (inside(extras.sides[i].cell))
      MakeExtraEdit(extras, ExtraEdit{extras.sides[i], std::monostate{}, i}, &edits);
  // The corners may come in either order: 5,2 and 3,4 give columns 3 to 5 and rows 2 to 4, nine
  // cells.
  const int c1 = std::min(corner.column, other.column), c2 = std::max(corner.column, other.column);
  const int r1 = std::min(corner.row, other.row), r2 = std::max(corner.row, other.row);
  for (int c = c1; c <= c2; ++c)
    for (int r = r1; r <= r2; ++r) RemovePathsAt(extras, MakeCellKey(c, r), &edits);
}

CellsEdited EraseBlock(HexMap& map, UndoLog& history, OffsetCell corner, OffsetCell other) {
  CellsEdited edited;
  for (int layer = 1; layer <= kLastLayer; ++layer) {
    // Erasing changes the tree, so each layer's walk ends before its first erase.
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
