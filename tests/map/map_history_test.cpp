#include "map/map_history.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/memory.h"

namespace {

// A map as the user sees it: its size and the icon on each occupied cell.
// With the keys in the tree's pre-order, the order in which a save writes them: a state
// comes back with its tree's shape, so that saving it again writes the same bytes.
struct Picture {
  int width = 10, length = 10;
  std::map<CellKey, std::string> cells;
  std::string preOrder;
};

Picture PictureOf(const HexMap& map) {
  Picture p{map.width, map.length, {}, {}};
  ForEachCellPreOrder(map.root, [&](const MapCell& cell) {
    EXPECT_FALSE(p.cells.count(cell.key)) << "cell " << cell.key << " twice";
    p.cells[cell.key] = cell.iconName.str();
    p.preOrder += " " + std::to_string(cell.key);
  });
  return p;
}

std::string Describe(const Picture& p) {
  std::string text = std::to_string(p.width) + "x" + std::to_string(p.length);
  for (const auto& [key, name] : p.cells)
    text += " " + std::to_string(KeyColumn(key)) + "," + std::to_string(KeyRow(key)) + "=" + name;
  return text + " in pre-order" + p.preOrder;
}

// The edits, made as the editing screen makes them: the tree and the step together.
struct Editor {
  HexMap map;
  UndoLog history;
  std::vector<std::pair<MapCell, bool>> shown;  // what the screen was asked to draw

  ~Editor() { ClearMap(map.root); }

