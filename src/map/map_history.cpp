#include "map/map_history.h"

#include <vector>

UndoLog MapHistory;

namespace {

// The edits of paths, sides and labels that steps name, for the run: a few bytes an edit,
// and an edit is a key of the user's.
// FIXME: edits of steps the heap takes back stay here; free them with their steps.
std::vector<ExtraEdit> extraEdits;

void Record(UndoLog& history, const MapChange& change) {
  AddRecordToUndoStep(history, change, true);
}

void RecordSize(UndoLog& history, MapChange::Kind kind, int before, int after) {
  MapChange change;
  change.kind = kind;
  change.before = static_cast<std::int16_t>(before);
  change.after = static_cast<std::int16_t>(after);
  Record(history, change);
}

bool IsCell(const MapChange& change) {
  return change.kind == MapChange::Kind::CellPlaced || change.kind == MapChange::Kind::CellErased;
}

bool IsExtra(const MapChange& change) {
  return change.kind == MapChange::Kind::Extra || (IsCell(change) && ChangeLayer(change) > 1);
}

enum class Applied { Changed, Nothing, OutOfMemory };

// Makes one change, or takes it back, with the tree's shape as it was at that point of the
// history: a cell placed went in as a leaf and comes out as one; a cell erased goes back to
// the place it left (RestoreCell). Nothing when the cell to take off is not there.
Applied ApplyChange(HexMap& map, const MapChange& change, bool forward, const CellShown& shown) {
  switch (change.kind) {
    case MapChange::Kind::Width:
      map.width = forward ? change.after : change.before;
      return Applied::Changed;
    case MapChange::Kind::Length:
      map.length = forward ? change.after : change.before;
      return Applied::Changed;
    case MapChange::Kind::Extra:
      ApplyExtraEdit(map.extras, extraEdits[change.removal.depth], forward);
      return Applied::Changed;
    case MapChange::Kind::CellPlaced:
    case MapChange::Kind::CellErased:
      break;
  }
  const MapCell cell{change.key, change.iconName};
  const bool placed = change.kind == MapChange::Kind::CellPlaced;
  MapNode*& root = LayerRoot(map, ChangeLayer(change));
  // The screen draws the layers' icons over the map again as a whole.
  const bool show = ChangeLayer(change) <= 1;
  if (placed == forward) {
    const bool inserted = placed ? InsertCell(cell, root) : RestoreCell(cell, change.removal, root);
    if (!inserted) return Applied::OutOfMemory;
    if (show) shown(cell, true);
    return Applied::Changed;
  }
  if (!DeleteCell(change.key, root)) return Applied::Nothing;
  if (show) shown(cell, false);  // the drawing needs the cell's name alone, not the tree
  return Applied::Changed;
}

// Undo ends where the step began, so it reports the step's first cell; redo its last.
void Describe(const UndoStep& step, bool forward, MapStepTaken& taken) {
  for (std::size_t i = 0; i < RecordCount<MapChange>(step); ++i) {
    const MapChange change = RecordAt<MapChange>(step, i);
    if (IsExtra(change)) taken.extrasChanged = true;
    if (change.kind == MapChange::Kind::Extra) continue;
    if (!IsCell(change)) {
      taken.sizeChanged = true;
    } else if (forward || !taken.hasCell) {
      taken.hasCell = true;
      taken.cell = change.key;
    }
  }
}

// The changes of Step in the order of the direction; on a failure the ones already made are
// made the other way, newest first, which needs no more memory than they had freed. Broken
// is set when even that failed.
bool ApplyStep(HexMap& map, const UndoStep& step, bool forward, const CellShown& shown,
               bool& broken) {
  const std::size_t count = RecordCount<MapChange>(step);
  const auto at = [&](std::size_t i) {
    return RecordAt<MapChange>(step, forward ? i : count - 1 - i);
  };
  std::vector<bool> changed(count, false);
  for (std::size_t i = 0; i < count; ++i) {
    const Applied applied = ApplyChange(map, at(i), forward, shown);
    if (applied != Applied::OutOfMemory) {
      changed[i] = applied == Applied::Changed;
      continue;
    }
    for (std::size_t j = i; j-- > 0;)
      if (changed[j] && ApplyChange(map, at(j), !forward, shown) == Applied::OutOfMemory)
        broken = true;
    return false;
  }
  return true;
}

MapStepTaken Take(HexMap& map, UndoLog& history, const CellShown& shown, bool forward) {
  MapStepTaken taken;
  bool broken = false;
  const auto apply = [&](const UndoStep& step) {
    Describe(step, forward, taken);
    return ApplyStep(map, step, forward, shown, broken);
  };
  taken.outcome = forward ? RedoWith(history, apply) : UndoWith(history, apply);
  if (broken) {
    // The map is in no state the history knows.
    ClearUndoLog(history, false);
    map.changed = true;
  }
  // With no step taken the map is as it was, and so is its flag (set, say, by a width
  // confirmed unchanged, which is no step).
  if (taken.outcome == UndoOutcome::Done) map.changed = !AtSavedState(history);
  return taken;
}

// True when every cell ends as it began and no size changed. A cell's state before the step
// is what its first change found there, after it what its last change left.
bool ChangesNothing(const UndoStep& step) {
  const std::size_t count = RecordCount<MapChange>(step);
  for (std::size_t i = 0; i < count; ++i) {
    const MapChange first = RecordAt<MapChange>(step, i);
    if (!IsCell(first)) return false;
    const auto same = [&first](const MapChange& c) {
      return c.key == first.key && c.before == first.before;
    };
    bool seenBefore = false;
    for (std::size_t j = 0; j < i && !seenBefore; ++j)
      seenBefore = same(RecordAt<MapChange>(step, j));
    if (seenBefore) continue;
    MapChange last = first;
    for (std::size_t j = i + 1; j < count; ++j) {
      const MapChange later = RecordAt<MapChange>(step, j);
      if (same(later)) last = later;
    }
    const bool heldBefore = first.kind == MapChange::Kind::CellErased;
    const bool heldAfter = last.kind == MapChange::Kind::CellPlaced;
    if (heldBefore != heldAfter) return false;
    if (heldBefore && !(first.iconName == last.iconName)) return false;
  }
  return true;
}

}  // namespace

