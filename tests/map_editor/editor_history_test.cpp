// Undo, redo and the mouse on the editing screen, in-process: walks of keys checked after
// each key against a model that keeps every state the map went through, and clicks, drags
// and the wheel at pixels worked out from the view.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "map/hex_grid.h"
#include "map/map_history.h"
#include "map_editor/editor_dialogs.h"
#include "map_editor/editor_fixture.h"
#include "map_editor/map_drawing.h"
#include "map_editor/map_editor.h"
#include "platform/mouse.h"
#include "support/recording_backend.h"
#include "ui/feedback.h"

namespace {

// What the map holds: its size and the icon on each cell, and the cells in the tree's
// pre-order, the order a save writes them in: a state the history gives back must save the
// same bytes.
struct MapState {
  int width = 10, length = 10;
  std::map<CellKey, std::string> cells;
  std::vector<CellKey> preOrder;
  friend bool operator==(const MapState&, const MapState&) = default;
};

MapState StateOfMap() {
  MapState s{Map.width, Map.length, {}, {}};
  ForEachCellPreOrder(Map.root, [&](const MapCell& c) {
    s.cells[c.key] = c.iconName.str();
    s.preOrder.push_back(c.key);
  });
  return s;
}

std::string Describe(const MapState& s) {
  std::string text = std::to_string(s.width) + "x" + std::to_string(s.length);
  for (const auto& [key, name] : s.cells)
    text += " " + std::to_string(KeyColumn(key)) + "," + std::to_string(KeyRow(key)) + "=" + name;
  return text;
}

// The same with the order a save writes the cells in.
std::string DescribeSaved(const MapState& s) {
  std::string text = Describe(s) + " saved as";
  for (const CellKey key : s.preOrder) text += " " + std::to_string(key);
  return text;
}

// The cell where two states differ, when they differ in one cell alone.
bool OneCellApart(const MapState& a, const MapState& b, CursorCell& cell) {
  int differing = 0;
  for (const auto* s : {&a, &b})
    for (const auto& [key, name] : s->cells) {
      const MapState& other = s == &a ? b : a;
      const auto found = other.cells.find(key);
      if (found != other.cells.end() && found->second == name) continue;
      if (s == &b && a.cells.count(key)) continue;  // counted from A already
      ++differing;
      cell = {KeyColumn(key), KeyRow(key)};
    }
  return differing == 1;
}

// One user action of a walk: keys the screen reads in a row (a dialog's keys with the key
// that opens it), an undo or a redo.
struct Action {
  enum Kind { Keys, Undo, Redo } kind;
  std::vector<Key> keys;
  bool still = false;    // keys that must leave the map as it is
  bool changes = false;  // keys that must change it
};
const Action kU{Action::Undo, {kUndo}}, kR{Action::Redo, {kRedo}};
Action Press(std::vector<Key> keys) { return {Action::Keys, std::move(keys)}; }
Action Still(std::vector<Key> keys) { return {Action::Keys, std::move(keys), true}; }
Action Changes(std::vector<Key> keys) { return {Action::Keys, std::move(keys), false, true}; }

struct Walk {
  const char* name;
  std::vector<std::pair<int, int>> cellsBefore;  // holding BBB, outside any step
  std::vector<Action> actions;
};

void PrintTo(const Walk& w, std::ostream* os) { *os << w.name; }

// clang-format off
const Walk kWalks[] = {
  {"place, undo and redo past both ends", {},
   {Press({kEnter}), Press({kUp}), Press({kEnter}), kU, kU, kU, kR, kR, kR}},
  {"moves alone are no steps", {},
   {Press({kEnter}), Press({kUp}), Press({kPgUp}), kU, kR}},
  {"Del of a cell the map held", {{3, 1}},
   {Press({kRight}), Press({kDel}), kU, kR, kU}},
  {"paint mode: a step per cell painted", {},
   {Press({kF7}), Press({kUp}), Press({kUp}), kU, kU, Press({kRight}), kU, kU, kU}},
  {"undo with paint on paints nothing", {},
   {Press({kF7}), Press({kUp}), kU, kU, kR}},
  {"erase mode gives back what it took", {{1, 2}, {1, 3}},
   {Press({kF8}), Press({kUp}), Press({kUp}), kU, kU, kR, kR}},
  {"both modes: one step takes off and puts on", {{3, 1}},
   {Press({kF7, kF8}), Press({kRight}), kU, kU, kR}},
  {"a new step drops the redo", {},
   {Press({kEnter}), Press({kUp, kEnter}), kU, Press({kRight, kEnter}), kR, kU, kU, kR}},
  {"F5 strands icons, undo gives them back", {{1, 1}, {11, 1}, {20, 10}, {12, 5}},
   {Press({kPgUp}), Press({kEnter}),
    Press({kF5, '5', kEnter}), kU, kR, kU, kU, kR, kR}},
  {"F6 strands icons", {{1, 9}, {4, 10}, {4, 8}},
   {Press({kF6, '8', kEnter}), Press({kEnter}), kU, kU, kR}},
  {"a wider map: a size step with no icons", {},
   {Press({kF5, '2', '0', kEnter}), Press({kCtrlPgUp, kEnter}), kU, kU, kR, kR}},
  {"F5 with the same width is no step", {},
   {Press({kEnter}), Press({kF5, kEnter}), kU, kR}},
  // After an undo or redo the paint/erase step waits for the cursor to move: keys that do
  // not move it (F10 and its window, Down on row 1, F7 twice) leave the cell undone.
  {"erase mode: undo, then keys that do not move", {{1, 1}},
   {Press({kF8}), kU, Still({kF10, ' '}), Still({kDown}), kR, kU, Still({kF9, kEnter}), kR}},
  {"paint mode: redo, then keys that do not move", {},
   {Press({kF7}), Press({kUp}), kU, Still({kF10, ' '}), kR, kU, kU, Still({kF7, kF7}), kR,
    Press({kUp}), kU}},
  // Over a cell that holds the current icon both modes take it off and put it back: no step,
  // and the tree keeps its shape, so that undo back to the start saves what was loaded.
  {"both modes over painted cells with children", {{5, 1}, {3, 1}, {7, 1}, {1, 1}, {4, 1}},
   {Press({kEnter}), Press({kRight}), Press({kF7, kF8}), Press({kLeft}), Press({kRight}),
    Press({kRight}), Press({kLeft}), kU, kU, kU, kU, kU, kU, kR, kR}},
  {"both modes: undo, then a move paints again", {{3, 1}},
   {Press({kF7, kF8}), Press({kRight}), kU, Still({kF10, ' '}), Changes({kLeft, kRight}), kU}},
};
// clang-format on

class EditorHistory : public EditorTest {
 protected:
  // The cursor as the status display shows it.
  CursorCell ShownCursor() const {
    std::string column, row;
    for (const DrawnText& t : JoinFixedText(backend.texts)) {
      if (t.y == 0 && t.x == 120) column = t.text;
      if (t.y == 0 && t.x == 170) row = t.text;
    }
    return {std::stoi(column), std::stoi(row)};
  }
};

class EditorHistoryWalk : public EditorHistory, public ::testing::WithParamInterface<Walk> {};

TEST_P(EditorHistoryWalk, FollowsTheModel) {
  const Walk& walk = GetParam();
  for (const auto& [column, row] : walk.cellsBefore)
    ASSERT_TRUE(InsertCell({MakeCellKey(column, row), "BBB"}, Map.root));
  // The model: every state the map went through, and where the walk stands among them.
  std::vector<MapState> states{StateOfMap()};
  std::size_t at = 0;
  std::size_t next = 0;
  int tones = 0;
  bool started = false;
  backend.onEmptyPoll = [&](long) {
    if (!KeyQueueEmpty()) return;
    if (started) {
      // The screen waits for the next key: check what the last action did.
      const Action& done = walk.actions[next - 1];
      const std::string where = "after action " + std::to_string(next);
      const MapState now = StateOfMap();
      const std::size_t was = at;
      if (done.kind == Action::Keys) {
        if (done.still) {
          EXPECT_EQ(DescribeSaved(now), DescribeSaved(states[at])) << where;
        }
        if (done.changes) {
          EXPECT_NE(DescribeSaved(now), DescribeSaved(states[at])) << where;
        }
        if (!(now == states[at])) {  // a key that changed nothing is no step
          states.resize(at + 1);
          states.push_back(now);
          ++at;
        }
        tones = backend.tones;
      } else {
        const bool can = done.kind == Action::Undo ? at > 0 : at + 1 < states.size();
        if (can) at = done.kind == Action::Undo ? at - 1 : at + 1;
        EXPECT_EQ(DescribeSaved(now), DescribeSaved(states[at])) << where;
        // Nothing to undo or redo: a beep and nothing else.
        EXPECT_EQ(backend.tones, tones + (can ? 0 : 1)) << where;
        tones = backend.tones;
        EXPECT_EQ(Map.changed, at != 0) << where;
        // The cursor goes to the cell the step changed; after a new size to (1, 1).
        const MapState& a = states[std::min(at, was)];
        const MapState& b = states[std::max(at, was)];
        CursorCell cell;
        if (can && (a.width != b.width || a.length != b.length)) {
          EXPECT_EQ(ShownCursor(), (CursorCell{1, 1})) << where;
        } else if (can && OneCellApart(a, b, cell)) {
          EXPECT_EQ(ShownCursor(), cell) << where;
        }
      }
    }
    started = true;
    if (next < walk.actions.size())
      Keys(walk.actions[next++].keys);
    else
      Keys({kEsc});
  };
  EditMap(Map);
  EXPECT_EQ(next, walk.actions.size()) << "the screen ended before the walk did";
}

INSTANTIATE_TEST_SUITE_P(Walks, EditorHistoryWalk, ::testing::ValuesIn(kWalks));

// Random walks of keys, undos, redos, saves, and undos and redos under a heap with little
// room, each checked against a model of the states the map went through: an undo or redo
// lands on the state before or after, tree shape and all (the order a save writes), or, when
// memory ran out part-way, leaves the map as it was, the memory message shown; the history
// still works afterwards where memory allows; the changed flag follows the history when a
// step was taken and stays as it was when none was; after an undo or redo that was taken,
// keys that neither edit nor move the cursor leave the map as the undo left it, in paint and
// erase mode too.
TEST_F(EditorHistory, RandomWalksFollowTheModel) {
  enum Kind { Keys_, Undo, Redo, TightUndo, TightRedo, Save };
  struct Choice {
    Kind kind;
    std::vector<Key> keys;
    bool still = false;  // edits nothing; the paint/erase step alone could change a cell
  };
  // clang-format off
  const std::vector<Choice> choices = {
    {Keys_, {kUp}}, {Keys_, {kDown}}, {Keys_, {kLeft}}, {Keys_, {kRight}}, {Keys_, {kHome}},
    {Keys_, {kPgUp}}, {Keys_, {kEnd}}, {Keys_, {kPgDn}}, {Keys_, {'c'}, true}, {Keys_, {kCtrlPgUp}},
    {Keys_, {kEnter}}, {Keys_, {kEnter}}, {Keys_, {kDel}}, {Keys_, {kDel}},
    {Keys_, {kF7}}, {Keys_, {kF8}},
    {Keys_, {kF5, kEnter}, true}, {Keys_, {kF5, '5', kEnter}}, {Keys_, {kF5, '1', '0', kEnter}},
    {Keys_, {kF6, '5', kEnter}}, {Keys_, {kF6, '1', '0', kEnter}}, {Keys_, {kF6, kEnter}, true},
    {Undo, {kUndo}}, {Undo, {kUndo}}, {Undo, {kUndo}}, {Redo, {kRedo}}, {Redo, {kRedo}},
    {TightUndo, {kUndo}}, {TightRedo, {kRedo}}, {Save, {}},
  };
  // clang-format on
  const std::string kMemoryMessage = "ERROR: Not enough memory to perform the reqested action!";
  SetHeapErrorHook([](std::uint32_t size) {
    if (size != 0) ShowNotEnoughMemory();
  });
  int partWay = 0, movedAfterPartWay = 0, keptWaiting = 0;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    NewMap(Map);
    ClearUndoLog(MapHistory);
    backend.texts.clear();
    // Cells in a random order make a tree with branches, nodes of two children among them.
    std::vector<CellKey> keys;
    for (int column = 1; column <= 20; ++column)
      for (int row = 1; row <= 10; ++row)
        if (random() % 4 == 0) keys.push_back(MakeCellKey(column, row));
    std::shuffle(keys.begin(), keys.end(), random);
    for (const CellKey key : keys) ASSERT_TRUE(InsertCell({key, "BBB"}, Map.root));
    Map.changed = false;

    std::vector<MapState> states{StateOfMap()};
    std::size_t at = 0, floor = 0;
    long saved = 0;  // -1: the saved state is out of reach
    bool tightSeen = false;
    int steps = 0;
    const int length = 60;
    Choice done{Save, {}};
    bool started = false, tight = false, messaged = false, flagBefore = false;
    // An undo or redo was taken and since then only still keys came that left the cursor
    // where it was: the paint/erase step still waits.
    bool paintWaits = false;
    CursorCell cursorBefore{1, 1};
    int tonesBefore = 0;
    std::size_t messagesBefore = 0;
    std::size_t budget = HeapBudget();
    backend.onEmptyPoll = [&](long) {
      if (!KeyQueueEmpty()) return;
      // The memory message waits for a key: the step is still being taken back.
      if (!backend.texts.empty() && backend.texts.back().text == "Press any key to continue...") {
        messaged = true;
        Keys({' '});
        return;
      }
      const bool wasTight = tight;
      if (tight) {
        SetHeapBudget(budget);
        tight = false;
      }
      if (started) {
        const std::string where = "after action " + std::to_string(steps);
        const MapState now = StateOfMap();
        int messages = 0;
        for (std::size_t i = messagesBefore; i < backend.texts.size(); ++i)
          messages += backend.texts[i].text == kMemoryMessage;
        if (done.kind == Keys_) {
          EXPECT_EQ(messages, 0) << where;
          const bool stillHere = done.still && ShownCursor() == cursorBefore;
          if (paintWaits && stillHere) {
            ++keptWaiting;
            EXPECT_EQ(DescribeSaved(now), DescribeSaved(states[at]))
                << where << ": the paint/erase step waits for the cursor to move";
          }
          paintWaits = paintWaits && stillHere;
          if (!(now == states[at])) {
            states.resize(at + 1);
            if (saved > static_cast<long>(at)) saved = -1;
            states.push_back(now);
            ++at;
            EXPECT_TRUE(Map.changed) << where;
          }
        } else if (done.kind != Save) {
          const bool undo = done.kind == Undo || done.kind == TightUndo;
          const bool could = undo ? at > floor : at + 1 < states.size();
          const std::size_t target = undo ? at - 1 : at + 1;
          if (could && DescribeSaved(now) == DescribeSaved(states[target])) {
            at = target;
            paintWaits = true;
            EXPECT_FALSE(messaged) << where;
            EXPECT_EQ(Map.changed, saved != static_cast<long>(at)) << where;
            if (partWay > movedAfterPartWay) ++movedAfterPartWay;
          } else {
            EXPECT_EQ(DescribeSaved(now), DescribeSaved(states[at])) << where;
            EXPECT_EQ(Map.changed, flagBefore) << where << ": no step, the flag stays";
            if (messaged) {
              EXPECT_TRUE(could) << where;
              EXPECT_TRUE(wasTight) << where;
              ++partWay;
            } else {
              // Nothing to take: a beep. With room short, the heap may have given up steps.
              EXPECT_EQ(backend.tones, tonesBefore + 1) << where;
              if (could) {
                EXPECT_TRUE(tightSeen) << where << ": a step went missing";
                if (undo)
                  floor = at;
                else
                  states.resize(at + 1);
              }
            }
          }
        }
      }
      started = true;
      if (steps == length) return Keys({kEsc});
      ++steps;
      done = choices[random() % choices.size()];
      messaged = false;
      cursorBefore = ShownCursor();
      tonesBefore = backend.tones;
      messagesBefore = backend.texts.size();
      flagBefore = Map.changed;
      if (done.kind == Save) {
        MarkUndoSaved(MapHistory);
        Map.changed = false;
        flagBefore = false;
        saved = static_cast<long>(at);
        done.keys = {'x'};  // a key that changes nothing, so that the check runs after it
        done.kind = Keys_;
        done.still = true;
      }
      if (done.kind == TightUndo || done.kind == TightRedo) {
        tight = tightSeen = true;
        budget = HeapBudget();
        SetHeapBudget(HeapBudget() - MemAvail() + (random() % 40) * sizeof(MapNode));
      }
      Keys(done.keys);
    };
    EditMap(Map);
    backend.onEmptyPoll = nullptr;
    if (tight) SetHeapBudget(budget);
    EXPECT_EQ(steps, length);
  }
  EXPECT_GT(partWay, 0) << "no walk ran short of memory part-way";
  EXPECT_GT(movedAfterPartWay, 0) << "no walk went on undoing after running short";
  EXPECT_GT(keptWaiting, 0) << "no still key came right after an undo or redo";
}

