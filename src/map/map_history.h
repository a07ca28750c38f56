#pragma once
// The map's history for undo and redo. A step holds what one key of the editing screen
// changed in the map: the cells it placed and erased (each with its icon name) and, for a
// new width or length, the old and new value together with every icon the shrink stranded.
// Undo takes a step's changes back in reverse order, redo makes them again in order, and the
// map's changed flag then follows the history: false exactly when the map is back at the
// state last saved or loaded.
//
// The icons of layers 2 to 9 are cells of their layer's tree; a change of a path, side or
// label is an ExtraEdit (map/map_extras.h), kept beside the steps and named by its index.
//
// An erased cell comes back where it was in the tree (RestoreCell), so that every state the
// history reaches has the tree's shape it had, and a map undone back to the state it was
// saved in saves the same bytes again.

#include <cstdint>
#include <functional>

#include "base/undo_log.h"
#include "map/cell_tree.h"

// The fields are in the order that packs them tightest: a step holds one per cell.
struct MapChange {
  enum class Kind : std::uint8_t { CellPlaced, CellErased, Width, Length, Extra };
  CellKey key = 0;                     // CellPlaced, CellErased
  std::int16_t before = 0, after = 0;  // Width, Length; a cell's layer less 1 is in before
  Kind kind = Kind::CellPlaced;
  IconName iconName;    // CellPlaced, CellErased
  CellRemoval removal;  // CellErased: where the cell's node left the tree; Extra: the index
                        // of the edit beside the steps is its depth
};
// Fields that no kind shares hold the layer of a cell and the index of an edit, so that a
// change of a map without extras takes no more room than it did without them.
inline int ChangeLayer(const MapChange& change) { return change.before + 1; }

// The history of the one map of the run. New and a successful load clear it (ClearUndoLog),
// a save marks its present state as saved (MarkUndoSaved).
extern UndoLog MapHistory;

// Each adds a change to the step being recorded (BeginUndoStep .. EndUndoStep); outside a
// step they do nothing.
void RecordCellPlaced(UndoLog& history, const MapCell& cell, int layer = 1);
void RecordCellErased(UndoLog& history, const MapCell& cell, const CellRemoval& removal,
                      int layer = 1);
// The edits of paths, sides and labels, in the order they were made; Edits is emptied.
void RecordExtraEdits(UndoLog& history, ExtraEdits& edits);
void RecordMapWidth(UndoLog& history, int before, int after);
void RecordMapLength(UndoLog& history, int before, int after);

// A cell changed in the tree and recorded in the step, for the edits that change many cells
// and draw the map once afterwards. Placing inserts a node for the cell (the caller makes
// sure the cell is empty) and is false when no memory could be had for it (the heap's hook
// has shown the message; nothing changed). Erasing removes the cell's node, if any, and
// records where it left the tree. Both set the map's changed flag when they change
// something.
// Layer: the tree the cell is placed in or erased from (1: the map's own, 0: the active
// layer's).
bool PlaceCellRecorded(HexMap& map, UndoLog& history, const MapCell& cell, int layer = 0);
void EraseCellRecorded(HexMap& map, UndoLog& history, CellKey key, int layer = 0);

// Ends the step being recorded as EndUndoStep does; a step whose changes cancel out (with
// paint and erase both on, an icon taken off and put back) is no step. Its changes are then
// taken back in Map's tree, which holds the same cells either way, so that the tree keeps the
// shape it had (a cell taken off and put back would be a leaf now) and the states the
// history reaches keep theirs.
StepRecorded EndMapStep(UndoLog& history, HexMap& map);

// What an undo or redo did, for the screen to show it.
struct MapStepTaken {
  UndoOutcome outcome = UndoOutcome::Nothing;
  bool sizeChanged = false;    // the width or length changed: the whole map is drawn again
  bool extrasChanged = false;  // an icon of layers 2 to 9, a path, side or label changed
  bool hasCell = false;        // the step placed or erased a cell
  CellKey cell = 0;            // the cell the step began with (undo) or ended with (redo)
};

// Called for each cell of layer 1 just after it changed, Placed false when it left the tree, true
// when it joined it, so that the screen can take its icon off or draw it.
using CellShown = std::function<void(const MapCell& cell, bool placed)>;

// A step is taken whole or not at all: without memory to put a cell back, the heap's hook
// has shown the message, the cells the step had changed are changed back (each told to
// Shown as it goes), and map and history stay where they were (OutOfMemory). Only if even
// that fails is the history emptied, with the map marked as changed.
MapStepTaken UndoMapStep(HexMap& map, UndoLog& history, const CellShown& shown);
MapStepTaken RedoMapStep(HexMap& map, UndoLog& history, const CellShown& shown);
