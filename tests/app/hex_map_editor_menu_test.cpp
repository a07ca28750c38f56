// The Hex Map Editor menu driven by keys: its plate, Save on an empty map, New with its two
// questions, Save and Load of a map file.

#include "app/hex_map_editor_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "map_editor/map_editor.h"
#include "map_editor/map_file_dialogs.h"
#include "platform/graphics.h"
#include "support/recording_backend.h"
#include "support/test_support.h"
#include "ui/screen_globals.h"

namespace {

class HexMapEditorMenuTest : public UiTest {
 protected:
  // CurrentMapFile is a global, pointed here at a name in the test's own directory. The file
  // itself is not created, so its existence later shows that the menu saved something.
  void SetUp() override {
    UiTest::SetUp();
    map = HexMap{};
    CurrentMapFile = dir.file("TEST.MAP");
  }
  // The global path is emptied because it outlives the fixture, while the directory it names goes
  // with the test.
  void TearDown() override {
    ClearMap(map.root);
    CurrentMapFile.clear();
    UiTest::TearDown();
  }

  // A map of three cells, width 20, as an edit leaves it.
  void MakeEditedMap() {
    // The cells are (1, 2), (2, 2) and (3, 2). A failed ASSERT leaves only this helper, not the
    // test that called it.
    for (int x = 1; x <= 3; ++x) ASSERT_TRUE(InsertCell({MakeCellKey(x, 2), "HILLS"}, map.root));
    map.width = 20;
    map.scale = 3.0;
    map.changed = true;
    // These two flags are set to the opposite of what New leaves, so a test can tell a cleared map
    // from an untouched one.
    map.editorStateSaved = true;
    map.redrawPending = false;
  }

  // Queues all the keys first, then runs the menu until it returns. The list must therefore end
  // with the key that leaves the menu, and a key left over shows that it returned too soon.
  void Run(const std::vector<int>& keys) {
    Keys(keys);
    HexMapEditorMenu(map);
    EXPECT_TRUE(KeyQueueEmpty()) << "the menu returned before every key was read";
  }

  int CellCount() const {
    int n = 0;
    ForEachCellPreOrder(map.root, [&](const MapCell&) { ++n; });
    return n;
  }

  // Every pixel of the work area holds BackColor.
  static bool WorkAreaClear() {
    // With ScreenMaxY at 479 the rows are 26 to 466. The plate's text starts at row 467 and so
    // does not count as something left in the work area.
    for (int y = 26; y <= ScreenMaxY - 13; ++y)
      for (int x = 1; x <= ScreenMaxX - 1; ++x)
        if (ScreenPixel(x, y) != BackColor) return false;
    return true;
  }