TEST_F(EditorHistory, UndoBackToTheStateOnEntryClearsTheChangedFlagWhateverTheWay) {
  Map.changed = false;
  Keys({kEnter, kUp, kEnter, kUndo, kUndo, kEsc});
  EditMap(Map);
  EXPECT_FALSE(Map.changed);
  Keys({kRedo, kEsc});
  EditMap(Map);
  EXPECT_TRUE(Map.changed) << "the history outlives the visit";
  MarkUndoSaved(MapHistory);  // as a save does
  Map.changed = false;
  Keys({kUndo, kRedo, kEsc});
  EditMap(Map);
  EXPECT_FALSE(Map.changed);
}

// ---- The mouse ----

// The screen pixel of a map point in the view the screen showed last.
struct Pixel {
  int x, y;
};
Pixel PixelOf(double x, double y) {
  const EditorState& s = SavedEditorState();
  const MapView view = ScreenView(Map, s.originX, s.originY);
  return {1 + MapToScreenX(view, x), 26 + MapToScreenY(view, y)};
}

void Push(MouseAction action, MouseButton button, Pixel p) {
  PushMouseEvent({action, button, p.x, p.y});
}

struct ClickCase {
  const char* what;
  double dx, dy;  // from the centre of the cell (column, row), in map units
  int column, row;
  CursorCell picked;
};

