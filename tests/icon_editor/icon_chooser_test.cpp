// The "Choose Icon" window driven by keys: paging, the cursor left behind, the messages.

#include "icon_editor/icon_chooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/memory.h"
#include "platform/graphics.h"
#include "support/recording_backend.h"

namespace {

// On the VGA screen the window runs from (244, 164) to (394, 314); its interior starts at
// (245, 177), so row i's name starts at (252, 180 + 12 i) and its highlight at x = 248.
constexpr int kNameX = 252, kRow0Y = 180, kHighlightX = 248;

std::string IconNameOf(int n) {
  char name[9];
  std::snprintf(name, sizeof name, "ICON%02d", n);
  return name;
}

class ChooserTest : public UiTest {
 protected:
  void TearDown() override {
    ClearIconLibrary(library);
    UiTest::TearDown();
  }

  void MakeLibrary(int count) {
    IconDef* cursor = nullptr;
    for (int n = 1; n <= count; ++n) ASSERT_TRUE(AddIcon(library, cursor, IconNameOf(n)));
  }

  IconDef* Nth(int n) {
    IconDef* icon = library;
    for (int i = 1; i < n; ++i) icon = icon->Next;
    return icon;
  }

  // Feeds one key each time the chooser waits for one, noting which row is highlighted
  // while it waits (-1 when none is, -2 when more than one).
  void FeedKeysOneByOne(const std::vector<int>& keys) {
    auto next = std::make_shared<std::size_t>(0);
    backend.onEmptyPoll = [this, keys, next](long) {
      highlightedRows.push_back(HighlightedRow());
      if (*next < keys.size()) Keys({keys[(*next)++]});
    };
  }

  static int HighlightedRow() {
    int found = -1;
    for (int row = 0; row < 11; ++row) {
      if (ScreenPixel(kHighlightX, kRow0Y + 12 * row + 6) == 0) continue;
      found = found == -1 ? row : -2;
    }
    return found;
  }

  // The pages shown, each as the names drawn on it from row 0 down.
  std::vector<std::vector<std::string>> Pages() const {
    std::vector<std::vector<std::string>> pages;
    for (const DrawnText& t : JoinFixedText(backend.texts)) {
      if (t.x != kNameX) continue;
      const int row = (t.y - kRow0Y) / 12;
      if (row == 0) pages.emplace_back();
      EXPECT_FALSE(pages.empty()) << t.text << " drawn before any page";
      if (pages.empty()) continue;
      EXPECT_EQ(static_cast<int>(pages.back().size()), row) << t.text << " out of order";
      pages.back().push_back(t.text);
    }
    return pages;
  }

  IconLibrary library = nullptr;
  std::vector<int> highlightedRows;
};

struct MoveCase {
  const char* name;
  int start;  // the cursor's icon on entry, from 1
  std::vector<int> keys;
  int cursor;     // the icon under the cursor afterwards
  int pageStart;  // the first icon of the page last shown
  int row;        // the row highlighted while the last key was awaited
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class ChooserMoves : public ChooserTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ChooserMoves, OverThirtyIcons) {
  const MoveCase& c = GetParam();
  MakeLibrary(30);
  IconDef* cursor = Nth(c.start);
  std::vector<int> keys = c.keys;
  keys.push_back(kEnter);
  FeedKeysOneByOne(keys);

  EXPECT_TRUE(ChooseIcon(library, cursor));

  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->Name.str(), IconNameOf(c.cursor));
  const auto pages = Pages();
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.front().front(), IconNameOf(c.start)) << "the first page starts at the cursor";
  const auto& last = pages.back();
  EXPECT_EQ(last.front(), IconNameOf(c.pageStart));
  // A page holds eleven names, or the names up to the last icon.
  EXPECT_EQ(last.size(), static_cast<std::size_t>(std::min(11, 30 - c.pageStart + 1)));
  ASSERT_EQ(highlightedRows.size(), keys.size());
  EXPECT_EQ(highlightedRows.back(), c.row);
}

