// Fill, the brush, replace mode and the block on the editing screen, in-process: the keys
// as a user presses them, the map checked afterwards, and each key's changes taken back by
// one undo.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "icons/icon_library.h"
#include "map/cell_block.h"
#include "map/cell_regions.h"
#include "map/cell_tree.h"
#include "map/hex_grid.h"
#include "map/map_extras.h"
#include "map/map_history.h"
#include "map_editor/editor_dialogs.h"
#include "map_editor/editor_fixture.h"
#include "map_editor/map_drawing.h"
#include "map_editor/map_editor.h"
#include "platform/backend.h"
#include "support/recording_backend.h"

namespace {

using Cells = std::map<CellKey, std::string>;

// Reads only the tree under Map.root, so the icons on the layers, the labels, sides and paths
// don't show in it; the tests that need those look at Map.extras themselves.
Cells CellsOfMap() {
  Cells cells;
  ForEachCellPreOrder(Map.root, [&](const MapCell& c) { cells[c.key] = c.iconName.str(); });
  return cells;
}

// The keys that take the cursor to (Column, Row) from anywhere.
std::vector<Key> GoTo(int column, int row) {
  // Ctrl+End puts the cursor on (1, 1) whatever the last visit left, and Right moves two columns
  // at a time, so PgUp has to reach column 2 first when the target column is even. For (4, 5) the
  // keys are Ctrl+End, PgUp, one Right and four Ups.
  std::vector<Key> keys{kCtrlEnd};
  if (column % 2 == 0) keys.push_back(kPgUp);  // (2, 1)
  for (int c = column % 2 == 0 ? 2 : 1; c < column; c += 2) keys.push_back(kRight);
  for (int r = 1; r < row; ++r) keys.push_back(kUp);
  return keys;
}

// A braced list can't be an operand, so one added to a walk has to be spelled
// std::vector<Key>{...}. The left side is taken by value and extended, which lets several walks be
// chained.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each test puts icons straight into the map, sends keys through one or more visits to the screen
// and compares the map between them. The cursor, the modes, the brush size, the clipboard and the
// undo history carry over from one visit to the next, so the order of the visits in a test
// matters.
class EditorExtras : public EditorTest {
 protected:
  // A failed ASSERT in the base class returns from that SetUp alone, so the failure has to be
  // asked for here before going on.
  void SetUp() override {
    EditorTest::SetUp();
    if (HasFatalFailure()) return;
    SetClipboardText("");
  }
  void TearDown() override {
    // A fresh visit next time: the brush and replace mode go back to their start.
    NewMap(Map);
    // This visit has to come before the base TearDown, which empties the icon library.
    Keys({kEsc});
    EditMap(Map);
    EditorTest::TearDown();
  }
  // Goes round the screen and its history, so no undo takes these icons off. A failed ASSERT here
  // leaves only this helper; the test itself runs on.
  void Put(int column, int row, const char* name) {
    ASSERT_TRUE(InsertCell({MakeCellKey(column, row), name}, Map.root));
  }
  // One visit: the keys, then Esc.
  void Visit(std::vector<Key> keys) {
    // Without a closing Esc the screen would still be waiting for a key when the queue ran out,
    // and EditMap would not return.
    keys.push_back(kEsc);
    Keys(keys);
    EditMap(Map);
  }
  // Undoes one step and says whether the map is back at Before.
  void ExpectOneUndoGivesBack(const Cells& before) {
    // Leaves the map in the undone state. A test that wants the change again must send a redo, as
    // the brush test does.
    Visit({kUndo});
    EXPECT_EQ(CellsOfMap(), before) << "one undo takes the whole change back";
  }
};

TEST_F(EditorExtras, FillCoversTheRegionBoundedByOtherIconsAndTheMapsEdgeAsOneStep) {
  // The wall fills all ten rows, so the fill can't pass round its end: columns 1 to 3 give 30 new
  // cells, and the columns right of the wall stay empty.
  for (int row = 1; row <= 10; ++row) Put(4, row, "BBB");  // a wall down column 4
  const Cells before = CellsOfMap();
  Visit(GoTo(2, 5) + std::vector<Key>{kAltF});
  Cells expected = before;
  for (int column = 1; column <= 3; ++column)
    for (int row = 1; row <= 10; ++row) expected[MakeCellKey(column, row)] = "AAA";
  EXPECT_EQ(CellsOfMap(), expected);
  EXPECT_TRUE(Map.changed);
  ExpectOneUndoGivesBack(before);
}

TEST_F(EditorExtras, FillOnAnIconReplacesTheConnectedCellsOfThatIconOnly) {
  Put(5, 3, "BBB");
  Put(5, 4, "BBB");
  Put(6, 4, "BBB");  // up-right of (5, 4)
  Put(9, 9, "BBB");  // apart
  Visit(GoTo(5, 3) + std::vector<Key>{kAltF});
  EXPECT_EQ(CellsOfMap(), (Cells{{MakeCellKey(5, 3), "AAA"},
                                 {MakeCellKey(5, 4), "AAA"},
                                 {MakeCellKey(6, 4), "AAA"},
                                 {MakeCellKey(9, 9), "BBB"}}));
  // Filling with the icon the cell already holds changes nothing and makes no step.
  Visit({kAltF, kUndo});
  // BBB shows that the undo reached the first fill. Had the second fill made a step of its own,
  // the undo would have taken back that one and left AAA here.
  EXPECT_EQ(CellsOfMap().at(MakeCellKey(5, 3)), "BBB");
}

TEST_F(EditorExtras, TheBrushPaintsAndErasesEveryCellWithinItsRadiusAndShowsItsSize) {
  // The brush starts at one cell, so two presses make it size 3, which is a radius of 2 for
  // BrushCells: the size counts the middle cell and the radius doesn't.
  Visit(GoTo(7, 5) + std::vector<Key>{kAltEquals, kAltEquals});
  EXPECT_TRUE(Logged("Brush 3", 320, 0));
  const Cells before = CellsOfMap();
  Visit({kF7, kF7});  // paint on (the brush paints round the cursor at once), and off
  Cells expected;
  for (const CellKey key : BrushCells({7, 5}, 2, Map.width, Map.length)) expected[key] = "AAA";
  // A full hexagon of radius 2 holds 1 + 6 + 12 cells. The count also shows that the map's edge
  // cut nothing off round (7, 5).
  EXPECT_EQ(expected.size(), 19u);
  EXPECT_EQ(CellsOfMap(), expected);
  ExpectOneUndoGivesBack(before);
  // The redo brings the painted cells back after the undo above. The two brushes lie four columns
  // apart and share only three cells of column 9, so 16 of the 19 should stay; the two size checks
  // below make sure that the erase took some and not all.
  Visit(std::vector<Key>{kRedo} + GoTo(11, 5) + std::vector<Key>{kF8, kF8});  // erase on, off
  Cells left = expected;
  for (const CellKey key : BrushCells({11, 5}, 2, Map.width, Map.length)) left.erase(key);
  EXPECT_EQ(CellsOfMap(), left);
  EXPECT_LT(left.size(), expected.size());
  EXPECT_GT(left.size(), 0u);
  // Both records are emptied so that the checks below see the last visit alone, not the texts and
  // tones of the earlier ones.
  backend.texts.clear();
  backend.tones = 0;
  Visit({kAltMinus, kAltMinus, kAltMinus});  // the third is one too many: a beep
  // A text is taken off the screen by drawing it again in the background colour, so that is the
  // drawing to look for.
  EXPECT_TRUE(std::any_of(backend.texts.begin(), backend.texts.end(), [](const DrawnText& t) {
    return t.text == "Brush 2" && t.colour == BackColor;
  })) << "the size is taken off the status display";
  EXPECT_EQ(CountDrawn("Brush 1"), 0) << "a brush of one cell is not shown";
  EXPECT_EQ(backend.tones, 3) << "two size tones and one beep";
}

// With paint on, a drag paints the brush round every cell it reaches, all in one step.
TEST_F(EditorExtras, ADragPaintsTheBrushRoundEveryCellItReaches) {
  Visit(GoTo(5, 5) + std::vector<Key>{kF3, kAltEquals, kF7});  // brush 2, painted round (5, 5)
  const Cells before = CellsOfMap();
  ASSERT_EQ(before.size(), 7u);
  const EditorState& s = SavedEditorState();
  // The events are aimed through the view the last visit saved, because the next visit opens with
  // it. It has to be worked out after F3 has moved the view.
  const MapView view = ScreenView(Map, s.originX, s.originY);
  const OffsetCell reached[] = {{4, 4}, {5, 6}, {7, 6}, {8, 5}};
  for (const OffsetCell c : reached) {
    const MouseAction action = c == reached[0] ? MouseAction::Press : MouseAction::Drag;
    PushMouseEvent({action, MouseButton::Left, 1 + MapToScreenX(view, CellCentreX(c.column)),
                    26 + MapToScreenY(view, CellCentreY(c.column, c.row))});
  }
  PushMouseEvent({MouseAction::Release, MouseButton::Left, 0, 0});
  // The keys are held back until both queues are empty; queued up front, the Esc could end the
  // visit before the drag had been taken.
  backend.onEmptyPoll = [](long) {
    if (MouseQueueEmpty() && KeyQueueEmpty()) Keys({kF7, kEsc});  // paint off
  };
  EditMap(Map);
  // Left in place, the hook could send its F7 in a later visit and turn paint on again.
  backend.onEmptyPoll = nullptr;
  Cells expected = before;
  for (const OffsetCell c : reached)
    for (const CellKey key : BrushCells(c, 1, Map.width, Map.length)) expected[key] = "AAA";
  EXPECT_EQ(CellsOfMap(), expected);
  // The four brushes overlap, adding 3, 3, 5 and 3 new cells to the first 7. That makes 21, well
  // past the bound of 15, so the drag really did reach beyond the start.
  EXPECT_GT(expected.size(), before.size() + 4 * 2);
  ExpectOneUndoGivesBack(before);
}

TEST_F(EditorExtras, ReplaceModePutsTheIconOverAnOccupiedCellWithEnterPaintAndTheMouse) {
  for (int column = 1; column <= 7; column += 2) Put(column, 1, "BBB");
  Visit({kEnter});
  EXPECT_EQ(CellsOfMap().at(MakeCellKey(1, 1)), "BBB") << "without the mode: a beep";
  EXPECT_EQ(backend.tones, 1);
  Visit({kAltO, kEnter});
  EXPECT_TRUE(Logged("Replace mode on", 496, 12));
  EXPECT_EQ(CellsOfMap().at(MakeCellKey(1, 1)), "AAA");
  // Paint is left on when this visit ends, and the click below depends on that. F7 in the hook
  // turns it off.
  Visit({kF7, kRight});  // paint over (3, 1)
  EXPECT_EQ(CellsOfMap().at(MakeCellKey(3, 1)), "AAA");
  // The mouse: a click on (7, 1) with paint on.
  const EditorState& s = SavedEditorState();
  const MapView view = ScreenView(Map, s.originX, s.originY);
  Click(1 + MapToScreenX(view, CellCentreX(7)), 26 + MapToScreenY(view, CellCentreY(7, 1)));
  backend.onEmptyPoll = [](long) {
    if (MouseQueueEmpty() && KeyQueueEmpty()) Keys({kF7, kEsc});
  };
  EditMap(Map);
  backend.onEmptyPoll = nullptr;
  EXPECT_EQ(CellsOfMap().at(MakeCellKey(7, 1)), "AAA");
  EXPECT_EQ(CellsOfMap().at(MakeCellKey(5, 1)), "BBB") << "not reached";
  Visit({kUndo});
  // (3, 1) was painted in an earlier visit, so its AAA in the next check shows that the undo took
  // back the click and no more.
  EXPECT_EQ(CellsOfMap().at(MakeCellKey(7, 1)), "BBB") << "the click was one step";
  EXPECT_EQ(CellsOfMap().at(MakeCellKey(3, 1)), "AAA");
}

// An L with a tail, copied with its lower-left corner marked.
const std::vector<std::pair<OffsetCell, const char*>> kShape = {
    {{0, 0}, "A"}, {{0, 1}, "B"}, {{0, 2}, "C"}, {{1, 0}, "D"}, {{2, 0}, "E"}, {{1, 2}, "F"}};

// One copy and paste. The first four cases pair odd and even columns in each way, since even
// columns sit half a cell higher and the same shape then needs other row numbers. turnKeys are
// pressed between copy and paste; turns and mirror state the same for TurnBlock and MirrorBlock,
// Alt+Q counting as 1 and Alt+E as -1.
struct PasteCase {
  int sourceColumn, targetColumn;
  std::vector<Key> turnKeys;
  int turns;
  bool mirror;
};

// clang-format off
const PasteCase kPastes[] = {
  {3, 12, {},                 0, false},
  {3, 13, {},                 0, false},
  {4, 12, {},                 0, false},
  {4, 13, {},                 0, false},
  {3, 12, {kAltQ},            1, false},
  {4, 13, {kAltE},           -1, false},
  {3, 13, {kAltQ, kAltQ},     2, false},
  {4, 12, {kAltM},            0, true},
  {3, 13, {kAltM, kAltE},    -1, true},
};
// clang-format on

TEST_F(EditorExtras, ABlockCopiedAndPastedKeepsItsShapeAtEveryParity) {
  for (const PasteCase& p : kPastes) {
    NewMap(Map);
    // Drops the steps of the case before, which belong to a map that NewMap has replaced.
    ClearUndoLog(MapHistory);
    for (const auto& [d, name] : kShape) Put(p.sourceColumn + d.column, 3 + d.row, name);
    const Cells before = CellsOfMap();
    Visit(GoTo(p.sourceColumn, 3) + std::vector<Key>{kAltK} + GoTo(p.sourceColumn + 2, 5) +
          std::vector<Key>{kAltC} + p.turnKeys + GoTo(p.targetColumn, 5) + std::vector<Key>{kAltV});
    // The expected cells come from the block functions, so this checks that the keys give what
    // those functions give. Copying after the paste still reads the source unchanged, because the
    // pasted icons land well to its right. The mirror comes before the turn, the order in which
    // the last case presses its keys.
    CellBlock block = CopyBlock(Map, {p.sourceColumn, 3}, {p.sourceColumn + 2, 5});
    if (p.mirror) MirrorBlock(block);
    TurnBlock(block, p.turns);
    int leftOut = 0;
    Cells expected = before;
    for (const PlacedIcon& icon : PlaceBlock(block, {p.targetColumn, 5}, 10, 10, leftOut))
      expected[icon.key] = icon.iconName.str();
    // Six icons were placed, so none missing here means that the comparison below covers the whole
    // shape.
    EXPECT_EQ(leftOut, 0);
    EXPECT_EQ(CellsOfMap(), expected) << p.sourceColumn << " to " << p.targetColumn;
    ExpectOneUndoGivesBack(before);
  }
}

TEST_F(EditorExtras, CutTakesTheBlockOffAndAPasteOffTheEdgeCountsWhatItLeftOut) {
  for (const auto& [d, name] : kShape) Put(3 + d.column, 3 + d.row, name);
  Put(9, 9, "BBB");
  const Cells before = CellsOfMap();
  Visit(GoTo(3, 3) + std::vector<Key>{kAltK} + GoTo(5, 5) + std::vector<Key>{kAltX});
  EXPECT_EQ(CellsOfMap(), (Cells{{MakeCellKey(9, 9), "BBB"}}));
  // The undo puts the icons back on the map but leaves the cut block on the clipboard, where the
  // paste below finds it.
  ExpectOneUndoGivesBack(before);
  backend.texts.clear();
  Visit(GoTo(20, 10) + std::vector<Key>{kAltV});  // the top right cell: only A fits
  EXPECT_EQ(CellsOfMap().at(MakeCellKey(20, 10)), "A");
  EXPECT_EQ(CellsOfMap().size(), before.size() + 1);
  EXPECT_EQ(CountDrawn("5 icons fell off the map and were left out."), 1);
}

TEST_F(EditorExtras, CutAndPasteCarryTheIconsOfEveryLayerAndUndoGivesThemBack) {
  Put(3, 3, "AAA");
  ASSERT_TRUE(InsertCell({MakeCellKey(3, 3), "TOWN"}, Map.extras.layers[2].root));
  ASSERT_TRUE(InsertCell({MakeCellKey(4, 3), "SHIP"}, Map.extras.layers[5].root));
  Visit(GoTo(3, 3) + std::vector<Key>{kAltK} + GoTo(4, 3) + std::vector<Key>{kAltX} + GoTo(7, 7) +
        std::vector<Key>{kAltV});
  EXPECT_EQ(CellsOfMap(), (Cells{{MakeCellKey(7, 7), "AAA"}}));
  EXPECT_FALSE(CellOccupied(MakeCellKey(3, 3), Map.extras.layers[2].root));
  EXPECT_EQ(FindCellIcon(MakeCellKey(7, 7), Map.extras.layers[2].root).str(), "TOWN");
  // (4, 3) is up-right of (3, 3); up-right of (7, 7) is (8, 7).
  EXPECT_EQ(FindCellIcon(MakeCellKey(8, 7), Map.extras.layers[5].root).str(), "SHIP");
  // The first undo takes back the paste and the second the cut, each over all the layers at once.
  Visit({kUndo, kUndo});
  EXPECT_EQ(CellsOfMap(), (Cells{{MakeCellKey(3, 3), "AAA"}}));
  EXPECT_EQ(FindCellIcon(MakeCellKey(3, 3), Map.extras.layers[2].root).str(), "TOWN");
  EXPECT_EQ(FindCellIcon(MakeCellKey(4, 3), Map.extras.layers[5].root).str(), "SHIP");
  EXPECT_FALSE(CellOccupied(MakeCellKey(8, 7), Map.extras.layers[5].root));
}

TEST_F(EditorExtras, ADragWithShiftMarksTheBlockWithoutPainting) {
  for (const auto& [d, name] : kShape) Put(3 + d.column, 3 + d.row, name);
  // The view on (4, 4), paint on over the occupied (4, 5): a plain drag would paint.
  Visit(GoTo(4, 4) + std::vector<Key>{kF3, kUp, kF7});
  const Cells before = CellsOfMap();
  const EditorState& s = SavedEditorState();
  const MapView view = ScreenView(Map, s.originX, s.originY);
  // The closing true sets these events apart from the plain drags of the other tests, which leave
  // that field out.
  const auto pixel = [&](int column, int row, MouseAction action) {
    return MouseEvent{action, MouseButton::Left, 1 + MapToScreenX(view, CellCentreX(column)),
                      26 + MapToScreenY(view, CellCentreY(column, row)), true};
  };
  PushMouseEvent(pixel(3, 3, MouseAction::Press));
  PushMouseEvent(pixel(4, 4, MouseAction::Drag));
  PushMouseEvent(pixel(5, 5, MouseAction::Drag));
  PushMouseEvent(pixel(5, 5, MouseAction::Release));
  backend.onEmptyPoll = [](long) {
    // F7 comes first, since with paint on the walk to (13, 3) would paint the cells it passes.
    // Alt+C has to come before the walk too, because a block being marked follows the cursor.
    if (MouseQueueEmpty() && KeyQueueEmpty())
      Keys(std::vector<Key>{kF7, kAltC} + GoTo(13, 3) + std::vector<Key>{kAltV, kEsc});
  };
  EditMap(Map);
  backend.onEmptyPoll = nullptr;
  Cells expected = before;
  int leftOut = 0;
  for (const PlacedIcon& icon :
       PlaceBlock(CopyBlock(Map, {3, 3}, {5, 5}), {13, 3}, 10, 10, leftOut))
    expected[icon.key] = icon.iconName.str();
  EXPECT_EQ(CellsOfMap(), expected) << "the block was marked and nothing painted";
  // Exactly the six pasted icons were added, so a cell painted by the drag would show up in the
  // count.
  EXPECT_EQ(expected.size(), before.size() + kShape.size());
}

TEST_F(EditorExtras, CutAndPasteCarryLabelsSidesAndPathsAsOneStepEach) {
  // A reference into the map itself, so each check below reads what the latest visit left.
  MapExtras& extras = Map.extras;
  extras.labels.push_back({MakeCellKey(3, 3), "Keep", LabelSize::Medium, LabelPlace::Below, {}});
  extras.sides.push_back({SideKind::Border, MakeCellKey(3, 3), {HexEdge::N}, {}});
  extras.paths.push_back(
      {PathKind::Trail, {MakeCellKey(3, 2), MakeCellKey(3, 3), MakeCellKey(3, 4)}, "", {}});
  Visit(GoTo(3, 2) + std::vector<Key>{kAltK} + GoTo(3, 4) + std::vector<Key>{kAltX});
  EXPECT_TRUE(extras.labels.empty());
  EXPECT_TRUE(extras.sides.empty());
  EXPECT_TRUE(extras.paths.empty());
  EXPECT_TRUE(Map.changed);
  // The block's corner goes from (3, 2) to (7, 5), four columns right and three rows up. Both
  // columns are odd, so the offset holds for each cell: (3, 3) lands on (7, 6).
  Visit(GoTo(7, 5) + std::vector<Key>{kAltV});
  ASSERT_EQ(extras.labels.size(), 1u);
  EXPECT_EQ(extras.labels[0].cell, MakeCellKey(7, 6));
  EXPECT_TRUE(SideAt(extras, SideKind::Border, MakeCellKey(7, 6), HexEdge::N));
  ASSERT_EQ(extras.paths.size(), 1u);
  EXPECT_EQ(extras.paths[0].cells,
            (std::vector<CellKey>{MakeCellKey(7, 5), MakeCellKey(7, 6), MakeCellKey(7, 7)}));
  Visit({kUndo});
  EXPECT_TRUE(extras.labels.empty() && extras.sides.empty() && extras.paths.empty());
  Visit({kUndo});
  ASSERT_EQ(extras.labels.size(), 1u);
  EXPECT_EQ(extras.labels[0].cell, MakeCellKey(3, 3));
  EXPECT_TRUE(SideAt(extras, SideKind::Border, MakeCellKey(3, 3), HexEdge::N));
  ASSERT_EQ(extras.paths.size(), 1u);
  EXPECT_EQ(extras.paths[0].cells.size(), 3u);
}

TEST_F(EditorExtras, EscEndsTheMarkingBeforeItLeavesAndCopyWithoutABlockBeeps) {
  Put(1, 1, "BBB");
  // The keys are queued without Visit, which would add a third Esc. If the first Esc left the
  // screen, Alt+C and the second one would still be in the queue.
  Keys({kAltK, kEsc, kAltC, kEsc});
  EditMap(Map);
  EXPECT_TRUE(KeyQueueEmpty()) << "the first Esc ended the marking, the second the screen";
  EXPECT_EQ(backend.tones, 1) << "Alt+C with no block being marked";
  EXPECT_TRUE(Logged("Marking block", 496, 0));
}

TEST_F(EditorExtras, APasteTakesABlockAnotherWindowPutOnTheDesktopsClipboard) {
  // The corner line names the cell that lands under the cursor. TREE and HILL are not in the
  // test's icon library, and the paste is expected to place them all the same.
  SetClipboardText("PLOTWYNMPX1.0\r\n# block corner 2,2\r\nicon 1 2,2 TREE\r\nicon 1 3,2 HILL\r\n");
  Visit(GoTo(5, 5) + std::vector<Key>{kAltV});
  // (3, 2) lies down-right of the even column's (2, 2); down-right of (5, 5) is (6, 4).
  EXPECT_EQ(CellsOfMap(), (Cells{{MakeCellKey(5, 5), "TREE"}, {MakeCellKey(6, 4), "HILL"}}));
  // And a copy puts the block there as text.
  Visit(GoTo(5, 5) + std::vector<Key>{kAltK} + GoTo(6, 4) + std::vector<Key>{kAltC});
  // The same two icons come out with their new cells and a new corner, in the form the paste above
  // took in.
  EXPECT_EQ(ClipboardText(),
            "PLOTWYNMPX1.0\r\n# block corner 5,5\r\nicon 1 5,5 TREE\r\nicon 1 6,4 HILL\r\n");
}

}  // namespace
