#include "ui/menu_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/memory.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "support/recording_backend.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

namespace {

constexpr char kMainMenu[] =
    "Hexmaps,Create and edit hexagon maps.;Icons,Create and edit icons.;"
    "Memory,Display the amount of memory available.;About,Information about the program.;"
    "Quit,Quit the hexmap editor.;";
constexpr char kNoYes[] =
    "No,Do NOT clear the hexmap from memory.;Yes,Clear the hexmap from memory.;";
constexpr char kEleven[] = "A1,a;B2,b;C3,c;D4,d;E5,e;F6,f;G7,g;H8,h;I9,i;J10,j;K11,k;";

class MenuBarTest : public UiTest {};

struct MenuCase {
  const char* name;
  const char* items;
  std::vector<int> keys;
  int expected;
};

// clang-format off
const MenuCase kMenuCases[] = {
  {"RightFourTimesReachesQuit",   kMainMenu, {kRight, kRight, kRight, kRight, kEnter}, 5},
  {"FifthRightWrapsToFirst",      kMainMenu, {kRight, kRight, kRight, kRight, kRight, kEnter}, 1},
  {"LeftFromFirstWrapsToLast",    kMainMenu, {kLeft, kEnter}, 5},
  {"RightThenLeftComesBack",      kMainMenu, {kRight, kLeft, kEnter}, 1},
  {"EnterChoosesFirst",           kMainMenu, {kEnter}, 1},
  {"LowerCaseHotLetter",          kMainMenu, {'m'}, 3},
  {"UpperCaseHotLetter",          kMainMenu, {'M'}, 3},
  {"HotLetterIgnoresHighlight",   kMainMenu, {kRight, kRight, kRight, 'h'}, 1},
  {"UnknownLetterChangesNothing", kMainMenu, {'Z', kRight, kEnter}, 2},
  {"OtherKeysIgnored",            kMainMenu, {kUp, ' ', '1', kTab, kRight, kEnter}, 2},
  {"EscReturnsZero",              kMainMenu, {kRight, kEsc}, 0},
  {"NoYesY",                      kNoYes,    {'Y'}, 2},
  {"NoYesLowerY",                 kNoYes,    {'y'}, 2},
  {"NoYesN",                      kNoYes,    {'N'}, 1},
  {"NoYesEsc",                    kNoYes,    {kEsc}, 0},
  {"EarlierOfTwoSameLetters",     "Save,s;Size,z;", {'s'}, 1},
  // The key is made upper case, the hot letters are not.
  {"LowerCaseNameHasNoHotLetter", "abc,x;Xyz,y;", {'a', 'A', kEnter}, 1},
  {"DigitNameHasNoHotLetter",     "1st,x;2nd,y;", {'2', kRight, kEnter}, 2},
  // Only the first ten items are used: Left from the first goes to the tenth, and the
  // eleventh item's letter chooses nothing.
  {"ElevenItemsWrapAtTenth",      kEleven,   {kLeft, kEnter}, 10},
  {"EleventhItemNotChosen",       kEleven,   {'K', 'J'}, 10},
  // A comma after the first semicolon: the first name runs up to that comma.
  {"CommaAfterSemicolon",         "Abc;Def,ghi;", {'D'}, 2},
  {"TextAfterLastItemIgnored",    "One,1;Two,2;Three", {kLeft, kEnter}, 2},
};
// clang-format on

class MenuBarCases : public MenuBarTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuBarCases, ReturnsTheChosenItem) {
  Keys(GetParam().keys);
  EXPECT_EQ(MenuBar(GetParam().items), GetParam().expected);
  EXPECT_TRUE(KeyQueueEmpty()) << "keys left over: the menu ended too early";
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuBarCases, ::testing::ValuesIn(kMenuCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MenuBarTest, HighlightStartsOnFirstItemEveryCall) {
  Keys({kRight, kRight, kEnter});
  EXPECT_EQ(MenuBar(kMainMenu), 3);
  Keys({kEnter});
  EXPECT_EQ(MenuBar(kMainMenu), 1);
}

TEST_F(MenuBarTest, NoItemReturnsAtOnceWithClearedMessageArea) {
  for (const char* items : {"", "no items here", "no comma;"}) {
    SetColor(DrawColor);
    OutTextXY(0, 0, "left over");
    EXPECT_EQ(MenuBar(items), 0) << items;
    for (int y = 0; y <= 24; ++y)
      for (int x = 0; x <= ScreenMaxX; ++x)
        ASSERT_EQ(ScreenPixel(x, y), BackColor) << x << "," << y;
  }
}

TEST_F(MenuBarTest, NamesAndDescriptionAreLaidOutOnTheFixedPitch) {
  Keys({kRight, kEnter});
  MenuBar(kMainMenu);
  const std::vector<DrawnText> joined = JoinFixedText(backend.texts);
  auto drawnAt = [&](int x, int y, const std::string& text) {
    for (const DrawnText& t : joined)
      if (t.x == x && t.y == y && t.text == text && t.colour == DrawColor) return true;
    return false;
  };
  // x = 2 + the sum of (8 * name length + 8) over the earlier names.
  EXPECT_TRUE(drawnAt(2, -1, "Hexmaps"));
  EXPECT_TRUE(drawnAt(2 + 64, -1, "Icons"));
  EXPECT_TRUE(drawnAt(2 + 64 + 48, -1, "Memory"));
  EXPECT_TRUE(drawnAt(2 + 64 + 48 + 56, -1, "About"));
  EXPECT_TRUE(drawnAt(2 + 64 + 48 + 56 + 48, -1, "Quit"));
  EXPECT_TRUE(drawnAt(0, 11, "Create and edit hexagon maps."));
  EXPECT_TRUE(drawnAt(0, 11, "Create and edit icons."));
}

// While the menu waits, the current item's box (x0 to x0 + 8 * length, y 0 to 11) is
// inverted, and nothing else on the line.
TEST_F(MenuBarTest, HighlightInvertsTheCurrentBoxOnly) {
  std::vector<std::vector<int>> seen;  // pixels (0,5), (56,5), (57,5), (64,5), (104,5)
  backend.onEmptyPoll = [&](long) {
    seen.push_back({ScreenPixel(0, 5), ScreenPixel(56, 5), ScreenPixel(57, 5), ScreenPixel(64, 5),
                    ScreenPixel(104, 5)});
    Keys({seen.size() == 1 ? kRight : kEnter});
  };
  EXPECT_EQ(MenuBar(kMainMenu), 2);
  ASSERT_EQ(seen.size(), 2u);
  const int on = DrawColor, off = BackColor;
  EXPECT_EQ(seen[0], (std::vector<int>{on, on, off, off, off}));  // Hexmaps: 0..56
  EXPECT_EQ(seen[1], (std::vector<int>{off, off, off, on, on}));  // Icons: 64..104
  EXPECT_EQ(ScreenPixel(64, 5), off) << "the highlight is removed on return";
}

TEST_F(MenuBarTest, ViewportOnEntryIsCurrentAgain) {
  WorkAreaView();
  ViewPortType before, after;
  GetViewSettings(before);
  Keys({kEnter});
  MenuBar(kMainMenu);
  GetViewSettings(after);
  EXPECT_EQ(after.x1, before.x1);
  EXPECT_EQ(after.y1, before.y1);
  EXPECT_EQ(after.x2, before.x2);
  EXPECT_EQ(after.y2, before.y2);
}

// The items' boxes on the bar's line, name and gap: Hexmaps 0..63, Icons 64..111, Memory
// 112..167, About 168..215, Quit 216..255.
TEST_F(MenuBarTest, AClickOnAnItemChoosesIt) {
  // clang-format off
  struct { int x, y, chosen; } cases[] = {
    {0, 0, 1}, {63, 11, 1}, {64, 0, 2}, {111, 5, 2}, {112, 5, 3}, {200, 3, 4}, {255, 11, 5},
  };
  // clang-format on
  for (const auto& c : cases) {
    Click(c.x, c.y);
    EXPECT_EQ(MenuBar(kMainMenu), c.chosen) << c.x << "," << c.y;
    ClearMouseQueue();
  }
}

TEST_F(MenuBarTest, ClicksBesideTheItemsAndOtherButtonsChooseNothing) {
  Click(256, 5);  // past the last item
  Click(10, 12);  // the description line
  Click(10, 300);
  PushMouseEvent({MouseAction::Press, MouseButton::Right, 70, 5});
  PushMouseEvent({MouseAction::WheelDown, MouseButton::None, 70, 5});
  PushMouseEvent({MouseAction::Release, MouseButton::Left, 70, 5});
  backend.onEmptyPoll = [](long) { Keys({kRight, kEnter}); };
  EXPECT_EQ(MenuBar(kMainMenu), 2);
  EXPECT_TRUE(MouseQueueEmpty());
}

// A screen's own keys (undo, redo) end the menu, which tells the key and the item the
// highlight was on, and can start again there.
TEST_F(MenuBarTest, AScreensOwnKeysEndItAndTheHighlightCanStartWhereItWas) {
  const Key own[] = {kUndo, kRedo};
  MenuBarKeys extra{own};
  Keys({kRight, kRight, kRedo});
  EXPECT_EQ(MenuBar(kMainMenu, extra), kMenuKeyPressed);
  EXPECT_EQ(extra.pressed, kRedo);
  EXPECT_EQ(extra.item, 3);
  Keys({kEnter});
  EXPECT_EQ(MenuBar(kMainMenu, extra), 3);
  EXPECT_EQ(extra.pressed, 0);
  Keys({kUndo, kEnter});
  EXPECT_EQ(MenuBar(kMainMenu), 1) << "the keys of no screen do nothing";
}

// A note of the caller (Ctrl+S's "Saved X.") goes right-aligned on the names' line, where
// it covers none of the menu, and is dropped where it would reach the last name.
TEST_F(MenuBarTest, ANoteGoesAtTheRightEndOfTheNamesLineClearOfTheNames) {
  const std::string fits = "Saved MAP.MAP.";
  const std::string tooLong(100, 'W');
  ASSERT_GT(TextWidth(tooLong), ScreenMaxX - 1 - (256 + 8)) << "wider than the line past Quit";
  for (const std::string& note : {fits, tooLong}) {
    backend.texts.clear();
    MenuBarKeys extra;
    extra.note = note;
    Keys({kRight, kEnter});
    EXPECT_EQ(MenuBar(kMainMenu, extra), 2);
    int shown = 0;
    for (const DrawnText& t : backend.texts)
      if (t.text == note) {
        ++shown;
        EXPECT_EQ(t.x, ScreenMaxX - 1 - TextWidth(note));
        EXPECT_EQ(t.y, -1);
        EXPECT_EQ(t.colour, DrawColor);
        EXPECT_GE(t.x, 256 + 8);
      }
    EXPECT_EQ(shown, note == fits ? 1 : 0) << note;
    const std::vector<DrawnText> joined = JoinFixedText(backend.texts);
    const bool quitDrawn = std::any_of(joined.begin(), joined.end(), [](const DrawnText& t) {
      return t.x == 2 + 64 + 48 + 56 + 48 && t.y == -1 && t.text == "Quit";
    });
    EXPECT_TRUE(quitDrawn) << "the names as always";
  }
  backend.texts.clear();
  Keys({kEnter});
  MenuBar(kMainMenu);
  for (const DrawnText& t : backend.texts) EXPECT_NE(t.text, fits) << "a bar without a note";
}

int hookCalls = 0;
void CountingHook(std::uint32_t) { ++hookCalls; }

// Without memory for the highlight the menu still works; the failure is reported once,
// not on every key.
TEST_F(MenuBarTest, WorksWithoutMemoryForTheHighlight) {
  hookCalls = 0;
  SetHeapErrorHook(CountingHook);
  SetHeapBudget(0);
  Keys({kRight, kRight, kEnter});
  EXPECT_EQ(MenuBar(kMainMenu), 3);
  EXPECT_EQ(hookCalls, 1);
  EXPECT_TRUE(KeyQueueEmpty());
  const std::vector<DrawnText> joined = JoinFixedText(backend.texts);
  EXPECT_EQ(joined.back().text, "Display the amount of memory available.");
}

// Names too long for the line are drawn and clipped; an item whose box starts past the
// edge is still chosen by the arrows.
TEST_F(MenuBarTest, NameLongerThanTheLine) {
  const std::string items = std::string(100, 'W') + ",long;Next,past the edge;";
  Keys({kRight, kEnter});
  EXPECT_EQ(MenuBar(items), 2);
  Keys({kLeft, kEnter});
  EXPECT_EQ(MenuBar(items), 2);
  Keys({'N'});
  EXPECT_EQ(MenuBar(items), 2);
}

}  // namespace