  HexMap map;
  TempDir dir;
};

TEST_F(HexMapEditorMenuTest, EscReturnsWithTheMainMenuPlate) {
  // Taken before the menu runs, to have something to compare the view with afterwards.
  const EditorState before = SavedEditorState();
  Run({kEsc});
  ASSERT_FALSE(backend.texts.empty());
  const auto plate =
      std::find_if(backend.texts.begin(), backend.texts.end(),
                   [](const DrawnText& t) { return t.text == "Hex Map Editor Ver 1.0"; });
  ASSERT_NE(plate, backend.texts.end());
  EXPECT_EQ(plate->y, ScreenMaxY - 12);
  EXPECT_EQ(plate->colour, BackColor);
  // The last text drawn must be the main menu's plate, which shows that it was put back on leaving
  // and not just drawn at some point.
  EXPECT_EQ(backend.texts.back().text, "Main Menu");
  EXPECT_EQ(backend.texts.back().y, ScreenMaxY - 12);
  EXPECT_EQ(SavedEditorState().originX, before.originX);  // the view is the editor's, untouched
  EXPECT_EQ(SavedEditorState().originY, before.originY);
}

TEST_F(HexMapEditorMenuTest, SaveOnAnEmptyMapSaysSoInsteadOfOfferingTheSaveMenu) {
  Run({'S', kF1, kEsc});  // any key, an extended one read whole, ends the message
  const auto message =
      std::find_if(backend.texts.begin(), backend.texts.end(), [](const DrawnText& t) {
        return t.text == "Nothing to save!  Press any key to continue...";
      });
  ASSERT_NE(message, backend.texts.end());
  EXPECT_EQ(message->x, 0);
  EXPECT_EQ(message->y, 0);
  EXPECT_EQ(backend.tones, 1);
  // The label "PCX" stands for the whole Save menu: if it was not drawn, the menu was not offered.
  EXPECT_EQ(CountDrawn("PCX"), 0) << "the Save menu appeared";
  EXPECT_FALSE(PathExists(CurrentMapFile));
}

// One way of answering New. The keys are the answers alone; the test adds the N before them and
// the Esc that leaves the menu after them.
struct NewCase {
  const char* name;
  bool changed;  // the map holds unsaved changes
  std::vector<int> keys;
  bool cleared;
};

void PrintTo(const NewCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class NewMapChoice : public HexMapEditorMenuTest, public ::testing::WithParamInterface<NewCase> {};

TEST_P(NewMapChoice, ClearsOnlyWhenBothQuestionsAllowIt) {
  const NewCase& c = GetParam();
  MakeEditedMap();
  // Has to follow MakeEditedMap, which sets the flag to true for every case.
  map.changed = c.changed;
  WorkAreaView();
  SetFillStyle(SolidFill, DrawColor);
  // Without this bar the work area might be blank from the start, and WorkAreaClear could not tell
  // whether New had wiped it.
  Bar(100, 100, 200, 200);  // something on the map picture
  // YesThenEsc becomes N, Y, Esc, Esc: the first Esc cancels at the second question and the last
  // leaves the menu. YesOnUnchangedMap becomes N, Y, Esc: with nothing unsaved there is no second
  // question, so the Esc goes to the menu.
  std::vector<int> keys = {'N'};
  keys.insert(keys.end(), c.keys.begin(), c.keys.end());
  keys.push_back(kEsc);
  Run(keys);
  if (c.cleared) {
    EXPECT_EQ(map.root, nullptr);
    EXPECT_EQ(map.width, 10);
    EXPECT_EQ(map.length, 10);
    EXPECT_FALSE(map.changed);
    EXPECT_FALSE(map.editorStateSaved) << "the next Edit starts afresh at cell (1, 1)";
    EXPECT_TRUE(map.redrawPending);
    EXPECT_TRUE(WorkAreaClear());
  } else {
    EXPECT_EQ(CellCount(), 3);
    EXPECT_EQ(map.width, 20);
    EXPECT_EQ(map.changed, c.changed);
    EXPECT_TRUE(map.editorStateSaved);
    EXPECT_FALSE(WorkAreaClear());
  }
  EXPECT_FALSE(PathExists(CurrentMapFile));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Answers, NewMapChoice, ::testing::Values(
  //      name                   changed keys after New     cleared
  NewCase{"No",                  true,  {'N'},              false},
  NewCase{"NoByEnter",           true,  {kEnter},           false},
  NewCase{"Esc",                 true,  {kEsc},             false},
  NewCase{"YesThenEsc",          true,  {'Y', kEsc},        false},
  NewCase{"YesThenDeclineSave",  true,  {'Y', 'N'},         true},
  NewCase{"YesOnUnchangedMap",   false, {'Y'},              true}),
  [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST_F(HexMapEditorMenuTest, EditAfterNewStartsAtCellOneOneAtScaleThree) {
  // The editing screen draws with the one map of the run.
  HexMap& edited = Map;
  // The global map may hold what an earlier test left, so it is emptied before use, and again at
  // the end for the tests that follow.
  NewMap(edited);
  ASSERT_TRUE(InsertCell({MakeCellKey(2, 2), "HILLS"}, edited.root));
  // The three moves take the cursor from (1, 1) to (2, 3), a place that differs from the start in
  // both column and row. The first Esc leaves the editing screen, the second the menu.
  Keys({'E', kUp, kUp, kPgUp, kEsc, kEsc});
  HexMapEditorMenu(edited);
  ASSERT_TRUE(edited.editorStateSaved);
  EXPECT_EQ(SavedEditorState().cursorColumn, 2);
  EXPECT_EQ(SavedEditorState().cursorRow, 3);
  // A scale other than 3.0 makes the later check mean something, and an unchanged map lets New
  // finish after the single Y in the next key list.
  edited.scale = 1.5;
  edited.changed = false;

  Keys({'N', 'Y', 'E', kEsc, kEsc});
  HexMapEditorMenu(edited);
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_EQ(edited.root, nullptr);
  EXPECT_EQ(SavedEditorState().cursorColumn, 1);
  EXPECT_EQ(SavedEditorState().cursorRow, 1);
  EXPECT_EQ(edited.scale, 3.0);
  NewMap(edited);
}

// A round trip through the file: save, empty the map in memory, load, then compare the cells and
// the width with what MakeEditedMap built.
TEST_F(HexMapEditorMenuTest, SaveMapWritesTheFileThatLoadReadsBack) {
  MakeEditedMap();
  Run({'S', 'M', kEnter, kEsc});
  ASSERT_TRUE(PathExists(CurrentMapFile));
  EXPECT_FALSE(map.changed);
  // Fourteen characters are the twelve of the header and its CR LF.
  EXPECT_EQ(ReadWholeFile(CurrentMapFile).substr(0, 14), "HEXMAPVER1.0\r\n");

  // Emptied in memory, so the three cells found below can only have come from the file.
  NewMap(map);
  Run({'L', kEnter, kEsc});
  EXPECT_EQ(CellCount(), 3);
  EXPECT_EQ(map.width, 20);
  EXPECT_EQ(FindCellIcon(MakeCellKey(2, 2), map.root).str(), "HILLS");
}

}  // namespace

namespace {

// Runs the whole program with a script and reads the texts it logged, where the fixture's tests
// call the menu function directly.
TEST(HexmapsItem, OpensTheHexMapEditorMenuAndEscComesBackToTheMainMenu) {
  TempDir dir;
  ASSERT_EQ(RunPlotwyn(dir.path(), "SPACE SPACE \"h\" ESC \"q\""), 0);
  const auto log = ReadTextLog(dir.file("text.log"));
  const auto entered = std::find_if(log.begin(), log.end(), [](const LoggedText& t) {
    return t.text == "Hex Map Editor Ver 1.0";
  });
  ASSERT_NE(entered, log.end());
  // The search starts at the editor's plate, so a "Main Menu" drawn before the editor was entered
  // cannot satisfy it.
  const auto left =
      std::find_if(entered, log.end(), [](const LoggedText& t) { return t.text == "Main Menu"; });
  ASSERT_NE(left, log.end());
  // Row 467, the place the fixture's tests check as ScreenMaxY - 12, written here as a number for
  // a screen whose last row is 479.
  EXPECT_EQ(left->y, 479 - 12);
  // The main menu's items are shown again after the plate.
  EXPECT_NE(std::find_if(left, log.end(), [](const LoggedText& t) { return t.text == "Q"; }),
            log.end());
}

}  // namespace
