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