// Cell (c, r) has its centre at (15 c - 5, 20 r - 10), ten higher in even columns; its
// corners lie at (+-10, 0) and (+-5, +-10) from it. Each point lies within a unit of an edge.
// clang-format off
const ClickCase kClicks[] = {
  {"odd column, inside the top edge",        0,     9.3,  3, 3, {3, 3}},
  {"odd column, past the top edge",          0,    10.7,  3, 3, {3, 4}},
  {"odd column, inside the bottom edge",     2,    -9.3,  3, 3, {3, 3}},
  {"odd column, past the bottom edge",       2,   -10.7,  3, 3, {3, 2}},
  {"odd column, inside the upper right",     6.8,   5,    3, 3, {3, 3}},
  {"odd column, past the upper right",       8.2,   5,    3, 3, {4, 3}},
  {"odd column, inside the lower left",     -6.8,  -5,    3, 3, {3, 3}},
  {"odd column, past the lower left",       -8.2,  -5,    3, 3, {2, 2}},
  {"odd column, by the left corner",        -9.3,   0,    3, 3, {3, 3}},
  {"even column, inside the top edge",       -3,    9.3,  4, 2, {4, 2}},
  {"even column, past the top edge",         -3,   10.7,  4, 2, {4, 3}},
  {"even column, inside the upper left",    -6.8,   5,    4, 2, {4, 2}},
  {"even column, past the upper left",      -8.2,   5,    4, 2, {3, 3}},
  {"even column, inside the lower right",    6.8,  -5,    4, 2, {4, 2}},
  {"even column, past the lower right",      8.2,  -5,    4, 2, {5, 2}},
  {"even column, by the right corner",       9.3,   0,    4, 2, {4, 2}},
  {"column 1, past its left corner",       -10.7,   0,    1, 2, {1, 1}},  // not on the map
  {"row 1, below its bottom edge",           0,   -10.7,  1, 1, {1, 1}},
};
// clang-format on