  void Place(int column, int row, const char* name) {
    const MapCell cell{MakeCellKey(column, row), name};
    ASSERT_TRUE(InsertCell(cell, map.root));
    RecordCellPlaced(history, cell);
    map.changed = true;
  }
  void Erase(int column, int row) {
    const CellKey key = MakeCellKey(column, row);
    EraseCellRecorded(map, history, key);
    map.changed = true;
  }
  // The width dialog: the new width, then every stranded cell, row by row.
  void Narrow(int width) {
    const int old = map.width;
    map.width = static_cast<std::int16_t>(width);
    RecordMapWidth(history, old, width);
    for (int y = 1; y <= map.length; ++y)
      for (int x = 2 * width + 1; x <= 2 * old; ++x)
        if (CellOccupied(MakeCellKey(x, y), map.root)) Erase(x, y);
  }
  void Shorten(int length) {
    const int old = map.length;
    map.length = static_cast<std::int16_t>(length);
    RecordMapLength(history, old, length);
    for (int x = 1; x <= 2 * map.width; ++x)
      for (int y = length + 1; y <= old; ++y)
        if (CellOccupied(MakeCellKey(x, y), map.root)) Erase(x, y);
  }
  CellShown Shown() {
    return [this](const MapCell& cell, bool placed) { shown.push_back({cell, placed}); };
  }
};

// One key of a walk. Edits is what the key does to the map (nothing for an undo or redo).
struct Key {
  enum Kind { Edit, Undo, Redo, Save } kind;
  void (*edit)(Editor&) = nullptr;
};

// The model: every state the map went through, and where the walk stands.
struct Model {
  // states[at] is what the map should hold now; undo reaches the states before it, redo those
  // after it. saved is the index of the last saved state, at first the empty map.
  std::vector<Picture> states;
  std::size_t at = 0;
  std::size_t saved = 0;
};

struct Walk {
  const char* name;
  std::vector<Key> keys;
};

// clang-format off
const Key kUndo{Key::Undo}, kRedo{Key::Redo}, kSave{Key::Save};
Key Do(void (*edit)(Editor&)) { return {Key::Edit, edit}; }

void PlaceA(Editor& e)   { e.Place(1, 1, "A"); }
void PlaceB(Editor& e)   { e.Place(2, 1, "B"); }
void PlaceFar(Editor& e) { e.Place(20, 10, "FAR"); }
void EraseA(Editor& e)   { e.Erase(1, 1); }
// Paint and erase both on, over an occupied cell: the old icon goes, the current one comes.
void Repaint(Editor& e)  { e.Erase(1, 1); e.Place(1, 1, "C"); }
void Narrow5(Editor& e)  { e.Narrow(5); }
// (3, 1) at the root with (1, 1) and (5, 1) below it, and (4, 1) under (5, 1).
void PlaceFour(Editor& e) { e.Place(3, 1, "R"); e.Place(1, 1, "L"); e.Place(5, 1, "S"); e.Place(4, 1, "T"); }
void EraseRoot(Editor& e) { e.Erase(3, 1); }
void EraseS(Editor& e)    { e.Erase(5, 1); }
void Narrow2(Editor& e)   { e.Narrow(2); }
void Shorten5(Editor& e) { e.Shorten(5); }

const std::vector<Walk> kWalks = {
  {"place undo redo",            {Do(PlaceA), kUndo, kRedo, kUndo, kUndo, kRedo, kRedo}},
  {"erase comes back",           {Do(PlaceA), Do(EraseA), kUndo, kUndo, kRedo, kRedo}},
  {"one step of two changes",    {Do(PlaceA), Do(Repaint), kUndo, kRedo}},
  {"a new step drops the redo",  {Do(PlaceA), Do(PlaceB), kUndo, Do(PlaceFar), kRedo, kUndo, kUndo}},
  {"stranded icons come back",   {Do(PlaceA), Do(PlaceFar), Do(Narrow5), kUndo, kRedo, kUndo}},
  {"shorter, then narrower",     {Do(PlaceFar), Do(Shorten5), Do(Narrow5), kUndo, kUndo, kRedo, kRedo}},
  {"undo to the saved state",    {Do(PlaceA), kSave, Do(PlaceB), kUndo, kRedo, kUndo, kUndo, kRedo}},
  {"a node of two children",     {Do(PlaceFour), kSave, Do(EraseRoot), kUndo, kRedo, kUndo}},
  {"a node of one child",        {Do(PlaceFour), Do(EraseS), kUndo, kRedo, Do(EraseRoot), kUndo, kUndo}},
  {"stranded from a deep tree",  {Do(PlaceFour), Do(Narrow2), kUndo, kRedo, kUndo, kUndo}},
};
// clang-format on

void PrintTo(const Walk& walk, std::ostream* os) { *os << walk.name; }

class MapHistoryWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(MapHistoryWalk, ComesBackToEveryStateItPassed) {
  Editor e;
  Model model;
  model.states.push_back(PictureOf(e.map));
  for (std::size_t i = 0; i < GetParam().keys.size(); ++i) {
    const Key& key = GetParam().keys[i];
    switch (key.kind) {
      case Key::Edit:
        BeginUndoStep(e.history);
        key.edit(e);
        ASSERT_EQ(EndUndoStep(e.history), StepRecorded::Recorded);
        // A new step cuts off what redo could reach: with three states and at = 1, the third goes
        // before the new one is added.
        model.states.resize(model.at + 1);
        // If the saved state was cut off, no undo or redo can reach it. SIZE_MAX matches no
        // position, so the map counts as changed until the next save.
        if (model.saved > model.at) model.saved = SIZE_MAX;
        model.states.push_back(PictureOf(e.map));
        ++model.at;
        break;
      case Key::Undo: {
        const MapStepTaken taken = UndoMapStep(e.map, e.history, e.Shown());
        EXPECT_EQ(taken.outcome, model.at > 0 ? UndoOutcome::Done : UndoOutcome::Nothing);
        if (model.at > 0) --model.at;
        break;
      }
      case Key::Redo: {
        const MapStepTaken taken = RedoMapStep(e.map, e.history, e.Shown());
        const bool can = model.at + 1 < model.states.size();
        EXPECT_EQ(taken.outcome, can ? UndoOutcome::Done : UndoOutcome::Nothing);
        if (can) ++model.at;
        break;
      }
      case Key::Save:
        MarkUndoSaved(e.history);
        e.map.changed = false;
        model.saved = model.at;
        break;
    }
    const Picture expected = model.states[model.at];
    EXPECT_EQ(Describe(PictureOf(e.map)), Describe(expected)) << "after key " << i + 1;
    // After an edit or a save the flag was set by the test's own code, so it is compared just
    // where undo or redo had to work it out.
    if (key.kind == Key::Undo || key.kind == Key::Redo) {
      EXPECT_EQ(e.map.changed, model.at != model.saved) << "after key " << i + 1;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Walks, MapHistoryWalk, ::testing::ValuesIn(kWalks));

TEST(MapHistory, TellsTheScreenEachCellAndWhereTheStepBeganOrEnded) {
  Editor e;
  BeginUndoStep(e.history);
  e.Place(1, 1, "A");
  e.Place(3, 1, "B");
  EndUndoStep(e.history);
  const MapStepTaken undone = UndoMapStep(e.map, e.history, e.Shown());
  EXPECT_TRUE(undone.hasCell);
  EXPECT_FALSE(undone.sizeChanged);
  EXPECT_EQ(undone.cell, MakeCellKey(1, 1)) << "undo ends where the step began";
  // Undo takes off the last cell first, so (3, 1) is reported before (1, 1). The size is asserted
  // because the lines below index into shown.
  ASSERT_EQ(e.shown.size(), 2u);
  EXPECT_EQ(e.shown[0].first.key, MakeCellKey(3, 1));
  EXPECT_FALSE(e.shown[0].second) << "taken off";
  const MapStepTaken redone = RedoMapStep(e.map, e.history, e.Shown());
  EXPECT_EQ(redone.cell, MakeCellKey(3, 1)) << "redo ends where the step ended";
  ASSERT_EQ(e.shown.size(), 4u);
  EXPECT_EQ(e.shown[3].first.iconName, IconName("B"));
  EXPECT_TRUE(e.shown[3].second);
}

// A width confirmed unchanged marks the map changed and makes no step; an undo or redo that
// finds nothing to take must leave the mark.
TEST(MapHistory, NothingToUndoOrRedoLeavesTheChangedFlag) {
  Editor e;
  e.map.changed = true;
  EXPECT_EQ(UndoMapStep(e.map, e.history, e.Shown()).outcome, UndoOutcome::Nothing);
  EXPECT_TRUE(e.map.changed);
  EXPECT_EQ(RedoMapStep(e.map, e.history, e.Shown()).outcome, UndoOutcome::Nothing);
  EXPECT_TRUE(e.map.changed);
}

TEST(MapHistory, ASizeStepSaysSo) {
  Editor e;
  BeginUndoStep(e.history);
  e.Narrow(5);
  EndUndoStep(e.history);
  const MapStepTaken taken = UndoMapStep(e.map, e.history, e.Shown());
  EXPECT_TRUE(taken.sizeChanged);
  EXPECT_FALSE(taken.hasCell);
  EXPECT_EQ(e.map.width, 10);
}

// A step that runs out of memory part-way is taken back: the map is as before the undo, tree
// and all, and the history stands where it stood, so that the undo works once there is
// memory again.
TEST(MapHistory, AnUndoThatRunsOutOfMemoryPartWayChangesNothing) {
  Editor e;
  for (int column = 11; column <= 20; ++column) e.Place(column, 1 + column % 3, "FAR");
  e.Place(3, 1, "R");  // outside any step
  MarkUndoSaved(e.history);
  BeginUndoStep(e.history);
  e.Narrow(5);
  EndUndoStep(e.history);
  const std::string narrowed = Describe(PictureOf(e.map));
  for (int room : {0, 4}) {
    SCOPED_TRACE(std::to_string(room) + " cells' room");
    e.shown.clear();
    const std::size_t budget = HeapBudget();
    SetHeapBudget(HeapBudget() - MemAvail() + room * sizeof(MapNode));
    const MapStepTaken taken = UndoMapStep(e.map, e.history, e.Shown());
    SetHeapBudget(budget);
    EXPECT_EQ(taken.outcome, UndoOutcome::OutOfMemory);
    EXPECT_EQ(Describe(PictureOf(e.map)), narrowed);
    EXPECT_TRUE(e.map.changed);
    EXPECT_TRUE(CanUndo(e.history));
    EXPECT_FALSE(CanRedo(e.history));
    // Each cell put back was taken off again on the screen too.
    ASSERT_EQ(e.shown.size(), 2u * room);
    for (int i = 0; i < room; ++i) {
      EXPECT_TRUE(e.shown[i].second);
      EXPECT_EQ(e.shown[2 * room - 1 - i].first.key, e.shown[i].first.key);
      EXPECT_FALSE(e.shown[2 * room - 1 - i].second);
    }
  }
  EXPECT_EQ(UndoMapStep(e.map, e.history, e.Shown()).outcome, UndoOutcome::Done);
  EXPECT_EQ(e.map.width, 10);
  EXPECT_EQ(PictureOf(e.map).cells.size(), 11u);
  EXPECT_FALSE(e.map.changed) << "back at the saved state";
  EXPECT_EQ(RedoMapStep(e.map, e.history, e.Shown()).outcome, UndoOutcome::Done);
  EXPECT_EQ(Describe(PictureOf(e.map)), narrowed);
}

}  // namespace

namespace {

// With paint and erase both on, a key over a painted cell takes its icon off and puts the
// same one back: a step that changes nothing is no step, and the tree keeps its shape though
// the cell went out of it and came back (here the root, with a child on either side).
TEST(MapHistory, AStepWhoseChangesCancelOutIsNoStepAndKeepsTheTree) {
  const MapCell a{MakeCellKey(3, 2), "A"}, b{MakeCellKey(3, 2), "B"}, c{MakeCellKey(7, 1), "A"};
  struct Case {
    const char* what;
    std::vector<std::pair<MapCell, bool>> changes;  // true: placed, false: erased
    bool step;
  };
  const Case cases[] = {
      {"taken off and put back", {{a, false}, {a, true}}, false},
      {"put on and taken off", {{a, true}, {a, false}}, false},
      {"another icon put back", {{a, false}, {b, true}}, true},
      {"one of two cells changed", {{a, false}, {a, true}, {c, true}}, true},
      {"taken off twice and put back once", {{a, false}, {a, true}, {a, false}}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Editor e;
    if (!k.changes.front().second) e.Place(3, 2, "A");
    e.Place(1, 1, "L");
    e.Place(5, 1, "R");
    const std::string before = Describe(PictureOf(e.map));
    BeginUndoStep(e.history);
    for (const auto& [cell, placed] : k.changes) {
      if (placed)
        e.Place(KeyColumn(cell.key), KeyRow(cell.key), cell.iconName.str().c_str());
      else
        e.Erase(KeyColumn(cell.key), KeyRow(cell.key));
    }
    EXPECT_EQ(EndMapStep(e.history, e.map),
              k.step ? StepRecorded::Recorded : StepRecorded::Nothing);
    if (!k.step) {
      EXPECT_EQ(Describe(PictureOf(e.map)), before);
    }
  }
  Editor e;
  BeginUndoStep(e.history);
  e.Narrow(6);
  EXPECT_EQ(EndMapStep(e.history, e.map), StepRecorded::Recorded) << "a new size is a change";
}

}  // namespace
