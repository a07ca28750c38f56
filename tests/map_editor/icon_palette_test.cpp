// The icon palette of the editing screen (Tab): its grid in VGA and in the smallest mode,
// moved and taken with keys and with a click, and the icon taken placed on an empty cell.

#include "map_editor/icon_palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "map/map_history.h"
#include "map_editor/editor_dialogs.h"
#include "map_editor/map_editor.h"
#include "support/recording_backend.h"

namespace {

// Runs the icon palette against a library of 60 numbered icons, once for each graphics mode in the
// table. The fixture reopens graphics in the mode of the parameter and fills the global icon list,
// so a test can turn a list index into an expected name. Tests queue their keys or clicks first
// and then call the palette or the whole editor, which consumes them. What was chosen is read back
// from the current-icon pointer, the recorded texts or the map cells.
struct Mode {
  const char* name;
  int driver, mode;
};
const Mode kModes[] = {{"VGA", VGA, VGAHi}, {"CGA", CGA, CGAHi}};

class PaletteTest : public UiTest, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The base fixture has already opened a screen, so it is closed before the mode under test is
    // opened.
    CloseGraph();
    int driver = GetParam().driver, mode = GetParam().mode;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);
    SetScreenGlobals();
    DrawScreenFrame();
    SetTextJustify(LeftText, TopText);
    SetTextStyle(SmallFont, HorizDir, 4);
    // Forgets any text drawn during setup, so that CountDrawn counts only what the test itself
    // causes to be drawn.
    backend.texts.clear();
    ClearIconLibrary(Icons);
    IconDef* at = nullptr;
    // Counting from 100 gives every name the same length, so none is the beginning of another:
    // index 0 is I100 and index 59 is I159.
    for (int n = 0; n < 60; ++n) {
      const std::string name = "I" + std::to_string(100 + n);
      ASSERT_TRUE(AddIcon(Icons, at, name));
    }
  }
  // The icon list, the map and its history are globals that would otherwise carry over into the
  // next test.
  void TearDown() override {
    ClearIconLibrary(Icons);
    NewMap(Map);
    ClearUndoLog(MapHistory);
    UiTest::TearDown();
  }
  static std::string NameAt(int index) { return "I" + std::to_string(100 + index); }
  // There is no bounds check: the index must be 0 to 59, as 60 gives null and anything larger
  // dereferences it.
  static IconDef* Nth(int index) {
    IconDef* icon = Icons;
    while (index-- > 0) icon = icon->Next;
    return icon;
  }
};

TEST_P(PaletteTest, TheGridFitsTheWorkAreaAndShowsEveryNameOfThePage) {
  const PaletteLayout l = PaletteLayoutForScreen();
  EXPECT_GE(l.columns, 4);
  EXPECT_GE(l.rows, 2);
  EXPECT_GE(l.left, 1);
  EXPECT_GE(l.top, 26);
  EXPECT_LE(l.left + l.columns * l.tileWidth, ScreenMaxX - 1) << "within the work area";
  EXPECT_LE(l.top + l.rows * l.tileHeight, ScreenMaxY - 13);
  IconDef* current = Icons;
  Keys({kEsc});
  EXPECT_FALSE(ChooseFromPalette(Icons, current));
  EXPECT_EQ(current, Icons) << "Esc keeps the current icon";
  for (int i = 0; i < l.PerPage(); ++i) EXPECT_EQ(CountDrawn(NameAt(i)), 1) << NameAt(i);
  EXPECT_EQ(CountDrawn(NameAt(l.PerPage())), 0) << "the next page is not drawn";
}

TEST_P(PaletteTest, KeysMoveByTileRowAndPageAndEnterTakesTheIcon) {
  const PaletteLayout l = PaletteLayoutForScreen();
  const int per = l.PerPage();
  // The case that starts at index 1 and presses PgDn lands on per + 1, so that icon has to exist.
  ASSERT_LT(per + 1, 60) << "two pages at least";
  // clang-format off
  struct { std::vector<Key> keys; int start, picked; } cases[] = {
    {{kRight, kDown},         0,  1 + l.columns},
    {{kLeft, kUp},            0,  0},
    {{kPgDn},                 0,  per},
    {{kPgDn, kPgUp, kLeft},   1,  0},
    {{kPgDn, kLeft},          0,  per - 1},
    {{kEnd},                  3,  59},
    {{kEnd, kRight, kHome},   3,  0},
    {{kDown},                 59, 59},
  };
  // clang-format on
  for (const auto& c : cases) {
    // The pointer goes in as the starting tile and comes back as the choice. Left from the first
    // tile of page two gives per - 1, so movement crosses pages, while Down from the last icon
    // stays on 59.
    IconDef* current = Nth(c.start);
    std::vector<Key> keys = c.keys;
    keys.push_back(kEnter);
    Keys(keys);
    EXPECT_TRUE(ChooseFromPalette(Icons, current));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->Name.str(), NameAt(c.picked)) << "from " << c.start;
  }
}

TEST_P(PaletteTest, ItOpensOnThePageOfTheCurrentIconAndAClickTakesATile) {
  const PaletteLayout l = PaletteLayoutForScreen();
  const int per = l.PerPage();
  IconDef* current = Nth(per + 1);  // on the second page
  // The tile of index 2 of that page: the third of its first row.
  const int x = l.left + 2 * l.tileWidth + l.tileWidth / 2, y = l.top + l.tileHeight / 2;
  Click(x, y);
  EXPECT_TRUE(ChooseFromPalette(Icons, current));
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->Name.str(), NameAt(per + 2));
  // This holds only because the palette opens directly on the page of the current icon; starting
  // on page one and paging forward would have recorded I100.
  EXPECT_EQ(CountDrawn(NameAt(0)), 0) << "the first page was never shown";
  // A click beside every tile takes nothing.
  Click(l.left - 2, y);
  // Esc ends the call after the click that misses; had the click taken a tile, the result would be
  // true.
  Keys({kEsc});
  EXPECT_FALSE(ChooseFromPalette(Icons, current));
}

TEST_P(PaletteTest, TabOnTheEditingScreenMakesTheIconCurrentAndPlacesItOnAnEmptyCell) {
  NewMap(Map);
  ClearUndoLog(MapHistory);
  cursorStyle = CursorStyle::Blinking;
  ASSERT_TRUE(InsertCell({MakeCellKey(3, 1), "I100"}, Map.root));
  // Tab, the icon right of the first, taken on (1, 1); Enter places it again on (1, 2);
  // on the occupied (3, 1) the palette only chooses.
  Keys({kTab, kRight, kEnter, kUp, kEnter, kDown, kRight, kTab, kRight, kRight, kEnter, kLeft, kUp,
        kUp, kEnter, kEsc});
  // The first Tab moves from I100 to I101. One Right then leads from column 1 to column 3, where
  // the second Tab moves two tiles on to I103. Left, Up, Up and Enter put that on (1, 3), while
  // (3, 1) keeps I100.
  EditMap(Map);
  EXPECT_EQ(FindCellIcon(MakeCellKey(1, 1), Map.root).str(), "I101");
  EXPECT_EQ(FindCellIcon(MakeCellKey(1, 2), Map.root).str(), "I101");
  EXPECT_EQ(FindCellIcon(MakeCellKey(3, 1), Map.root).str(), "I100");
  EXPECT_EQ(FindCellIcon(MakeCellKey(1, 3), Map.root).str(), "I103");
}

// The mode's name becomes the suffix of the test name, so each must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, PaletteTest, ::testing::ValuesIn(kModes),
                         [](const auto& mode) { return std::string(mode.param.name); });

}  // namespace