TEST_F(EditorHistory, AClickPicksTheCellWhoseHexagonHoldsThePixel) {
  for (const ClickCase& c : kClicks) {
    // Each case starts on (1, 1) in the view of a fresh visit.
    NewMap(Map);
    Keys({kEsc});
    EditMap(Map);
    const Pixel p = PixelOf(CellCentreX(c.column) + c.dx, CellCentreY(c.column, c.row) + c.dy);
    Push(MouseAction::Press, MouseButton::Left, p);
    Push(MouseAction::Release, MouseButton::Left, p);
    backend.onEmptyPoll = [](long) {
      if (MouseQueueEmpty() && KeyQueueEmpty()) Keys({kEsc});
    };
    EditMap(Map);
    backend.onEmptyPoll = nullptr;
    EXPECT_EQ(SavedEditorState().cursorColumn, c.picked.column) << c.what;
    EXPECT_EQ(SavedEditorState().cursorRow, c.picked.row) << c.what;
  }
}

// Runs one visit that takes the mouse events Pushes queues, then Esc.
void VisitWithMouse(const std::function<void()>& pushes, std::vector<Key> after = {}) {
  Keys({kEsc});
  EditMap(Map);  // the view to aim at
  pushes();
  RecordingBackend& backend = static_cast<RecordingBackend&>(CurrentBackend());
  bool keyed = false;
  backend.onEmptyPoll = [&](long) {
    if (!MouseQueueEmpty() || !KeyQueueEmpty() || keyed) return;
    keyed = true;
    after.push_back(kEsc);
    Keys(after);
  };
  EditMap(Map);
  backend.onEmptyPoll = nullptr;
}