// Row i's line runs from y = 180 + 12 i to 191 + 12 i on the screen, x from 248 to 315.
TEST_F(ChooserTest, AClickOnALineTakesItsIcon) {
  MakeLibrary(30);
  // clang-format off
  struct { int start; std::vector<int> keys; int x, y; int picked; } cases[] = {
    {1,  {},             248, 180, 1},   // row 0's top-left corner
    {1,  {},             315, 191, 1},   // and its bottom-right
    {1,  {},             300, 192, 2},
    {1,  {kDown, kDown}, 250, 300, 11},  // row 10, the highlight elsewhere
    {12, {kDown},        250, 180, 12},  // above the highlight
    {25, {},             250, 245, 30},  // row 5, the last icon
  };
  // clang-format on
  for (const auto& c : cases) {
    IconDef* cursor = Nth(c.start);
    Keys(c.keys);
    backend.onEmptyPoll = [&](long) { Click(c.x, c.y); };
    EXPECT_TRUE(ChooseIcon(library, cursor)) << c.x << "," << c.y;
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->Name.str(), IconNameOf(c.picked)) << c.x << "," << c.y;
    ClearMouseQueue();
  }
}

TEST_F(ChooserTest, ClicksOffTheNamesTakeNothingAndTheWheelMovesTheHighlight) {
  MakeLibrary(30);
  IconDef* cursor = Nth(25);
  for (const MouseEvent& m : {MouseEvent{MouseAction::Press, MouseButton::Left, 250, 252},
                              MouseEvent{MouseAction::Press, MouseButton::Left, 247, 185},
                              MouseEvent{MouseAction::Press, MouseButton::Left, 316, 185},
                              MouseEvent{MouseAction::Press, MouseButton::Left, 250, 312},
                              MouseEvent{MouseAction::Press, MouseButton::Right, 250, 185},
                              MouseEvent{MouseAction::WheelDown, MouseButton::None, 0, 0},
                              MouseEvent{MouseAction::WheelDown, MouseButton::None, 0, 0},
                              MouseEvent{MouseAction::WheelUp, MouseButton::None, 0, 0}})
    PushMouseEvent(m);
  backend.onEmptyPoll = [](long) { Keys({kEnter}); };
  EXPECT_TRUE(ChooseIcon(library, cursor));
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->Name.str(), IconNameOf(26)) << "row 6 holds no icon on the last page";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, ChooserMoves, ::testing::Values(
  //       name                  start keys                        cursor page row
  MoveCase{"Nothing",              1, {},                          1,     1,   0},
  MoveCase{"DownTenStaysOnPage",   1, std::vector<int>(10, kDown), 11,  1,   10},
  MoveCase{"DownElevenNewPage",    1, std::vector<int>(11, kDown), 12,  12,  0},
  MoveCase{"PgDnFromFirst",        1, {kPgDn},                     12,    12,  0},
  MoveCase{"PgDnStopsOnLast",     25, {kPgDn},                     30,    30,  0},
  MoveCase{"EndShowsLastAlone",    1, {kEnd},                      30,    30,  0},
  MoveCase{"PgUpFromFifth",        5, {kPgUp},                     1,     1,   0},
  MoveCase{"PgUpFromTwentieth",   20, {kPgUp},                     9,     9,   0},
  MoveCase{"HomeFromTwentieth",   20, {kHome},                     1,     1,   0},
  MoveCase{"UpOnFirst",            1, {kUp},                       1,     1,   0},
  MoveCase{"DownOnLast",          30, {kDown},                     30,    30,  0},
  MoveCase{"DownThenUp",           1, {kDown, kDown, kUp},         2,     1,   1},
  MoveCase{"UpAboveRowZero",      12, {kUp},                       11,    11,  0},
  // Plain letters with the codes of Up and Down are not cursor keys.
  MoveCase{"PlainLettersIgnored",  1, {'H', 'P', 'x'},             1,     1,   0}),
  [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST_F(ChooserTest, EscAfterMovingLeavesTheCursorWhereTheNextCallStarts) {
  MakeLibrary(30);
  IconDef* cursor = library;
  Keys({kDown, kDown, kDown, kEsc});
  EXPECT_FALSE(ChooseIcon(library, cursor));
  EXPECT_EQ(cursor, Nth(4));

  backend.texts.clear();
  Keys({kEnter});
  EXPECT_TRUE(ChooseIcon(library, cursor));
  EXPECT_EQ(cursor, Nth(4));
  EXPECT_EQ(Pages().front().front(), IconNameOf(4));
}

TEST_F(ChooserTest, ClosingTheWindowRestoresTheScreen) {
  MakeLibrary(3);
  SetFillStyle(SolidFill, 5);
  Bar(100, 100, 500, 400);
  const auto before = ScreenCopy();
  IconDef* cursor = library;
  Keys({kDown, kEnter});
  EXPECT_TRUE(ChooseIcon(library, cursor));
  EXPECT_EQ(ScreenCopy(), before);
}

TEST_F(ChooserTest, EmptyLibraryShowsItsMessageAndClearsTheCursor) {
  IconDef other;
  IconDef* cursor = &other;
  Keys({kDown});  // an extended key is read whole
  EXPECT_FALSE(ChooseIcon(library, cursor));
  EXPECT_EQ(cursor, nullptr);
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_EQ(backend.tones, 1);
  ASSERT_EQ(backend.texts.size(), 2u);
  EXPECT_EQ(backend.texts[0].text, "There are no icons in memory! ");
  EXPECT_EQ(backend.texts[0].x, 0);
  EXPECT_EQ(backend.texts[0].y, 0);
  EXPECT_EQ(backend.texts[1].text, "Press any key to continue...");
  EXPECT_EQ(backend.texts[1].y, 12);
}

TEST_F(ChooserTest, CursorOutsideTheLibraryStartsOnTheFirstIcon) {
  MakeLibrary(5);
  IconDef removed;  // stands for an icon deleted since the caller kept its cursor
  for (IconDef* start : {static_cast<IconDef*>(nullptr), &removed}) {
    IconDef* cursor = start;
    backend.texts.clear();
    Keys({kDown, kEnter});
    EXPECT_TRUE(ChooseIcon(library, cursor));
    EXPECT_EQ(cursor, Nth(2));
    EXPECT_EQ(Pages().front().front(), IconNameOf(1));
  }
}

TEST_F(ChooserTest, NoMemoryForTheWindowOrTheHighlight) {
  MakeLibrary(5);
  const std::size_t windowImage = ImageSize(244, 164, 394, 314);
  const std::size_t inUse = HeapBudget() - MemAvail();
  for (std::size_t spare : {std::size_t{100}, windowImage + 100}) {
    SetHeapBudget(inUse + spare);
    const auto before = ScreenCopy();
    IconDef* cursor = Nth(3);
    backend.texts.clear();
    Keys({' '});
    EXPECT_FALSE(ChooseIcon(library, cursor)) << spare;
    EXPECT_EQ(cursor, Nth(3));
    EXPECT_TRUE(std::any_of(backend.texts.begin(), backend.texts.end(), [](const DrawnText& t) {
      return t.text == "ERROR: Not enough memory to perform the reqested action!";
    }));
    EXPECT_EQ(HeapBudget() - MemAvail(), inUse) << "the window's image was given back";
    // The window is gone again; only the message lines show what happened.
    const auto after = ScreenCopy();
    EXPECT_TRUE(std::equal(before.begin() + 640 * 25, before.end(), after.begin() + 640 * 25));
  }
}

}  // namespace