StepRecorded EndMapStep(UndoLog& history, HexMap& map) {
  const UndoStep* step = StepBeingRecorded(history);
  if (step != nullptr && ChangesNothing(*step)) {
    // Taking a cell off frees a node before putting it back takes one, so this needs no
    // memory beyond what the step had; should it fail all the same, the cells stay right and
    // only their order in a save differs.
    bool broken = false;
    ApplyStep(
        map, *step, false, [](const MapCell&, bool) {}, broken);
    if (broken) ClearUndoLog(history, false);
    DropStepBeingRecorded(history);
  }
  return EndUndoStep(history);
}

void RecordCellPlaced(UndoLog& history, const MapCell& cell, int layer) {
  MapChange change;
  change.kind = MapChange::Kind::CellPlaced;
  change.before = static_cast<std::int16_t>(layer - 1);
  change.key = cell.key;
  change.iconName = cell.iconName;
  Record(history, change);
}

void RecordCellErased(UndoLog& history, const MapCell& cell, const CellRemoval& removal,
                      int layer) {
  MapChange change;
  change.kind = MapChange::Kind::CellErased;
  change.before = static_cast<std::int16_t>(layer - 1);
  change.key = cell.key;
  change.iconName = cell.iconName;
  change.removal = removal;
  Record(history, change);
}

void RecordExtraEdits(UndoLog& history, ExtraEdits& edits) {
  for (ExtraEdit& edit : edits) {
    if (!history.recording) break;
    MapChange change;
    change.kind = MapChange::Kind::Extra;
    change.removal.depth = static_cast<std::uint32_t>(extraEdits.size());
    extraEdits.push_back(std::move(edit));
    Record(history, change);
  }
  edits.clear();
}

void RecordMapWidth(UndoLog& history, int before, int after) {
  RecordSize(history, MapChange::Kind::Width, before, after);
}

void RecordMapLength(UndoLog& history, int before, int after) {
  RecordSize(history, MapChange::Kind::Length, before, after);
}

bool PlaceCellRecorded(HexMap& map, UndoLog& history, const MapCell& cell, int layer) {
  if (layer == 0) layer = map.extras.activeLayer;
  if (!InsertCell(cell, LayerRoot(map, layer))) return false;
  RecordCellPlaced(history, cell, layer);
  map.changed = true;
  return true;
}

void EraseCellRecorded(HexMap& map, UndoLog& history, CellKey key, int layer) {
  if (layer == 0) layer = map.extras.activeLayer;
  MapNode*& root = LayerRoot(map, layer);
  const MapCell cell{key, FindCellIcon(key, root)};
  CellRemoval removal;
  if (!DeleteCell(key, root, &removal)) return;
  RecordCellErased(history, cell, removal, layer);
  map.changed = true;
}

MapStepTaken UndoMapStep(HexMap& map, UndoLog& history, const CellShown& shown) {
  return Take(map, history, shown, false);
}

MapStepTaken RedoMapStep(HexMap& map, UndoLog& history, const CellShown& shown) {
  return Take(map, history, shown, true);
}