Pixel CellPixel(int column, int row) {
  return PixelOf(CellCentreX(column), CellCentreY(column, row));
}

TEST_F(EditorHistory, AClickInPaintModePlacesAndADragPaintsEveryCellItCrossesAsOneStep) {
  Keys({kF7, kEsc});  // paint on: (1, 1) painted at once
  EditMap(Map);
  VisitWithMouse([] {
    Push(MouseAction::Press, MouseButton::Left, CellPixel(3, 1));
    for (int column = 3; column <= 7; column += 2) {
      const Pixel p = CellPixel(column, 1);
      for (int dx = -3; dx <= 3; ++dx) Push(MouseAction::Drag, MouseButton::Left, {p.x + dx, p.y});
    }
    Push(MouseAction::Release, MouseButton::Left, CellPixel(7, 1));
  });
  EXPECT_EQ(Describe(StateOfMap()), "10x10 1,1=AAA 3,1=AAA 5,1=AAA 7,1=AAA");
  EXPECT_EQ(SavedEditorState().cursorColumn, 7);
  Keys({kF7, kUndo, kEsc});  // paint off, then one undo
  EditMap(Map);
  EXPECT_EQ(Describe(StateOfMap()), "10x10 1,1=AAA") << "the whole drag was one step";
  EXPECT_EQ(SavedEditorState().cursorColumn, 3) << "undo ends where the drag began";
}

