// The editing screen's dialogs driven by keys: the number prompts, removal of stranded
// icons, the cursor type menu, the help and icon information windows.

#include "map_editor/editor_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "map/hex_grid.h"
#include "map_editor/map_drawing.h"
#include "platform/graphics.h"
#include "support/recording_backend.h"
#include "ui/screen_globals.h"

namespace {

// Keeps every tone as (hertz, milliseconds of virtual time it sounded).
class ToneBackend : public RecordingBackend {
 public:
  std::vector<std::pair<int, std::uint64_t>> toneLog;
  // The base class keeps its own record of the tone; here the pitch and the start are noted so
  // that ToneOff can work out how long it sounded.
  void ToneOn(int hertz) override {
    RecordingBackend::ToneOn(hertz);
    toneHertz = hertz;
    toneStart = now;
  }
  // Writes the log entry when the tone ends, as its length is known only then. A call while
  // nothing sounds adds no entry, so the log holds tones alone and not each call to silence the
  // speaker.
  void ToneOff() override {
    if (toneHertz != 0) toneLog.emplace_back(toneHertz, now - toneStart);
    toneHertz = 0;
  }

 private:
  // Zero stands for silence.
  int toneHertz = 0;
  std::uint64_t toneStart = 0;
};

// Runs a dialog without a person at the keyboard: a test queues the keys, calls the dialog, which
// reads them until it closes, and then looks at the map, the screen and what this backend
// recorded.
class DialogTest : public UiTest {
 protected:
  ToneBackend sound;

  void SetUp() override {
    UiTest::SetUp();
    // Comes after the base class's SetUp so that drawing and tones from here on go to the recorder
    // that also logs tone lengths.
    SetBackend(&sound);
    map = HexMap{};
  }
  // Also runs when an ASSERT ends a test early, so the tests leave the release of their cells to
  // it. The cursor style is a global that CursorTypeMenu changes, and it is put back so that no
  // test depends on the one before.
  void TearDown() override {
    ClearMap(map.root);
    cursorStyle = CursorStyle::Blinking;
    UiTest::TearDown();
  }

  // The whole strings drawn, fixed-pitch pieces joined.
  std::vector<DrawnText> Texts() const { return JoinFixedText(sound.texts); }
  // Looks for a string with exactly this text and position among all those recorded since the list
  // was last cleared. A test that runs several dialogs must therefore clear sound.texts between
  // them.
  bool Drawn(const std::string& text, int x, int y) const {
    const auto texts = Texts();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const DrawnText& t) { return t.text == text && t.x == x && t.y == y; });
  }

  // Takes columns, not the map's width, which counts pairs of them: Fill(20, 10) fills a map of
  // width 10 and length 10.
  void Fill(int columns, int rows) {
    for (int x = 1; x <= columns; ++x)
      for (int y = 1; y <= rows; ++y) ASSERT_TRUE(InsertCell({MakeCellKey(x, y), "A"}, map.root));
  }

  // Sorted by column and then row, the order in which the tests build their expected lists. A cell
  // held twice in the tree appears twice, so a leftover copy is noticed.
  std::vector<std::pair<int, int>> OccupiedCells() const {
    std::vector<std::pair<int, int>> cells;
    ForEachCellPreOrder(
        map.root, [&](const MapCell& c) { cells.emplace_back(KeyColumn(c.key), KeyRow(c.key)); });
    std::sort(cells.begin(), cells.end());
    return cells;
  }

  HexMap map;
};

enum class Dialog { Scale, Width, Length };

// One run of a number dialog. The values are doubles because the scale has decimals; width and
// length are cast to the map's 16-bit fields.
struct NumberCase {
  const char* name;
  Dialog dialog;
  double before;
  std::vector<int> keys;  // typed over the prefill
  double after;
  int invalidTones;  // 100 Hz for 1000 ms each
  // Whether the dialog marks the map as changed. In the cases below the scale never does, while an
  // accepted width or length does even when it equals the old one.
  bool changed;
};

// Found by GoogleTest through the argument's type, so that a failure shows the case's name and not
// the bytes of the struct.
void PrintTo(const NumberCase& c, std::ostream* os) { *os << c.name; }

