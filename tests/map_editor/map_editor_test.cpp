// The editing screen, in-process: the cursor moves as a table of (from, key, to), then the
// screen itself driven by queued keys: placing, painting and erasing, the status display,
// the view kept around the cursor, both cursors while they wait, and what one visit leaves
// for the next.

#include "map_editor/map_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/numbers.h"
#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "map/hex_grid.h"
#include "map_editor/editor_dialogs.h"
#include "platform/graphics.h"
#include "support/hand_icons.h"
#include "support/recording_backend.h"
#include "ui/screen_globals.h"

namespace {

struct MoveCase {
  const char* name;
  CursorCell from;
  Key key;
  int width, length;
  CursorCell to;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class CursorMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(CursorMoves, GoToTheHexagonNeighbour) {
  const MoveCase& c = GetParam();
  const CursorCell to = MoveCursor(c.from, c.key, c.width, c.length);
  EXPECT_EQ(to.column, c.to.column);
  EXPECT_EQ(to.row, c.to.row);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, CursorMoves, ::testing::Values(
  // An even column sits half a row higher than its odd neighbours.
  MoveCase{"EvenColumnUpLeft",         {2, 3},   kHome,      10, 10, {1, 4}},
  MoveCase{"EvenColumnUpRight",        {2, 3},   kPgUp,      10, 10, {3, 4}},
  MoveCase{"EvenColumnDownLeft",       {2, 3},   kEnd,       10, 10, {1, 3}},
  MoveCase{"EvenColumnDownRight",      {2, 3},   kPgDn,      10, 10, {3, 3}},
  MoveCase{"OddColumnUpLeft",          {3, 3},   kHome,      10, 10, {2, 3}},
  MoveCase{"OddColumnUpRight",         {3, 3},   kPgUp,      10, 10, {4, 3}},
  MoveCase{"OddColumnDownLeft",        {3, 3},   kEnd,       10, 10, {2, 2}},
  MoveCase{"OddColumnDownRight",       {3, 3},   kPgDn,      10, 10, {4, 2}},
  MoveCase{"UpKeepsTheColumn",         {3, 3},   kUp,        10, 10, {3, 4}},
  MoveCase{"DownKeepsTheColumn",       {3, 3},   kDown,      10, 10, {3, 2}},
  // At the top row the upward diagonals slide along the edge.
  MoveCase{"UpAtTheTopRow",            {2, 10},  kUp,        10, 10, {2, 10}},
  MoveCase{"UpLeftAtTheTopRow",        {2, 10},  kHome,      10, 10, {1, 10}},
  MoveCase{"UpRightAtTheTopRow",       {2, 10},  kPgUp,      10, 10, {3, 10}},
  // At the bottom row the downward diagonals slide along the edge.
  MoveCase{"DownLeftAtTheCorner",      {1, 1},   kEnd,       10, 10, {1, 1}},
  MoveCase{"LeftAtTheCorner",          {1, 1},   kLeft,      10, 10, {1, 1}},
  MoveCase{"DownAtTheCorner",          {1, 1},   kDown,      10, 10, {1, 1}},
  MoveCase{"DownRightAtTheCorner",     {1, 1},   kPgDn,      10, 10, {2, 1}},
  MoveCase{"DownLeftOnTheBottomRow",   {3, 1},   kEnd,       10, 10, {2, 1}},
  MoveCase{"DownRightOnTheBottomRow",  {3, 1},   kPgDn,      10, 10, {4, 1}},
  // Left and Right jump two columns and stop at the first and the last.
  MoveCase{"LeftJumpsTwoColumns",      {5, 4},   kLeft,      10, 10, {3, 4}},
  MoveCase{"LeftFromColumn2",          {2, 4},   kLeft,      10, 10, {1, 4}},
  MoveCase{"RightJumpsTwoColumns",     {5, 4},   kRight,     10, 10, {7, 4}},
  MoveCase{"RightFromTheLastButOne",   {19, 4},  kRight,     10, 10, {20, 4}},
  MoveCase{"RightAtTheLastColumn",     {20, 4},  kRight,     10, 10, {20, 4}},
  MoveCase{"UpRightAtTheLastColumn",   {20, 4},  kPgUp,      10, 10, {20, 4}},
  MoveCase{"DownRightAtTheLastColumn", {20, 4},  kPgDn,      10, 10, {20, 4}},
  MoveCase{"UpLeftAtTheFirstColumn",   {1, 4},   kHome,      10, 10, {1, 4}},
  // The corners and the centre.
  MoveCase{"CtrlHomeTopLeft",          {7, 4},   kCtrlHome,  12, 30, {1, 30}},
  MoveCase{"CtrlEndBottomLeft",        {7, 4},   kCtrlEnd,   12, 30, {1, 1}},
  MoveCase{"CtrlPgUpTopRight",         {7, 4},   kCtrlPgUp,  12, 30, {24, 30}},
  MoveCase{"CtrlPgDnBottomRight",      {7, 4},   kCtrlPgDn,  12, 30, {24, 1}},
  MoveCase{"CentreOnLength5",          {1, 1},   'C',        10, 5,  {10, 2}},
  MoveCase{"CentreOnLength7",          {1, 1},   'C',        10, 7,  {10, 4}},
  MoveCase{"LowerCaseCentre",          {1, 1},   'c',        10, 7,  {10, 4}},
  MoveCase{"OtherKeysStay",            {3, 3},   'x',        10, 10, {3, 3}},
  MoveCase{"FunctionKeysDoNotMove",    {3, 3},   kF1,        10, 10, {3, 3}}),
  [](const auto& test) { return std::string(test.param.name); });
// clang-format on

IconDef* AddTestIcon(const char* name) {
  IconDef* cursor = nullptr;
  EXPECT_TRUE(AddIcon(Icons, cursor, name));
  return cursor;
}

std::string CellIcon(int column, int row) {
  return FindCellIcon(MakeCellKey(column, row), Map.root).str();
}

void PutCell(int column, int row, const char* name) {
  ASSERT_TRUE(InsertCell(MapCell{MakeCellKey(column, row), name}, Map.root));
}

// A fresh map and a library of AAA and BBB, each with no commands (they draw nothing, which
// is all these cases need: what they check is the map).
class EditorScreen : public UiTest {
 protected:
  // The view origin as the last visit left it.
  double originX = 0.0, originY = 0.0;