TEST_F(EditorHistory, ARightClickMovesTheCursorAndDoesWhatInsDoes) {
  VisitWithMouse([] { Push(MouseAction::Press, MouseButton::Right, CellPixel(4, 2)); },
                 {kDown, kEnter});  // in the chooser: BBB
  EXPECT_EQ(Describe(StateOfMap()), "10x10 4,2=BBB");
  EXPECT_EQ(SavedEditorState().cursorColumn, 4);
  EXPECT_EQ(SavedEditorState().cursorRow, 2);
}

TEST_F(EditorHistory, TheWheelOverTheWorkAreaZoomsWithinTheScaleDialogsRange) {
  Keys({kEsc});
  EditMap(Map);
  struct {
    MouseAction action;
    int notches;
    Pixel at;
    double scale;
  } cases[] = {
      {MouseAction::WheelUp, 1, {300, 300}, 3.75},   {MouseAction::WheelDown, 2, {300, 300}, 2.4},
      {MouseAction::WheelUp, 20, {5, 30}, 15.0},      // kept at the dialog's largest
      {MouseAction::WheelUp, 1, {300, 10}, 15.0},     // over the status lines: nothing
      {MouseAction::WheelDown, 1, {638, 466}, 12.0},  // the last pixel of the work area
  };
  for (const auto& c : cases) {
    VisitWithMouse([&] {
      for (int i = 0; i < c.notches; ++i) Push(c.action, MouseButton::None, c.at);
    });
    EXPECT_DOUBLE_EQ(Map.scale, c.scale);
  }
  // The status shows the scale, and the view is centred on the cursor as after F4.
  double x = 0, y = 0;
  CentreViewOn(Map, 1, 1, x, y);
  EXPECT_DOUBLE_EQ(SavedEditorState().originX, x);
  EXPECT_DOUBLE_EQ(SavedEditorState().originY, y);
  std::string shown;
  for (const DrawnText& t : JoinFixedText(backend.texts))
    if (t.x == 260 && t.y == 0) shown = t.text;
  EXPECT_EQ(shown, "12.00");
}

}  // namespace