// Joins the characters of a text and the keys after it into one sequence: Typed("7x", {kEsc,
// kEnter}) gives '7', 'x', Esc, Enter.
std::vector<int> Typed(const std::string& text, std::vector<int> then) {
  std::vector<int> keys(text.begin(), text.end());
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

class NumberPrompts : public DialogTest, public ::testing::WithParamInterface<NumberCase> {};

// Each dialog gets its starting value and expected prompt first, then runs on the queued keys, and
// the checks common to all three follow.
TEST_P(NumberPrompts, AcceptRefuseAndRestore) {
  const NumberCase& c = GetParam();
  const char* prompt = nullptr;
  switch (c.dialog) {
    case Dialog::Scale:
      map.scale = c.before;
      prompt = "Enter the new scale factor (0 - 15):";
      break;
    case Dialog::Width:
      map.width = static_cast<std::int16_t>(c.before);
      prompt = "Enter the new max width 2 x (5 - 50):";
      break;
    case Dialog::Length:
      map.length = static_cast<std::int16_t>(c.before);
      prompt = "Enter the new max length (5 - 100):";
      break;
  }
  // Must be queued before the call, since the dialog reads its keys before it returns.
  // LengthTwiceInvalid shows the course: 101 and Enter give a tone and a prefill of 10, '4'
  // replaces that and Enter gives a second tone, and the last Enter accepts 10. An invalid text is
  // refused on Esc as well, so LengthInvalidEsc needs a second Esc to leave with the old 20.
  Keys(c.keys);
  switch (c.dialog) {
    case Dialog::Scale:
      ScaleDialog(map);
      EXPECT_DOUBLE_EQ(map.scale, c.after);
      break;
    case Dialog::Width:
      WidthDialog(ScreenView(map, 0, 0), map);
      EXPECT_EQ(map.width, c.after);
      break;
    case Dialog::Length:
      LengthDialog(ScreenView(map, 0, 0), map);
      EXPECT_EQ(map.length, c.after);
      break;
  }
  // Together with the tones this shows that the dialog asked as often as expected: a key left over
  // would mean that it accepted or gave up too early.
  EXPECT_TRUE(KeyQueueEmpty()) << "the dialog ended before all keys were read";
  EXPECT_EQ(map.changed, c.changed);
  EXPECT_TRUE(Drawn(prompt, 0, 0));
  // That many equal entries, one for each refusal. With none the list is empty, so a valid entry
  // must pass without a sound.
  const std::vector<std::pair<int, std::uint64_t>> expected(c.invalidTones, {100, 1000});
  EXPECT_EQ(sound.toneLog, expected);
}

// An invalid entry gives the tone and asks again prefilled with the default, so Enter on
// the prefill then accepts the default.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Entries, NumberPrompts, ::testing::Values(
  //         name                   dialog         before keys                                after inv changed
  NumberCase{"ScaleZero",           Dialog::Scale,  3.0, Typed("0", {kEnter, kEnter}),          1.0,  1, false},
  NumberCase{"ScaleFifteen",        Dialog::Scale,  3.0, Typed("15", {kEnter}),                 15.0, 0, false},
  NumberCase{"ScaleAboveFifteen",   Dialog::Scale,  3.0, Typed("15.01", {kEnter, kEnter}),      1.0,  1, false},
  NumberCase{"ScaleHalf",           Dialog::Scale,  3.0, Typed("0.5", {kEnter}),                0.5,  0, false},
  NumberCase{"ScaleTwoDecimals",    Dialog::Scale,  3.0, Typed("2.25", {kEnter}),               2.25, 0, false},
  NumberCase{"ScaleLetters",        Dialog::Scale,  3.0, Typed("2x", {kEnter, kEnter}),         1.0,  1, false},
  NumberCase{"ScaleLeadingPoint",   Dialog::Scale,  3.0, Typed(".5", {kEnter}),                 0.5,  0, false},
  NumberCase{"ScaleExponent",       Dialog::Scale,  3.0, Typed("1e1", {kEnter}),                10.0, 0, false},
  NumberCase{"ScaleNegative",       Dialog::Scale,  3.0, Typed("-1", {kEnter, kEnter}),         1.0,  1, false},
  NumberCase{"ScaleNotANumber",     Dialog::Scale,  3.0, Typed("nan", {kEnter, kEnter}),        1.0,  1, false},
  NumberCase{"ScaleEmpty",          Dialog::Scale,  3.0, {kCtrlBackspace, kEnter, kEnter},      1.0,  1, false},
  NumberCase{"ScalePrefillKept",    Dialog::Scale,  1.75, {kEnter},                             1.75, 0, false},
  NumberCase{"ScaleEsc",            Dialog::Scale,  3.0, Typed("5", {kEsc}),                    3.0,  0, false},
  NumberCase{"WidthFourRefused",    Dialog::Width,  20,  Typed("4", {kEnter, kEnter}),          10,   1, true},
  NumberCase{"Width51Refused",      Dialog::Width,  20,  Typed("51", {kEnter, kEnter}),         10,   1, true},
  NumberCase{"WidthLetters",        Dialog::Width,  20,  Typed("ab", {kEnter, kEnter}),         10,   1, true},
  NumberCase{"WidthFraction",       Dialog::Width,  20,  Typed("12.5", {kEnter, kEnter}),       10,   1, true},
  NumberCase{"WidthLeadingBlank",   Dialog::Width,  20,  Typed(" 12", {kEnter}),                12,   0, true},
  NumberCase{"WidthLimits",         Dialog::Width,  20,  Typed("5", {kEnter}),                  5,    0, true},
  NumberCase{"WidthUnchanged",      Dialog::Width,  20,  {kEnter},                              20,   0, true},
  NumberCase{"WidthEsc",            Dialog::Width,  20,  Typed("30", {kEsc}),                   20,   0, false},
  NumberCase{"LengthInvalidEsc",    Dialog::Length, 20,  Typed("7x", {kEsc, kEsc}),             20,   1, false},
  NumberCase{"LengthInvalidEnter",  Dialog::Length, 20,  Typed("7x", {kEsc, kEnter}),           10,   1, true},
  NumberCase{"LengthTwiceInvalid",  Dialog::Length, 20,  Typed("101", {kEnter, '4', kEnter, kEnter}), 10, 2, true},
  NumberCase{"LengthHundred",       Dialog::Length, 5,   Typed("100", {kEnter}),                100,  0, true},
  NumberCase{"LengthPrefillPadded", Dialog::Length, 5,   {kEnter},                              5,    0, true}),
  [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST_F(DialogTest, PrefillsShowTheirFormats) {
  // The prefill is what LineInput first writes into its field at (0, 12).
  struct Prefill {
    // The scale is shown with two decimals, the width as it is, and the length padded to two
    // places, so 7 becomes "7" in one dialog and " 7" in the other.
    Dialog dialog;
    double value;
    std::string shown;
  };
  for (const Prefill& p : {Prefill{Dialog::Scale, 3.0, "3.00"}, Prefill{Dialog::Scale, 15, "15.00"},
                           Prefill{Dialog::Width, 7, "7"}, Prefill{Dialog::Length, 7, " 7"}}) {
    // Texts of the previous dialog would otherwise still be in the list and could match in place
    // of this one's.
    sound.texts.clear();
    // Esc at once closes the dialog with nothing typed, so the field is seen with its prefill
    // only.
    Keys({kEsc});
    if (p.dialog == Dialog::Scale) {
      map.scale = p.value;
      ScaleDialog(map);
    } else if (p.dialog == Dialog::Width) {
      map.width = static_cast<std::int16_t>(p.value);
      WidthDialog(ScreenView(map, 0, 0), map);
    } else {
      map.length = static_cast<std::int16_t>(p.value);
      LengthDialog(ScreenView(map, 0, 0), map);
    }
    std::string shown = p.shown;
    // The field is 8 characters wide, and Drawn compares whole strings: "7" has to be looked for
    // with 7 blanks after it.
    shown.resize(8, ' ');  // the whole field is written, blanks included
    EXPECT_TRUE(Drawn(shown, 2, 11)) << p.shown;
  }
}

class StrandedIcons : public DialogTest {};

TEST_F(StrandedIcons, NarrowerMapLosesTheColumnsBeyondItsEdgeOnly) {
  Fill(20, 10);
  // The tree accepts a second entry for the same cell. Column 15 lies beyond the new edge, so the
  // removal must take both; a pass that stops at the first match would leave one for OccupiedCells
  // to find.
  ASSERT_TRUE(InsertCell({MakeCellKey(15, 3), "A"}, map.root));  // a cell held twice
  Keys(Typed("5", {kEnter}));
  WidthDialog(ScreenView(map, 0, 0), map);
  EXPECT_EQ(map.width, 5);
  EXPECT_TRUE(map.changed);
  EXPECT_TRUE(Drawn("Removing stranded icons...", 0, 0));
  std::vector<std::pair<int, int>> expected;
  // A width of 5 is 10 columns, so half of the 200 cells stay, with column 10 the last of them.
  for (int x = 1; x <= 10; ++x)
    for (int y = 1; y <= 10; ++y) expected.emplace_back(x, y);
  EXPECT_EQ(OccupiedCells(), expected);
}

// The counterpart for rows: with length 8, rows 9 and 10 go in all 20 columns, 40 cells, and row 8
// itself stays.
TEST_F(StrandedIcons, ShorterMapLosesTheRowsBeyondItsEdgeOnly) {
  Fill(20, 10);
  Keys(Typed("8", {kEnter}));
  LengthDialog(ScreenView(map, 0, 0), map);
  EXPECT_EQ(map.length, 8);
  EXPECT_TRUE(Drawn("Removing stranded icons...", 0, 0));
  std::vector<std::pair<int, int>> expected;
  for (int x = 1; x <= 20; ++x)
    for (int y = 1; y <= 8; ++y) expected.emplace_back(x, y);
  EXPECT_EQ(OccupiedCells(), expected);
}

TEST_F(StrandedIcons, SameOrLargerSizeRemovesNothing) {
  Fill(20, 10);
  const auto all = OccupiedCells();
  // Three ways to lose nothing: the same width accepted, a larger one, and an invalid 4 given up.
  // The last needs two Escs, the first being answered with the tone and a new prompt.
  for (auto keys : {std::vector<int>{kEnter}, Typed("12", {kEnter}), Typed("4", {kEsc, kEsc})}) {
    // The check that no removal message was drawn is about this pass alone.
    sound.texts.clear();
    // The pass with 12 leaves the map wider, and each pass should start from the width that just
    // holds the 20 filled columns.
    map.width = 10;
    map.changed = false;
    Keys(keys);
    WidthDialog(ScreenView(map, 0, 0), map);
    EXPECT_EQ(OccupiedCells(), all);
    EXPECT_FALSE(Drawn("Removing stranded icons...", 0, 0));
  }
  map.changed = false;
  Keys({kEnter});
  LengthDialog(ScreenView(map, 0, 0), map);
  EXPECT_TRUE(map.changed) << "Enter on the unchanged length";
  EXPECT_EQ(OccupiedCells(), all);
}

// Checks the picture as well as the tree. The screen is kept with one icon that stays, then an
// icon in column 11, the first beyond the new edge, is added and drawn; after the dialog the
// screen must look as if it had never been there.
TEST_F(StrandedIcons, RemovedIconsLeaveTheScreenDrawnAtTheCallersOrigin) {
  map.scale = 3.0;
  double originX = 0, originY = 0;
  // Brings cell 11,2 into view at this scale. The same origin goes to the dialog inside the view,
  // and an icon wiped at any other origin would leave its circle on the screen.
  CentreViewOn(map, 11, 2, originX, originY);
  const MapView view = ScreenView(map, originX, originY);
  // Missing icons: circles well inside their cells, clear of the grid edges.
  ASSERT_TRUE(InsertCell({MakeCellKey(3, 2), "GHOST"}, map.root));
  DrawMap(view, Icons, map.root);
  const auto expected = ScreenCopy();
  ASSERT_TRUE(InsertCell({MakeCellKey(11, 2), "GHOST"}, map.root));
  DrawMap(view, Icons, map.root);
  // Makes sure that the second icon shows at all; if it did not, the comparison at the end would
  // hold without anything having been wiped.
  ASSERT_NE(ScreenCopy(), expected);

  Keys(Typed("5", {kEnter}));
  WidthDialog(view, map);
  const auto after = ScreenCopy();
  // The prompt and its field lie in the top 25 lines of 640 pixels, and their traces are no
  // concern here. The copy runs line by line, so skipping 25 x 640 = 16,000 pixels leaves these
  // lines out.
  const std::size_t messageArea = 25 * 640;
  EXPECT_TRUE(std::equal(after.begin() + messageArea, after.end(), expected.begin() + messageArea));
}

TEST_F(DialogTest, CursorTypeMenuSetsTheStyleAndEscKeepsIt) {
  struct Step {
    std::vector<int> keys;
    CursorStyle style;
  };
  // The steps build on one another, as the style stays set between them. Letters choose in either
  // case, and Esc keeps what the step before had set. The last step shows that the menu opens on
  // its first entry and not on the current style: the style is Dotted, yet Enter alone gives
  // Blinking.
  for (const Step& s :
       {Step{{'D'}, CursorStyle::Dotted}, Step{{kEsc}, CursorStyle::Dotted},
        Step{{'b'}, CursorStyle::Blinking}, Step{{kRight, kEnter}, CursorStyle::Dotted},
        Step{{kEnter}, CursorStyle::Blinking}}) {
    Keys(s.keys);
    CursorTypeMenu();
    EXPECT_EQ(cursorStyle, s.style);
  }
  // The line that explains the Blinking entry, drawn while that entry is the selected one.
  EXPECT_TRUE(Drawn("Cursor flashes for the current position.", 0, 11));
}

// The help window runs from (68, 166) to (568, 274) in the work area, which starts at
// (1, 26); its interior starts at (70, 205).
TEST_F(DialogTest, HelpWindowShowsTheKeySummaryUntilAKeyAndRestoresTheScreen) {
  // The bar below is placed in work area coordinates, and this is also the view that the dialog
  // has to leave behind.
  WorkAreaView();
  SetFillStyle(SolidFill, 3);
  // Reaches beyond the help window on all sides, so the window covers a pattern. Restoring a blank
  // background would not pass the comparison.
  Bar(40, 100, 600, 300);
  const auto before = ScreenCopy();
  Keys({kF1});  // an extended key is read whole
  EditHelp();
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_EQ(ScreenCopy(), before);
  // Drawing in a window moves the view port, so its corner is read back to show that callers can
  // go on drawing in the work area.
  ViewPortType view;
  GetViewSettings(view);
  EXPECT_EQ(view.x1, 1);
  EXPECT_EQ(view.y1, 26);

  const std::vector<std::pair<int, std::string>> left = {
      {3, "[F1] - Present the help window."},
      {15, "[F2] - Auto scale to screen size."},
      {27, "[F3] - Center screen on current hex."},
      {39, "[F4] - Change the scale."},
      {51, "[F5] - Change the width (max X)."},
      {63, "[F6] - Change the length (max Y)."},
      {75, "[F7] - Toggle paint mode."}};
  const std::vector<std::pair<int, std::string>> right = {
      {3, "   [F8] - Toggle erase mode."},           {15, "   [F9] - Change cursor type."},
      {27, "  [F10] - Show current icon name."},     {39, "  [Ins] - Place an icon on the map."},
      {51, "  [Del] - Erase an icon from the map."}, {63, "[Enter] - Place current icon."}};
  // Counts the help lines found, 7 on the left and 6 on the right. Positions are relative to the
  // window's interior, so the first line on the left is looked for at (75, 208) and its neighbour
  // at (325, 208).
  std::size_t lines = 0;
  for (const auto& [y, text] : left) lines += Drawn(text, 70 + 5, 205 + y);
  for (const auto& [y, text] : right) lines += Drawn(text, 70 + 255, 205 + y);
  EXPECT_EQ(lines, left.size() + right.size());
  // The window's middle is (68 + 568) / 2 = 318 in the work area, and 1 more on the screen; half
  // the title's width is taken off to centre it.
  EXPECT_TRUE(Drawn("Edit Help", 318 - TextWidth("Edit Help") / 2 + 1, 192));
}

// The information window runs from (274, 204) to (362, 236) in the work area: its text
// starts at (276 + 4, 243 + 4) on the screen.
TEST_F(DialogTest, IconInfoShowsTheStoredNameOrEmpty) {
  // The window shows the name that the cell holds, whether or not there is a picture for it.
  ASSERT_TRUE(InsertCell({MakeCellKey(3, 4), "GHOST"}, map.root));  // no such icon in the library
  struct Cell {
    int column, row;
    const char* shown;
  };
  // Cell 4,3 is the occupied 3,4 with column and row exchanged, so a mix-up of the two would show
  // GHOST where Empty is expected.
  for (const Cell& c : {Cell{3, 4, "GHOST"}, Cell{4, 3, "Empty"}, Cell{1, 1, "Empty"}}) {
    sound.texts.clear();
    const auto before = ScreenCopy();
    // One key closes the window; after it the screen must be as before and the queue empty.
    Keys({' '});
    IconInfo(c.column, c.row, map);
    EXPECT_TRUE(Drawn(c.shown, 280, 247)) << c.column << "," << c.row;
    // The title is centred on (274 + 362) / 2 = 318 in the work area, which is 319 on the screen.
    EXPECT_TRUE(Drawn("Icon Info", 319 - TextWidth("Icon Info") / 2, 230));
    EXPECT_EQ(ScreenCopy(), before);
    EXPECT_TRUE(KeyQueueEmpty());
  }
}

}  // namespace