// A letter or digit jumps to the next icon whose name starts with it, in either case.
TEST_F(ChooserTest, ALetterJumpsToTheNextIconStartingWithIt) {
  IconDef* at = nullptr;
  for (const char* name : {"ARCH", "BEAR", "BOAT", "CAVE", "DUNE", "ELM", "FORD", "GATE", "HILL",
                           "INN", "JETTY", "KEEP", "ZOO", "1WAY"})
    ASSERT_TRUE(AddIcon(library, at, name));
  // In name order 1WAY comes first, so the page of ARCH starts with it.
  // clang-format off
  struct { const char* what; std::vector<int> keys; const char* cursor; int row; const char* page; } cases[] = {
    {"down the page",              {'b'},           "BEAR", 2, "1WAY"},
    {"the next of the same",       {'b', 'B'},      "BOAT", 3, "1WAY"},
    {"round past the last",        {'b', 'b', 'b'}, "BEAR", 0, "BEAR"},
    {"off the page",               {'z'},           "ZOO",  0, "ZOO"},
    {"a digit, round to the top",  {'1'},           "1WAY", 0, "1WAY"},
    {"no such letter: nothing",    {'q'},           "1WAY", 0, "1WAY"},
  };
  // clang-format on
  for (const auto& c : cases) {
    backend.texts.clear();
    highlightedRows.clear();
    IconDef* cursor = library;
    std::vector<int> keys = c.keys;
    keys.push_back(kEnter);
    FeedKeysOneByOne(keys);
    EXPECT_TRUE(ChooseIcon(library, cursor)) << c.what;
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->Name.str(), c.cursor) << c.what;
    EXPECT_EQ(highlightedRows.back(), c.row) << c.what;
    EXPECT_EQ(Pages().back().front(), c.page) << c.what;
  }
}