  void SetUp() override {
    UiTest::SetUp();
    NewMap(Map);
    ClearIconLibrary(Icons);
    AddTestIcon("AAA");
    AddTestIcon("BBB");
    cursorStyle = CursorStyle::Blinking;
  }
  void TearDown() override {
    NewMap(Map);
    ClearIconLibrary(Icons);
    cursorStyle = CursorStyle::Blinking;
    UiTest::TearDown();
  }

  // One visit with these keys; the last is normally Esc.
  void Edit(const std::vector<int>& keys) {
    Keys(keys);
    EditMap(Map);
    EXPECT_TRUE(KeyQueueEmpty()) << "the screen ended before its keys were used";
    originX = SavedEditorState().originX;
    originY = SavedEditorState().originY;
  }

  // A pixel in the work area, far from the cursor, that only a redraw clears.
  static void MarkWorkArea() {
    FullScreenView();
    PutPixel(600, 400, 9);
  }
  static bool MarkStands() { return ScreenPixel(600, 400) == 9; }

  CursorCell SavedCursor() const {
    return {SavedEditorState().cursorColumn, SavedEditorState().cursorRow};
  }

  // The last text written at (x, y), single characters joined as fixed-pitch text is.
  std::string LastTextAt(int x, int y) const {
    std::string last;
    for (const DrawnText& t : JoinFixedText(backend.texts))
      if (t.x == x && t.y == y) last = t.text;
    return last;
  }
  int CountTextAt(int x, int y, const std::string& text, int colour) const {
    int n = 0;
    for (const DrawnText& t : backend.texts)
      n += t.x == x && t.y == y && t.text == text && t.colour == colour;
    return n;
  }
};

TEST_F(EditorScreen, FirstVisitStartsAtCell11AtScale3CentredAndShowsTheStatus) {
  Edit({kEsc});
  EXPECT_EQ(SavedCursor(), (CursorCell{1, 1}));
  EXPECT_DOUBLE_EQ(Map.scale, 3.0);
  double x = 0, y = 0;
  CentreViewOn(Map, 1, 1, x, y);
  EXPECT_DOUBLE_EQ(originX, x);
  EXPECT_DOUBLE_EQ(originY, y);
  EXPECT_TRUE(Map.editorStateSaved);
  EXPECT_FALSE(Map.redrawPending);
  EXPECT_FALSE(Map.changed);

  EXPECT_EQ(LastTextAt(120, 0), "  1");
  EXPECT_EQ(LastTextAt(170, 0), "  1");
  EXPECT_EQ(LastTextAt(260, 0), " 3.00");
  EXPECT_EQ(LastTextAt(40, 12), " 10");
  EXPECT_EQ(LastTextAt(140, 12), " 10");
}

// The labels of the status display, each placed clear of the number fields and flags.
TEST_F(EditorScreen, StatusLabelsKeepClearOfTheNumberFields) {
  Edit({kF7, kF8, kEsc});
  struct Field {
    int y, x1, x2;
  };
  // clang-format off
  const Field fields[] = {
    {0, 120, 144}, {0, 170, 194}, {0, 260, 300}, {12, 40, 64}, {12, 140, 164},
    {0, 400, 400 + TextWidth("Remove mode on")}, {12, 400, 400 + TextWidth("Paint mode on")},
  };
  // clang-format on
  std::string line1, line2;
  for (const DrawnText& t : backend.texts) {
    // Numbers and flags are not labels.
    const bool number = t.text.find_first_not_of("0123456789. ") == std::string::npos;
    if (number || t.colour != DrawColor || t.x >= 400) continue;
    (t.y == 0 ? line1 : line2) += t.text + "|";
    for (const Field& f : fields) {
      if (f.y == t.y) {
        EXPECT_TRUE(t.x + TextWidth(t.text) < f.x1 || t.x > f.x2)
            << t.text << " at " << t.x << " runs into the field at " << f.x1;
      }
    }
  }
  EXPECT_EQ(line1, "Grid Coordinates (x:|y:|)|Scale (|)|");
  EXPECT_EQ(line2, "Width (|)|Length (|)       Press [F1] for a help screen.|");
  EXPECT_EQ(CountTextAt(1, 0, "Grid Coordinates (x:", 15), 1);
  EXPECT_EQ(CountTextAt(1, 12, "Width (", 15), 1);
}

TEST_F(EditorScreen, CursorPositionIsRewrittenAfterEveryMove) {
  Edit({kPgDn, kUp, kUp, kEsc});
  EXPECT_EQ(SavedCursor(), (CursorCell{2, 3}));
  EXPECT_EQ(LastTextAt(120, 0), "  2");
  EXPECT_EQ(LastTextAt(170, 0), "  3");
  // Written once on entry and once after each of the four keys.
  int rows = 0;
  for (const DrawnText& t : JoinFixedText(backend.texts)) rows += t.x == 170 && t.y == 0;
  EXPECT_EQ(rows, 4);
}

TEST_F(EditorScreen, ModeFlagsAreWrittenOnAndWrittenAgainInTheBackgroundOff) {
  Edit({kF8, kF7, kF8, kF7, kEsc});
  EXPECT_EQ(CountTextAt(400, 0, "Remove mode on", 15), 1);
  EXPECT_EQ(CountTextAt(400, 0, "Remove mode on", 0), 1);
  EXPECT_EQ(CountTextAt(400, 12, "Paint mode on", 15), 1);
  EXPECT_EQ(CountTextAt(400, 12, "Paint mode on", 0), 1);
  EXPECT_EQ(backend.tones, 4);  // the short click of each toggle
}

TEST_F(EditorScreen, EnterPlacesTheCurrentIconOnAnEmptyCell) {
  Edit({kEnter, kRight, kEnter, kEsc});
  EXPECT_EQ(CellIcon(1, 1), "AAA");
  EXPECT_EQ(CellIcon(3, 1), "AAA");
  EXPECT_TRUE(Map.changed);
}

struct RefusedCase {
  const char* name;
  bool occupied;
  int key;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedKeys : public EditorScreen, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedKeys, BeepAndChangeNothing) {
  if (GetParam().occupied) PutCell(1, 1, "BBB");
  Edit({GetParam().key, kEsc});
  EXPECT_EQ(backend.tones, 1);
  EXPECT_EQ(CellIcon(1, 1), GetParam().occupied ? "BBB" : "");
  EXPECT_FALSE(Map.changed);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cells, RefusedKeys, ::testing::Values(
  RefusedCase{"InsOnAnOccupiedCell",   true,  kIns},
  RefusedCase{"EnterOnAnOccupiedCell", true,  kEnter},
  RefusedCase{"DelOnAnEmptyCell",      false, kDel}),
  [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST_F(EditorScreen, DelErasesTheCursorCell) {
  PutCell(1, 1, "BBB");
  Edit({kDel, kEsc});
  EXPECT_EQ(CellIcon(1, 1), "");
  EXPECT_EQ(Map.root, nullptr);
  EXPECT_TRUE(Map.changed);
}

TEST_F(EditorScreen, PaintModeOnAnEmptyCellPlacesTheIconAtOnce) {
  // Paint goes off again before Esc, so only the key that turned it on can have placed it.
  Edit({kF7, kF7, kEsc});
  EXPECT_EQ(CellIcon(1, 1), "AAA");
  EXPECT_TRUE(Map.changed);
}

TEST_F(EditorScreen, DelWithPaintOnErasesAndPaintsTheCurrentIconAgain) {
  PutCell(1, 1, "BBB");
  Edit({kF7, kEsc});
  EXPECT_EQ(CellIcon(1, 1), "BBB");  // an occupied cell is not painted over
  Edit({kDel, kEsc});                // paint mode is still on in the next visit
  EXPECT_EQ(CellIcon(1, 1), "AAA");
}

TEST_F(EditorScreen, EnterWithEraseOnPlacesAndErasesAgain) {
  Edit({kF8, kEnter, kEsc});
  EXPECT_EQ(Map.root, nullptr);
  EXPECT_TRUE(Map.changed);
}

TEST_F(EditorScreen, WithBothModesEveryCellReachedHoldsTheCurrentIcon) {
  PutCell(3, 1, "BBB");
  PutCell(9, 9, "BBB");
  Edit({kF7, kF8, kRight, kPgUp, kUp, kHome, kEsc});
  for (CursorCell c : {CursorCell{1, 1}, {3, 1}, {4, 1}, {4, 2}, {3, 3}})
    EXPECT_EQ(CellIcon(c.column, c.row), "AAA") << c.column << "," << c.row;
  EXPECT_EQ(CellIcon(9, 9), "BBB");  // never reached
  int cells = 0;
  ForEachCellPreOrder(Map.root, [&](const MapCell&) { ++cells; });
  EXPECT_EQ(cells, 6);
}

TEST_F(EditorScreen, EscWithPaintOnPaintsAnEmptyCursorCellBeforeLeaving) {
  Edit({kF7, kEsc});
  ClearMap(Map.root);  // the cursor cell is empty at the next visit, paint still on
  Edit({kEsc});
  EXPECT_EQ(CellIcon(1, 1), "AAA");
}

TEST_F(EditorScreen, AnEmptyLibraryPlacesNothing) {
  ClearIconLibrary(Icons);
  Edit({kF7, kEnter, kEsc});
  EXPECT_EQ(Map.root, nullptr);
  EXPECT_FALSE(Map.changed);
}

TEST_F(EditorScreen, InsPlacesTheChosenIconWhichThenStaysCurrent) {
  // In the chooser: Down to BBB, Enter.
  Edit({kIns, kDown, kEnter, kRight, kEnter, kEsc});
  EXPECT_EQ(CellIcon(1, 1), "BBB");
  EXPECT_EQ(CellIcon(3, 1), "BBB");
}

TEST_F(EditorScreen, InsLeftWithEscPlacesNothingButKeepsTheBrowsedIcon) {
  Edit({kIns, kDown, kEsc, kEnter, kEsc});
  EXPECT_EQ(CellIcon(1, 1), "BBB");
  // The next visit starts with the first icon again.
  Edit({kRight, kEnter, kEsc});
  EXPECT_EQ(CellIcon(3, 1), "AAA");
}

// Three cells near (1, 1) hold an icon with a word that is no command, so that every
// drawing of the map around the cursor meets all three.
class CorruptIcons : public EditorScreen {
 protected:
  void SetUp() override {
    EditorScreen::SetUp();
    AddHandIcon("BAD", {"D5,0", "#8085", "D0,5"});
    PutCell(2, 1, "BAD");
    PutCell(3, 2, "BAD");
    PutCell(4, 1, "BAD");
  }

  // The error messages shown, and whether the status display was written again after each
  // before anything else could be shown over it.
  struct Report {
    int errors = 0;
    bool statusAfterEach = true;
  };
  Report Reports() const {
    Report report;
    bool pending = false;
    for (const DrawnText& t : JoinFixedText(backend.texts)) {
      if (t.text == "Error while drawing...") {
        report.statusAfterEach &= !pending;
        pending = true;
        ++report.errors;
      } else if (t.text == "Grid Coordinates (x:") {
        pending = false;
      }
    }
    report.statusAfterEach &= !pending;
    return report;
  }
};

// Entering draws the map (one message and one key for the three cells), F3 draws it again.
// A key for each corrupt cell would have used F3 and Esc as answers.
TEST_F(CorruptIcons, EachRedrawReportsOnceAndTheStatusIsWrittenAgain) {
  Edit({' ', kF3, ' ', kEsc});
  const Report report = Reports();
  EXPECT_EQ(report.errors, 2);
  EXPECT_TRUE(report.statusAfterEach);
}

// The fourth Right brings the cursor within the margin: the view moves and the map is drawn
// again before the screen waits for the next key, and so is the status.
TEST_F(CorruptIcons, TheRedrawThatFollowsTheCursorWritesTheStatusBeforeTheNextKey) {
  Edit({' ', kRight, kRight, kRight, kRight, ' ', kEsc});
  EXPECT_EQ(SavedCursor(), (CursorCell{9, 1}));
  const Report report = Reports();
  EXPECT_EQ(report.errors, 2);
  EXPECT_TRUE(report.statusAfterEach);
}

// Placing and erasing an icon draw one cell: one message each, and the status comes back.
TEST_F(CorruptIcons, PlacingAndErasingACorruptIconReportOnceEach) {
  ClearMap(Map.root);
  ClearIconLibrary(Icons);
  AddHandIcon("BAD", {"D5,0", "#8085", "D0,5"});  // the current icon
  Edit({kEnter, ' ', kDel, ' ', kEsc});
  EXPECT_EQ(Map.root, nullptr);
  const Report report = Reports();
  EXPECT_EQ(report.errors, 2);
  EXPECT_TRUE(report.statusAfterEach);
}

TEST_F(EditorScreen, InsOnAnEmptyLibraryShowsTheChooserMessageAndRewritesTheStatus) {
  ClearIconLibrary(Icons);
  Edit({kIns, ' ', kEsc});
  EXPECT_EQ(Map.root, nullptr);
  EXPECT_EQ(CountTextAt(1, 0, "Grid Coordinates (x:", 15), 2);
}

TEST_F(EditorScreen, LeavingAndComingBackWithoutChangeKeepsTheCursorAndDoesNotRedraw) {
  Edit({kRight, kUp, kEsc});
  const double x = originX, y = originY;
  MarkWorkArea();
  backend.texts.clear();
  Edit({kEsc});
  EXPECT_TRUE(MarkStands());
  EXPECT_EQ(SavedCursor(), (CursorCell{3, 2}));
  EXPECT_DOUBLE_EQ(originX, x);
  EXPECT_DOUBLE_EQ(originY, y);
  EXPECT_EQ(LastTextAt(120, 0), "  3");
  EXPECT_EQ(LastTextAt(170, 0), "  2");
}

TEST_F(EditorScreen, AfterNewMapTheNextVisitStartsFreshAndRedraws) {
  Edit({kRight, kUp, kF7, kEsc});
  NewMap(Map);
  MarkWorkArea();
  Edit({kEsc});
  EXPECT_FALSE(MarkStands());
  EXPECT_EQ(SavedCursor(), (CursorCell{1, 1}));
  EXPECT_FALSE(SavedEditorState().paintMode);
  EXPECT_EQ(Map.root, nullptr);  // paint mode went off with the new map
  EXPECT_DOUBLE_EQ(Map.scale, 3.0);
}

TEST_F(EditorScreen, APendingRedrawKeepsCursorAndScaleButCentresOnTheCursor) {
  Edit({kRight, kRight, kEsc});
  Map.scale = 2.0;
  Map.redrawPending = true;
  MarkWorkArea();
  Edit({kEsc});
  EXPECT_FALSE(MarkStands());
  EXPECT_EQ(SavedCursor(), (CursorCell{5, 1}));
  EXPECT_DOUBLE_EQ(Map.scale, 2.0);
  double x = 0, y = 0;
  CentreViewOn(Map, 5, 1, x, y);
  EXPECT_DOUBLE_EQ(originX, x);
  EXPECT_DOUBLE_EQ(originY, y);
}

struct ViewCase {
  const char* name;
  std::vector<int> moves;
  CursorCell centredOn;  // the cell the view is centred on afterwards
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

class KeepInView : public EditorScreen, public ::testing::WithParamInterface<ViewCase> {};

// At scale 3 on VGA the view centred on (1, 1) shows columns up to 7 and rows up to 4
// with 8 map units to spare; one more step brings the cursor within the margin.
TEST_P(KeepInView, RecentresOnlyWhenTheCursorComesWithinTheMargin) {
  std::vector<int> keys = GetParam().moves;
  keys.push_back(kEsc);
  Edit(keys);
  double x = 0, y = 0;
  CentreViewOn(Map, GetParam().centredOn.column, GetParam().centredOn.row, x, y);
  EXPECT_DOUBLE_EQ(originX, x);
  EXPECT_DOUBLE_EQ(originY, y);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Moves, KeepInView, ::testing::Values(
  ViewCase{"ThreeRightStayInView",  {kRight, kRight, kRight},         {1, 1}},
  ViewCase{"FourRightRecentre",     {kRight, kRight, kRight, kRight}, {9, 1}},
  ViewCase{"ThreeUpStayInView",     {kUp, kUp, kUp},                  {1, 1}},
  ViewCase{"FourUpRecentre",        {kUp, kUp, kUp, kUp},             {1, 5}},
  ViewCase{"F3CentresOnTheCursor",  {kRight, kRight, kUp, kF3},       {5, 2}}),
  [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST_F(EditorScreen, F2FitsTheWholeMapAndRewritesTheScale) {
  Edit({kF2, kEsc});
  EXPECT_DOUBLE_EQ(Map.scale, 637.0 / 305.0);
  EXPECT_DOUBLE_EQ(originX, 0.0);
  EXPECT_DOUBLE_EQ(originY, 210.0);
  EXPECT_EQ(LastTextAt(260, 0), " 2.09");
}

// The middle of the bottom edge of cell (1, 1), in absolute screen pixels.
struct ScreenPoint {
  int x, y;
};
ScreenPoint BottomEdgeOfCell11(double originX, double originY, int dx = 0) {
  const MapView view = ScreenView(Map, originX, originY);
  return {1 + MapToScreenX(view, 10) + dx, 26 + MapToScreenY(view, 0)};
}

TEST_F(EditorScreen, BlinkingCursorSwitchesEveryQuarterSecondAndEndsDrawn) {
  double x = 0, y = 0;
  Map.scale = 3.0;
  CentreViewOn(Map, 1, 1, x, y);
  const ScreenPoint p = BottomEdgeOfCell11(x, y);
  // Each key test, with the virtual time (moved on only by the screen's own rests) and
  // the colour of the outline; a key comes after a second.
  std::vector<std::pair<std::uint64_t, int>> seen;
  backend.onEmptyPoll = [&](long) {
    seen.push_back({backend.now, ScreenPixel(p.x, p.y)});
    if (backend.now >= 1000) PushKey(kEsc);
  };
  Edit({});
  // The first test comes before the cursor is drawn; from then on the outline is off for
  // 250 ms, on for 250 ms, and so on, and a key is looked for at least every 50 ms.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[1].first, 0u);
  for (std::size_t i = 1; i < seen.size(); ++i) {
    if (i > 1) {
      EXPECT_LE(seen[i].first - seen[i - 1].first, 50u);
    }
    // At the turn of a phase the test before the change and the one after it both fall.
    const std::uint64_t t = seen[i].first;
    if (t > 0 && t % 250 == 0) continue;
    const bool on = (t / 250) % 2 == 1;
    EXPECT_EQ(seen[i].second, on ? DrawColor : BackColor) << "at " << seen[i].first << " ms";
  }
  EXPECT_GE(seen.back().first, 1000u);
  EXPECT_EQ(ScreenPixel(p.x, p.y), DrawColor);
}

TEST_F(EditorScreen, BlinkingCursorDrawsNothingWhenAKeyIsAlreadyWaiting) {
  Edit({kEsc});  // drawn map with the grid, no cursor drawn
  const auto before = ScreenCopy();
  Edit({kEsc});
  EXPECT_EQ(ScreenCopy(), before);
}

TEST_F(EditorScreen, DottedCursorShowsBrokenEdgesWhileWaitingAndRestoresThemAfter) {
  cursorStyle = CursorStyle::Dotted;
  double x = 0, y = 0;
  Map.scale = 3.0;
  CentreViewOn(Map, 1, 1, x, y);
  std::string edgeWhileWaiting;
  auto edge = [&] {
    std::string s;
    for (int dx = -12; dx <= 12; ++dx) {
      const ScreenPoint p = BottomEdgeOfCell11(x, y, dx);
      s += ScreenPixel(p.x, p.y) == DrawColor ? '#' : '.';
    }
    return s;
  };
  backend.onEmptyPoll = [&](long) {
    edgeWhileWaiting = edge();
    PushKey(kEsc);
  };
  Edit({});
  EXPECT_NE(edgeWhileWaiting.find('#'), std::string::npos) << edgeWhileWaiting;
  EXPECT_NE(edgeWhileWaiting.find("##.."), std::string::npos) << edgeWhileWaiting;
  EXPECT_EQ(edge(), std::string(25, '#'));
}

TEST_F(EditorScreen, F4WithTheSameScaleDoesNotRedraw) {
  Edit({kEsc});
  MarkWorkArea();
  Edit({kF4, kEnter, kEsc});
  EXPECT_TRUE(MarkStands());
}

TEST_F(EditorScreen, F4WithANewScaleCentresOnTheCursorAndRedraws) {
  Edit({kRight, kEsc});
  MarkWorkArea();
  // A printable key typed first replaces the prefill.
  Edit({kF4, '2', kEnter, kEsc});
  EXPECT_FALSE(MarkStands());
  EXPECT_DOUBLE_EQ(Map.scale, 2.0);
  double x = 0, y = 0;
  CentreViewOn(Map, 3, 1, x, y);
  EXPECT_DOUBLE_EQ(originX, x);
  EXPECT_DOUBLE_EQ(originY, y);
  EXPECT_EQ(LastTextAt(260, 0), " 2.00");
}

struct SizeCase {
  const char* name;
  int key;
  const char* typed;  // replaces the prefill
  int width, length;
  CursorCell cursor;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class SizeKeys : public EditorScreen, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(SizeKeys, ANewSizeSendsTheCursorHomeAndRedraws) {
  const SizeCase& c = GetParam();
  std::vector<int> keys = {kRight, kUp, c.key};
  for (const char* t = c.typed; *t != '\0'; ++t) keys.push_back(*t);
  keys.push_back(kEnter);
  keys.push_back(kEsc);
  Edit(keys);
  EXPECT_EQ(Map.width, c.width);
  EXPECT_EQ(Map.length, c.length);
  EXPECT_EQ(SavedCursor(), c.cursor);
  EXPECT_TRUE(Map.changed);
  EXPECT_EQ(LastTextAt(40, 12), FormatReal(c.width, 3, 0));
  EXPECT_EQ(LastTextAt(140, 12), FormatReal(c.length, 3, 0));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dialogs, SizeKeys, ::testing::Values(
  SizeCase{"WiderWidth",    kF5, "12", 12, 10, {1, 1}},
  SizeCase{"SameWidth",     kF5, "10", 10, 10, {3, 2}},
  SizeCase{"ShorterLength", kF6, "8",  10, 8,  {1, 1}},
  SizeCase{"SameLength",    kF6, "10", 10, 10, {3, 2}}),
  [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST_F(EditorScreen, F10ShowsTheCursorCellsIconName) {
  PutCell(1, 1, "BBB");
  Edit({kF10, ' ', kEsc});
  EXPECT_EQ(CountTextAt(1, 0, "Grid Coordinates (x:", 15), 1);
  bool shown = false;
  for (const DrawnText& t : JoinFixedText(backend.texts)) shown |= t.text == "BBB";
  EXPECT_TRUE(shown);
}

}  // namespace
