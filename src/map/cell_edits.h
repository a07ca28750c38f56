#pragma once
// Edits of many cells at once on one layer's tree, each cell's change recorded in the step
// of the history being recorded: fill, a pasted block, a cut. They change the tree only;
// the screen draws the map once afterwards.

#include <vector>

#include "base/undo_log.h"
#include "map/cell_block.h"
#include "map/cell_tree.h"
#include "map/hex_coords.h"

// Puts Name on the cell of Layer (1: the map's own, 2 to 9 the extras'), over what it holds
// (nothing when it holds Name already). False without memory for the node (the heap's hook
// has shown the message).
bool PutCellName(HexMap& map, UndoLog& history, int layer, CellKey key, const IconName& name);

// What an edit of many cells did.
struct CellsEdited {
  std::size_t cells = 0;  // cells changed
  bool outOfMemory = false;
};

// Alt+F on Layer: the start cell and its region there (FillRegion) get Name; nothing when
// the start cell holds Name already.
CellsEdited FillCells(HexMap& map, UndoLog& history, int layer, OffsetCell start,
                      const IconName& name);

// The placed icons of a block put on their cells of their layers, over what those hold.
CellsEdited PutPlacedIcons(HexMap& map, UndoLog& history, const std::vector<PlacedIcon>& icons);

// Every layer's icons inside the rectangle of two corners taken off (a cut).
CellsEdited EraseBlock(HexMap& map, UndoLog& history, OffsetCell corner, OffsetCell other);

// A pasted block's extras put on the map: a label replaces the one its cell has, sides are
// added where the edge has none of that kind, path pieces are added. The edits are appended
// to Edits, for the map's history.
void PutPlacedExtras(HexMap& map, const PlacedExtras& placed, ExtraEdits& edits);
// The labels and sides of the cells inside the rectangle, and those cells out of every
// path, taken off (a cut).
void EraseBlockExtras(HexMap& map, OffsetCell corner, OffsetCell other, ExtraEdits& edits);
