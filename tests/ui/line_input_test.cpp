#include "ui/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory.h"
#include "platform/keyboard.h"
#include "support/recording_backend.h"
#include "ui/screen_globals.h"

namespace {

const ExitKeys kTenKeys = {kEsc, kUp, kDown, kF2, kF3, kF4, kPgUp, kPgDn, kCtrlHome, kCtrlEnd};

class LineInputTest : public UiTest {};

struct InputCase {
  const char* name;
  const char* text;
  int width;
  ExitKeys exitKeys;
  std::vector<Key> keys;
  Key expected;
  const char* result;
};

// clang-format off
const InputCase kInputCases[] = {
  {"FirstKeyReplacesOffer",       "OLD.MAP", 50, {kEsc}, {'x', kEnter}, kEnter, "x"},
  {"EndThenKeyAppends",           "OLD.MAP", 50, {kEsc}, {kEnd, 'x', kEnter}, kEnter, "OLD.MAPx"},
  {"RightThenKeyInserts",         "OLD.MAP", 50, {kEsc}, {kRight, 'x', kEnter}, kEnter, "OxLD.MAP"},
  {"HomeThenKeyInserts",          "OLD.MAP", 50, {kEsc}, {kHome, 'x', kEnter}, kEnter, "xOLD.MAP"},
  {"LeftStopsAtFirstCell",        "AB", 8, {kEsc}, {kLeft, kLeft, 'x', kEnter}, kEnter, "xAB"},
  {"RightStopsAtLastCell",        "AB", 3, {kEsc}, {kRight, kRight, kRight, kRight, 'x', kEnter}, kEnter, "ABx"},
  {"IgnoredKeyClearsFlag",        "AB", 8, {kEsc}, {kF2, 'x', kEnter}, kEnter, "xAB"},
  {"FullFieldReplacesLast",       "ABCDEFGH", 8, {kEsc}, {kEnd, 'x', 'y', kEnter}, kEnter, "ABCDEFGy"},
  {"InsertDropsLastChar",         "ABCDEFGH", 8, {kEsc}, {kHome, 'x', kEnter}, kEnter, "xABCDEFG"},
  {"EndOnBlankField",             "", 8, {kEsc}, {kEnd, 'x', kEnter}, kEnter, "x"},
  {"EscStillChangesText",         "OLD", 50, {kEsc}, {'n', 'e', 'w', kEsc}, kEsc, "new"},
  {"TrailingBlanksDropped",       "", 50, {kEsc}, {'a', ' ', ' ', kEnter}, kEnter, "a"},
  {"BlankFieldGivesEmpty",        "abc", 50, {kEsc}, {' ', kEnter}, kEnter, ""},
  {"CtrlBackspaceClears",         "abc", 50, {kEsc}, {kEnd, kCtrlBackspace, 'z', kEnter}, kEnter, "z"},
  {"LeadingBlanksKept",           "", 50, {kEsc}, {' ', 'a', kEnter}, kEnter, " a"},
  {"BackspaceRemovesBefore",      "ABC", 8, {kEsc}, {kEnd, kBackspace, kEnter}, kEnter, "AB"},
  {"BackspaceInMiddle",           "ABC", 8, {kEsc}, {kRight, kRight, kBackspace, 'x', kEnter}, kEnter, "AxC"},
  {"BackspaceAtFirstCell",        "ABC", 8, {kEsc}, {kBackspace, kEnter}, kEnter, "ABC"},
  {"DelRemovesAtCursor",          "ABC", 8, {kEsc}, {kRight, kDel, kEnter}, kEnter, "AC"},
  {"DelThenTypeAtCursor",         "ABC", 8, {kEsc}, {kDel, 'x', kEnter}, kEnter, "xBC"},
  {"TildeAndAboveIgnored",        "AB", 8, {kEsc}, {'~', 200, kEnd, '}', kEnter}, kEnter, "AB}"},
  {"ControlCharsIgnored",         "AB", 8, {kEsc}, {1, 26, kEnter}, kEnter, "AB"},
  {"OfferCutToWidth",             "ABCDEFGHIJ", 8, {kEsc}, {kEnter}, kEnter, "ABCDEFGH"},
  {"EscOfEscF1",                  "A", 8, {kEsc, kF1}, {kEsc}, kEsc, "A"},
  {"F1OfEscF1",                   "A", 8, {kEsc, kF1}, {kF1}, kF1, "A"},
  {"F2IgnoredByEscF1",            "A", 8, {kEsc, kF1}, {kF2, kEnter}, kEnter, "A"},
  {"EnterOfEscF1",                "A", 8, {kEsc, kF1}, {kEnter}, kEnter, "A"},
  {"TenKeysEsc",                  "", 8, kTenKeys, {kEsc}, kEsc, ""},
  {"TenKeysUp",                   "", 8, kTenKeys, {kUp}, kUp, ""},
  {"TenKeysDown",                 "", 8, kTenKeys, {kDown}, kDown, ""},
  {"TenKeysF2",                   "", 8, kTenKeys, {kF2}, kF2, ""},
  {"TenKeysF3",                   "", 8, kTenKeys, {kF3}, kF3, ""},
  {"TenKeysF4",                   "", 8, kTenKeys, {kF4}, kF4, ""},
  {"TenKeysPgUp",                 "", 8, kTenKeys, {kPgUp}, kPgUp, ""},
  {"TenKeysPgDn",                 "", 8, kTenKeys, {kPgDn}, kPgDn, ""},
  {"TenKeysCtrlHome",             "", 8, kTenKeys, {kCtrlHome}, kCtrlHome, ""},
  {"TenKeysCtrlEnd",              "", 8, kTenKeys, {kCtrlEnd}, kCtrlEnd, ""},
  {"EmptyListMeansF7",            "", 8, {}, {kEsc, kF1, kF7}, kF7, ""},
  {"TabWhenListed",               "A", 8, {kEsc, kTab}, {kTab}, kTab, "A"},
  {"TabIgnoredOtherwise",         "A", 8, {kEsc}, {kTab, kEnter}, kEnter, "A"},
  {"EscIgnoredWhenUnlisted",      "A", 8, {kF1}, {kEsc, kF1}, kF1, "A"},
  {"InsCanEnd",                   "A", 8, {kEsc, kIns}, {kIns}, kIns, "A"},
  // Editing keys stay editing keys even when the list names them.
  {"EditingKeysNeverEnd",         "AB", 8, {kEsc, kLeft, kRight, kHome, kEnd, kDel},
                             {kLeft, kRight, kHome, kEnd, kDel, kEnter}, kEnter, "AB"},
  // Keys that are not listed never end the input, whatever their names hold.
  {"UnnamedCodeIgnored",          "A", 8, {kEsc, kF1}, {ExtendedKey(74), kCtrlUp, ExtendedKey(14), kEnter}, kEnter, "A"},
  {"ExactKeysOnly",               "A", 8, {kEsc, kF10, kPgUp, kShiftTab}, {kF1, kUp, kTab, kEnter}, kEnter, "A"},
  // Of the ordinary keys, characters and Backspace edit even when listed; Tab, Esc and the
  // other control keys end an input when listed (Ctrl+Z and Ctrl+Y, where undo is offered).
  {"OrdinaryKeysListedStillEdit", "A", 8, {kEsc, 'q', kBackspace}, {'q', 1, kBackspace, kEnter}, kEnter, ""},
  {"ListedControlKeyEnds",        "A", 8, {kEsc, kUndo, kRedo}, {'b', kCtrlA, kRedo}, kRedo, "b"},
  {"UnlistedControlKeyIgnored",   "A", 8, {kEsc}, {kUndo, kEnter}, kEnter, "A"},
};
// clang-format on

class LineInputCases : public LineInputTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(LineInputCases, EndsWithResultAndText) {
  const InputCase& c = GetParam();
  std::string text = c.text;
  Keys(c.keys);
  EXPECT_EQ(LineInput(0, 12, c.width, text, c.exitKeys), c.expected);
  EXPECT_EQ(text, c.result);
  EXPECT_TRUE(KeyQueueEmpty()) << "keys left over: the input ended too early";
}

INSTANTIATE_TEST_SUITE_P(Keys, LineInputCases, ::testing::ValuesIn(kInputCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(LineInputTest, WidthAbove79KeepsSeventyNineCharacters) {
  std::string text(90, 'a');
  Keys({kEnter});
  LineInput(0, 12, 100, text, {kEsc});
  EXPECT_EQ(text, std::string(79, 'a'));
}

// Fields whose text may be longer than the field: file names and paths.
struct LongInputCase {
  const char* name;
  std::string text;
  int width, length;
  std::vector<int> keys;
  std::string result;
};

const std::string kDigits60 = std::string("0123456789").append(50, '-');
const std::string kPath120 = "/" + std::string(111, 'd') + "/MAP.MAP";

// clang-format off
const LongInputCase kLongInputCases[] = {
  {"LongOfferKeptWhole",          kPath120, 50, 255, {kEnter}, kPath120},
  {"FirstKeyReplacesLong",        kPath120, 50, 255, {'x', kEnter}, "x"},
  {"OpensAtTheEnd",               kPath120, 50, 255, {kLeft, 'Z', kEnter},
                             kPath120.substr(0, 119) + "Z" + kPath120.substr(119)},
  {"HomeThenInsert",              kPath120, 50, 255, {kHome, 'x', kEnter}, "x" + kPath120},
  {"TypingPastTheField",          "", 8, 20, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', kEnter},
                             "ABCDEFGHIJ"},
  {"FullLengthReplacesLast",      std::string(255, 'a'), 50, 255, {kEnd, 'x', 'y', kEnter},
                             std::string(254, 'a') + "y"},
  {"InsertDropsTheLast",          std::string(20, 'a'), 8, 20, {kHome, 'x', kEnter},
                             "x" + std::string(19, 'a')},
  {"RightStopsAtLength",          "", 2, 3, {kRight, kRight, kRight, kRight, 'x', kEnter}, "  x"},
  // Backspace on the first cell in view removes a character left of the field.
  {"BackspaceAtTheLeftEdge",      "ABCDEFGHIJ", 4, 20, {kLeft, kLeft, kLeft, kBackspace, kEnter},
                             "ABCDEFHIJ"},
  {"DelPullsTextIntoView",        "ABCDEFGHIJ", 4, 20, {kHome, kDel, kDel, kEnter}, "CDEFGHIJ"},
  {"CtrlBackspaceClearsAll",      kPath120, 50, 255, {kCtrlBackspace, 'z', kEnter}, "z"},
  // A length below the width is the width.
  {"LengthBelowWidth",            "ABCDEFGHIJ", 8, 4, {kEnter}, "ABCDEFGH"},
};
// clang-format on

TEST_F(LineInputTest, LongTextsAreKeptWhole) {
  for (const LongInputCase& c : kLongInputCases) {
    std::string text = c.text;
    Keys(c.keys);
    EXPECT_EQ(LineInput(0, 12, c.width, c.length, text, {kEsc}), kEnter) << c.name;
    EXPECT_EQ(text, c.result) << c.name;
    EXPECT_TRUE(KeyQueueEmpty()) << c.name;
  }
}

// The characters written into the field's cells, left to right, as the last drawing of
// each cell left them (blanks for cells drawn empty).
std::string FieldShows(const std::vector<DrawnText>& texts, int width) {
  std::string cells(static_cast<std::size_t>(width), '?');
  for (const DrawnText& t : texts) {
    const int cell = (t.x - 2) / 8;
    if (t.y == 11 && t.text.size() == 1 && cell >= 0 && cell < width) cells[cell] = t.text[0];
  }
  return cells;
}

TEST_F(LineInputTest, LongTextScrollsSoThatTheCursorIsInView) {
  std::string text = kDigits60;
  std::vector<std::string> views;
  int step = 0;
  backend.onEmptyPoll = [&](long) {
    views.push_back(FieldShows(backend.texts, 50));
    backend.texts.clear();
    const std::vector<int> next[] = {{kHome}, {kEnd}, {kEnter}};
    Keys(next[step++]);
  };
  backend.texts.clear();
  LineInput(0, 12, 50, 255, text, {kEsc});
  ASSERT_EQ(views.size(), 3u);
  // Opened at the end: the cursor after the last character, in the last cell.
  EXPECT_EQ(views[0], kDigits60.substr(11) + " ");
  // Home: the field is drawn anew from the start. Blank cells are drawn as empty blocks,
  // with no character, so they keep the "?" of the cells not drawn.
  EXPECT_EQ(views[1], kDigits60.substr(0, 50));
  EXPECT_EQ(views[2].substr(0, 49), kDigits60.substr(11));
  EXPECT_EQ(text, kDigits60);
}

TEST_F(LineInputTest, ShortTextInALongFieldLooksAsInAShortOne) {
  const auto run = [](int length) {
    std::string text = "OLD.MAP";
    Keys({kRight, 'x', kDel, kEnd, kBackspace, kEnter});
    LineInput(0, 12, 50, length, text, {kEsc});
    return std::make_pair(text, ScreenCopy());
  };
  const auto fixed = run(50);
  ClearMessageArea();
  const auto scrolling = run(255);
  EXPECT_EQ(scrolling.first, fixed.first);
  EXPECT_TRUE(scrolling.second == fixed.second) << "the screens differ";
}

// Field at (X, Y): cell p spans x X + 8(p-1) + 1 .. + 7, y Y + 1 .. Y + 10.
constexpr int kX = 40, kY = 100;
int CellPixel(int p, int dx, int dy) { return ScreenPixel(kX + 8 * (p - 1) + 1 + dx, kY + 1 + dy); }

TEST_F(LineInputTest, FieldIsInvertedWhileEditingAndPlainAfter) {
  std::string text = "AB";
  int gapDuring = -1, emptyCellDuring = -1, cursorCellDuring = -1, inkInB = 0;
  backend.onEmptyPoll = [&](long polls) {
    if (polls > 1) return;
    gapDuring = ScreenPixel(kX, kY);
    emptyCellDuring = CellPixel(4, 3, 5);
    cursorCellDuring = CellPixel(1, 0, 0);  // the cursor shows cell 1 in plain colours
    for (int dy = 0; dy < 10; ++dy)
      for (int dx = 0; dx < 7; ++dx) inkInB += CellPixel(2, dx, dy) == BackColor;
    Keys({kEnter});
  };
  LineInput(kX, kY, 8, text, {kEsc});
  EXPECT_EQ(gapDuring, DrawColor);
  EXPECT_EQ(emptyCellDuring, DrawColor);
  EXPECT_EQ(cursorCellDuring, BackColor);
  EXPECT_GT(inkInB, 0) << "the B is written in BackColor on the inverted field";
  EXPECT_EQ(ScreenPixel(kX, kY), BackColor);
  EXPECT_EQ(CellPixel(4, 3, 5), BackColor);
  EXPECT_EQ(ScreenPixel(kX + 8 * 8, kY + 11), BackColor) << "the field ends at X + 8 Width";
  EXPECT_EQ(ScreenPixel(kX + 8 * 8 + 1, kY + 11), BackColor);
}

// A typed character is drawn at once into its cell, in BackColor on the inverted field.
TEST_F(LineInputTest, TypedCharacterIsDrawnInItsCell) {
  std::string text;
  backend.texts.clear();
  Keys({'Q', kEnter});
  LineInput(kX, kY, 8, text, {kEsc});
  bool drawn = false;
  for (const DrawnText& t : backend.texts)
    drawn |= t.text == "Q" && t.x == kX + 2 && t.y == kY - 1 && t.colour == BackColor;
  EXPECT_TRUE(drawn);
}

// The cursor cell is redrawn each time the poll count passes 1500: inverted (as it already
// is) while the toggle is on, plain when it is off.
TEST_F(LineInputTest, CursorBlinksEvery1500Polls) {
  std::string text;
  std::vector<int> cursor;  // pixel of the empty cell 1 at each poll, before it is counted
  backend.onEmptyPoll = [&](long polls) {
    cursor.push_back(CellPixel(1, 3, 5));
    if (polls == 4600) Keys({kEnter});
  };
  LineInput(kX, kY, 8, text, {kEsc});
  ASSERT_EQ(cursor.size(), 4600u);
  const int shown = BackColor, hidden = DrawColor;  // an empty cell is a DrawColor block
  EXPECT_EQ(cursor[0], shown);
  EXPECT_EQ(cursor[1501], shown) << "first redraw is inverted, as the cursor already was";
  EXPECT_EQ(cursor[3001], shown);
  EXPECT_EQ(cursor[3002], hidden) << "second redraw after 3002 polls is plain";
  EXPECT_EQ(cursor[4502], hidden);
  EXPECT_EQ(cursor[4503], shown);
}

std::vector<int> CellPixels(int p) {
  std::vector<int> v;
  for (int dy = 0; dy < 10; ++dy)
    for (int dx = 0; dx < 7; ++dx) v.push_back(CellPixel(p, dx, dy));
  return v;
}

// Del and Backspace move the following cells one cell left and empty the last one. Each
// step looks at the screen while the cursor is on cell 1, out of the way.
TEST_F(LineInputTest, DelAndBackspaceMoveTheCellsOnScreen) {
  std::string text = "ABCD";
  const std::vector<int> block(70, DrawColor);
  std::vector<int> c0, d0;
  int step = 0;
  backend.onEmptyPoll = [&](long) {
    if (step == 0) {
      c0 = CellPixels(3);
      d0 = CellPixels(4);
      EXPECT_NE(c0, d0);
      Keys({kRight, kDel, kHome});  // remove B
    } else if (step == 1) {
      EXPECT_EQ(CellPixels(2), c0);
      EXPECT_EQ(CellPixels(3), d0);
      EXPECT_EQ(CellPixels(4), block);
      Keys({kEnd, kLeft, kBackspace, kHome});  // remove C
    } else {
      EXPECT_EQ(CellPixels(2), d0);
      EXPECT_EQ(CellPixels(3), block);
      Keys({kEnter});
    }
    ++step;
  };
  LineInput(kX, kY, 4, text, {kEsc});
  EXPECT_EQ(step, 3);
  EXPECT_EQ(text, "AD");
}

// Typing in the middle moves the cells from the cursor on one cell right.
TEST_F(LineInputTest, InsertMovesTheCellsRight) {
  std::string text = "ABC";
  std::vector<int> b0;
  int step = 0;
  backend.onEmptyPoll = [&](long) {
    if (step == 0) {
      b0 = CellPixels(2);
      Keys({kRight, 'x', kHome});
    } else {
      EXPECT_EQ(CellPixels(3), b0);
      Keys({kEnter});
    }
    ++step;
  };
  LineInput(kX, kY, 8, text, {kEsc});
  EXPECT_EQ(text, "AxBC");
}

int hookCalls = 0;
void CountingHook(std::uint32_t) { ++hookCalls; }

TEST_F(LineInputTest, WithoutMemoryReturnsEscAndKeepsText) {
  hookCalls = 0;
  SetHeapErrorHook(CountingHook);
  SetHeapBudget(0);
  std::string text = "KEEP ME ";
  Keys({'x'});  // dismisses the memory message
  EXPECT_EQ(LineInput(0, 12, 50, text, {kEsc, kF1}), kEsc);
  EXPECT_EQ(text, "KEEP ME ");
  EXPECT_EQ(hookCalls, 1);
  EXPECT_TRUE(KeyQueueEmpty());
  bool message = false;
  for (const DrawnText& t : backend.texts)
    message |= t.text == "ERROR: Not enough memory to perform the reqested action!";
  EXPECT_TRUE(message);
}

}  // namespace
