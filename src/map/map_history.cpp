#include "map/map_history.h"

UndoLog MapHistory;

namespace {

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

// Makes one change, or takes it back. False when a cell could not be put back for want of
// memory.
bool Apply(HexMap& map, const MapChange& change, bool forward, const CellShown& shown) {
  switch (change.kind) {
    case MapChange::Kind::Width:
      map.width = forward ? change.after : change.before;
      return true;
    case MapChange::Kind::Length:
      map.length = forward ? change.after : change.before;
      return true;
    case MapChange::Kind::CellPlaced:
    case MapChange::Kind::CellErased:
      break;
  }
  const MapCell cell{change.key, change.iconName};
  if ((change.kind == MapChange::Kind::CellPlaced) == forward) {
    if (!InsertCell(cell, map.root)) return false;
    shown(cell, true);
  } else if (DeleteCell(change.key, map.root)) {
    shown(cell, false);  // the drawing needs the cell's name alone, not the tree
  }
  return true;
}

// Undo ends where the step began, so it reports the step's first cell; redo its last.
void Describe(const UndoStep& step, bool forward, MapStepTaken& taken) {
  for (std::size_t i = 0; i < RecordCount<MapChange>(step); ++i) {
    const MapChange change = RecordAt<MapChange>(step, i);
    if (!IsCell(change)) {
      taken.sizeChanged = true;
    } else if (forward || !taken.hasCell) {
      taken.hasCell = true;
      taken.cell = change.key;
    }
  }
}

MapStepTaken Take(HexMap& map, UndoLog& history, const CellShown& shown, bool forward) {
  MapStepTaken taken;
  const auto apply = [&](const UndoStep& step) {
    Describe(step, forward, taken);
    const std::size_t count = RecordCount<MapChange>(step);
    for (std::size_t i = 0; i < count; ++i) {
      const MapChange change = RecordAt<MapChange>(step, forward ? i : count - 1 - i);
      if (!Apply(map, change, forward, shown)) return false;
    }
    return true;
  };
  taken.outcome = forward ? RedoWith(history, apply) : UndoWith(history, apply);
  map.changed = !AtSavedState(history);
  return taken;
}

// True when every cell ends as it began and no size changed. A cell's state before the step
// is what its first change found there, after it what its last change left.
bool ChangesNothing(const UndoStep& step) {
  const std::size_t count = RecordCount<MapChange>(step);
  for (std::size_t i = 0; i < count; ++i) {
    const MapChange first = RecordAt<MapChange>(step, i);
    if (!IsCell(first)) return false;
    bool seenBefore = false;
    for (std::size_t j = 0; j < i && !seenBefore; ++j)
      seenBefore = RecordAt<MapChange>(step, j).key == first.key;
    if (seenBefore) continue;
    MapChange last = first;
    for (std::size_t j = i + 1; j < count; ++j) {
      const MapChange later = RecordAt<MapChange>(step, j);
      if (later.key == first.key) last = later;
    }
    const bool heldBefore = first.kind == MapChange::Kind::CellErased;
    const bool heldAfter = last.kind == MapChange::Kind::CellPlaced;
    if (heldBefore != heldAfter) return false;
    if (heldBefore && !(first.iconName == last.iconName)) return false;
  }
  return true;
}

}  // namespace

StepRecorded EndMapStep(UndoLog& history) {
  const UndoStep* step = StepBeingRecorded(history);
  if (step != nullptr && ChangesNothing(*step)) DropStepBeingRecorded(history);
  return EndUndoStep(history);
}

void RecordCellPlaced(UndoLog& history, const MapCell& cell) {
  MapChange change;
  change.kind = MapChange::Kind::CellPlaced;
  change.key = cell.key;
  change.iconName = cell.iconName;
  Record(history, change);
}

void RecordCellErased(UndoLog& history, const MapCell& cell) {
  MapChange change;
  change.kind = MapChange::Kind::CellErased;
  change.key = cell.key;
  change.iconName = cell.iconName;
  Record(history, change);
}

void RecordMapWidth(UndoLog& history, int before, int after) {
  RecordSize(history, MapChange::Kind::Width, before, after);
}

void RecordMapLength(UndoLog& history, int before, int after) {
  RecordSize(history, MapChange::Kind::Length, before, after);
}

bool PlaceCellRecorded(HexMap& map, UndoLog& history, const MapCell& cell) {
  if (!InsertCell(cell, map.root)) return false;
  RecordCellPlaced(history, cell);
  map.changed = true;
  return true;
}

void EraseCellRecorded(HexMap& map, UndoLog& history, CellKey key) {
  const MapCell cell{key, FindCellIcon(key, map.root)};
  if (!DeleteCell(key, map.root)) return;
  RecordCellErased(history, cell);
  map.changed = true;
}

MapStepTaken UndoMapStep(HexMap& map, UndoLog& history, const CellShown& shown) {
  return Take(map, history, shown, false);
}

MapStepTaken RedoMapStep(HexMap& map, UndoLog& history, const CellShown& shown) {
  return Take(map, history, shown, true);
}
