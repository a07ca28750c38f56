#include "icon_editor/icon_command_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/numbers.h"
#include "icon_editor/icon_file_dialogs.h"
#include "icons/icon_command.h"
#include "icons/icon_library.h"
#include "platform/mouse.h"
#include "support/recording_backend.h"
#include "support/test_support.h"
#include "ui/feedback.h"

namespace {

// ---- The wrapping moves of the pointing screen --------------------------------------------

struct GridMoveCase {
  PenPoint from;
  Key key;
  PenPoint to;
};

TEST(MoveGridPoint, FollowsTheKeyTableAndWrapsAtTheEdges) {
  // clang-format off
  const GridMoveCase cases[] = {
    {{10, 10}, kUp,    {10, 9}},
    {{10, 10}, kDown,  {10, 11}},
    {{10, 10}, kLeft,  {9, 10}},
    {{10, 10}, kRight, {11, 10}},
    {{10, 10}, kHome,  {9, 9}},
    {{10, 10}, kEnd,   {9, 11}},
    {{10, 10}, kPgUp,  {11, 9}},
    {{10, 10}, kPgDn,  {11, 11}},
    {{0, 10},  kLeft,  {20, 10}},  // Left wraps from -1 to 20
    {{20, 5},  kRight, {0, 5}},    // Right wraps from 21 to 0
    {{5, 0},   kUp,    {5, 20}},
    {{3, 20},  kDown,  {3, 0}},
    {{20, 20}, kPgDn,  {0, 0}},    // both coordinates wrap
    {{0, 20},  kEnd,   {20, 0}},
    {{20, 0},  kPgUp,  {0, 20}},
    {{0, 0},   kHome,  {20, 20}},
    {{10, 10}, kIns,   {10, 10}},  // Ins moves nothing
    {{10, 10}, kF1,    {10, 10}},  // nor does F1
    {{10, 10}, 'H',    {10, 10}},  // nor the letter whose code is Up's extended code
    {{30, 10}, kRight, {31, 10}},  // a pen that a file left outside the grid moves on
  };
  // clang-format on
  for (const GridMoveCase& c : cases) {
    const PenPoint to = MoveGridPoint(c.from, c.key);
    EXPECT_EQ(to.x, c.to.x) << "from " << c.from.x << "," << c.from.y << " key " << c.key;
    EXPECT_EQ(to.y, c.to.y) << "from " << c.from.x << "," << c.from.y << " key " << c.key;
  }
}

// ---- Visits of the editor, in-process -----------------------------------------------------

// The screen position of a grid point.
struct ScreenPoint {
  int x, y;
};
ScreenPoint ScreenOf(const GridArea& area, int gx, int gy) {
  return {1 + area.x1 + Round(area.sx * gx), 26 + area.y1 + Round(area.sy * gy)};
}

class CommandEditorTest : public UiTest {
 protected:
  IconLibrary library = nullptr;
  IconDef* icon = nullptr;
  bool redraw = false;
  GridArea area;
  // The command list area on a VGA screen, and where its rows put their text.
  int listLeft = 0, listTop = 0;

  void SetUp() override {
    UiTest::SetUp();
    IconsChanged = false;
    ShowIconGrid = false;
    area = IconGridArea();
    listLeft = WorkCenterX + 107;
    listTop = WorkCenterY - 21;
  }

  void TearDown() override {
    ClearIconLibrary(library);
    ShowIconGrid = false;
    IconsChanged = false;
    UiTest::TearDown();
  }

  void MakeIcon(const std::vector<std::string>& commands) {
    ASSERT_TRUE(AddIcon(library, icon, "HOUSE"));
    IconCommand* cursor = nullptr;
    for (const std::string& text : commands) {
      IconCommand record;
      record.Text = text;
      std::string message;
      ASSERT_TRUE(ParseCommand(text, record.Code, message)) << text;
      ASSERT_TRUE(InsertCommandAfter(icon->Commands, cursor, record));
    }
  }

  std::string Texts() const {
    std::string out;
    for (const IconCommand* c = icon->Commands; c != nullptr; c = c->Next)
      out += (out.empty() ? "" : " ") + c->Text.str();
    return out;
  }

  const IconCommand* Last() const { return LastCommand(icon->Commands); }

  // One visit: Keys are queued; each time the program then waits with nothing queued, the
  // next stage runs (it may check the screen and queue keys); after the last one Esc leaves
  // the editor's menu. A program that waits once more fails the test.
  void Visit(const std::vector<int>& keys, std::vector<std::function<void()>> stages = {}) {
    Keys(keys);
    std::size_t next = 0;
    bool left = false;
    backend.onEmptyPoll = [&](long) {
      if (next < stages.size()) {
        stages[next++]();
      } else if (!left) {
        left = true;
        Keys({kEsc});
      }
    };
    IconCommandEditor(library, *icon, redraw);
    backend.onEmptyPoll = nullptr;
    EXPECT_TRUE(left) << "the editor ended before its last stage";
    EXPECT_TRUE(KeyQueueEmpty());
  }

  // The texts drawn at the left of the list area on one pixel line, joined and trimmed.
  std::vector<std::string> TextsOnLine(int y) const {
    std::vector<std::string> out;
    for (const DrawnText& t : JoinFixedText(backend.texts)) {
      if (t.x != listLeft + 10 || t.y != y) continue;
      std::string s = t.text;
      s.erase(s.find_last_not_of(' ') + 1);
      out.push_back(s);
    }
    return out;
  }
  // Every pixel of the list area holds BackColor; the first that does not fails.
  void ExpectListAreaClear() const {
    for (int y = listTop; y < listTop + 120; ++y)
      for (int x = listLeft; x < listLeft + 90; ++x)
        ASSERT_EQ(ScreenPixel(x, y), BackColor) << x << "," << y;
  }
  // Where the list shows row R, and where the line input of row R writes its text.
  int ListRowY(int row) const { return listTop + (row - 1) * 12 + 3; }
  int FieldRowY(int row) const { return listTop + (row - 1) * 12 + 2; }
  std::string LastListText(int row) const {
    const auto t = TextsOnLine(ListRowY(row));
    return t.empty() ? "" : t.back();
  }
  std::string LastFieldText(int row) const {
    const auto t = TextsOnLine(FieldRowY(row));
    return t.empty() ? "" : t.back();
  }

  int Pixel(int gx, int gy) const {
    const ScreenPoint p = ScreenOf(area, gx, gy);
    return ScreenPixel(p.x, p.y);
  }
};

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> texts;
  for (int i = 1; i <= count; ++i)
    texts.push_back(i <= 20 ? "M" + std::to_string(i) + ",0" : "M" + std::to_string(i - 20) + ",1");
  return texts;
}

struct PointingCase {
  const char* name;
  std::vector<std::string> before;
  std::vector<int> keys;
  std::string after;
  PenPoint lastPen;
};

void PrintTo(const PointingCase& c, std::ostream* os) { *os << c.name; }

class Pointing : public CommandEditorTest, public ::testing::WithParamInterface<PointingCase> {};

TEST_P(Pointing, AppendsTheCommandAndMovesThePen) {
  const PointingCase& c = GetParam();
  MakeIcon(c.before);
  Visit(c.keys);
  EXPECT_EQ(Texts(), c.after);
  ASSERT_NE(Last(), nullptr);
  EXPECT_EQ(Last()->PenX, c.lastPen.x);
  EXPECT_EQ(Last()->PenY, c.lastPen.y);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, Pointing, ::testing::Values(
  PointingCase{"DrawRight3Up2",  {},          {'d', kRight, kRight, kRight, kUp, kUp, kEnter}, "D3,2", {13, 8}},
  PointingCase{"LineRight2",     {},          {'l', kRight, kRight, kEnter},                   "L2,0", {10, 10}},
  // The pen stays where the line started: the next command starts there too.
  PointingCase{"LineThenDraw",   {},          {'l', kRight, kRight, kEnter, 'd', kUp, kEnter}, "L2,0 D0,1", {10, 9}},
  PointingCase{"LeftWraps",      {"M-10,0"},  {'d', kLeft, kEnter},                            "M-10,0 D20,0", {20, 10}},
  PointingCase{"HomeFromCentre", {},          {'m', kHome, kEnter},                            "M-1,1", {9, 9}},
  PointingCase{"PgDnFromCorner", {"M10,-10"}, {'m', kPgDn, kEnter},                            "M10,-10 M-20,20", {0, 0}},
  PointingCase{"EndAndPgUp",     {},          {'m', kEnd, kPgUp, kPgUp, kEnter},               "M1,1", {11, 9}},
  // Both coordinates wrap on the way: the longest command text, eight characters.
  PointingCase{"LongestText",    {"M10,10"},  {'d', kRight, kUp, kEnter},                      "M10,10 D-20,-20", {0, 20}},
  // Esc changes neither the list nor the pen: the next command starts at the same place.
  PointingCase{"EscKeepsThePen", {"D1,1"},    {'d', kRight, kRight, kEsc, 'm', kRight, kEnter}, "D1,1 M1,0", {12, 9}},
  // Other keys do nothing in the point screen.
  PointingCase{"OtherKeys",      {},          {'m', 'x', kIns, kRight, kEnter},                "M1,0", {11, 10}}),
  [](const auto& test) { return std::string(test.param.name); });
// clang-format on

// The pen's target by the mouse: a click moves it to the nearest grid point, a double click
// moves it there and takes it; clicks beside the grid and other buttons do nothing.
TEST_F(CommandEditorTest, AClickPointsAndADoubleClickTakesThePoint) {
  const auto at = [this](int gx, int gy, int dx = 0, int dy = 0) {
    const ScreenPoint p = ScreenOf(area, gx, gy);
    return std::pair<int, int>{p.x + dx, p.y + dy};
  };
  struct Step {
    MouseAction action;
    MouseButton button;
    std::pair<int, int> where;
  };
  const MouseButton L = MouseButton::Left;
  struct Case {
    const char* name;
    std::vector<Step> steps;  // one each time the point screen waits, then Enter
    std::string command;
  };
  const Case cases[] = {
      {"click then Enter", {{MouseAction::Press, L, at(13, 8)}}, "D3,2"},
      {"a few pixels off", {{MouseAction::Press, L, at(13, 8, 3, -4)}}, "D3,2"},
      {"double click", {{MouseAction::DoubleClick, L, at(5, 15)}}, "D-5,-5"},
      {"the corners",
       {{MouseAction::Press, L, at(20, 0)}, {MouseAction::Press, L, at(0, 20)}},
       "D-10,-10"},
      {"beside the grid", {{MouseAction::Press, L, at(0, 10, -12, 0)}}, "D0,0"},
      {"below it", {{MouseAction::Press, L, at(10, 20, 0, 10)}}, "D0,0"},
      {"the right button", {{MouseAction::Press, MouseButton::Right, at(12, 12)}}, "D0,0"},
      {"a release", {{MouseAction::Release, L, at(12, 12)}}, "D0,0"},
  };
  for (const Case& c : cases) {
    ClearIconLibrary(library);
    MakeIcon({});
    std::vector<std::function<void()>> stages;
    for (const Step& step : c.steps)
      stages.push_back([step] {
        PushMouseEvent({step.action, step.button, step.where.first, step.where.second});
      });
    if (c.steps.back().action != MouseAction::DoubleClick) stages.push_back([] { Keys({kEnter}); });
    Visit({'d'}, stages);
    EXPECT_EQ(Texts(), c.command) << c.name;
  }
}

TEST_F(CommandEditorTest, EscInAPointScreenMarksNothing) {
  MakeIcon({"D1,1"});
  Visit({'d', kRight, kEsc, 'l', kEsc, 'm', kLeft, kEsc});
  EXPECT_EQ(Texts(), "D1,1");
  EXPECT_FALSE(IconsChanged);
  EXPECT_FALSE(redraw);
}

TEST_F(CommandEditorTest, DrawShowsItsPromptAndStrokeAndMarksTheChange) {
  MakeIcon({});
  Visit({'d', kRight, kRight, kRight, kUp, kUp},
        {[&] {
           EXPECT_TRUE(Logged("Point to the place to draw the line to.", 0, 0));
           EXPECT_TRUE(Logged("Press [Esc] to quit.", 0, 12));
           Keys({kEnter});
         },
         [&] {
           EXPECT_EQ(Pixel(10, 10), DrawColor);
           EXPECT_EQ(Pixel(13, 8), DrawColor);
           EXPECT_EQ(LastListText(1), "D3,2");
         }});
  EXPECT_TRUE(IconsChanged);
  EXPECT_TRUE(redraw);
}

// Ctrl+S in the editor's menu saves the library with the commands as they stand, and says
// so at the right of the menu's line.
TEST_F(CommandEditorTest, CtrlSSavesTheLibraryWithTheCommandsAsTheyStand) {
  TempDir dir;
  IconFileName = dir.file("LIB.ICO");
  MakeIcon({});  // the first command is the list's head, which the icon takes at the end
  IconsChanged = true;
  Visit({'d', kRight, kRight, kRight, kUp, kUp, kEnter, kCtrlS}, {[&] {
          EXPECT_EQ(ReadWholeFile(dir.file("LIB.ICO")),
                    "ICONVER1.0\r\nICON\r\nHOUSE\r\nD3,2\r\nENDICON\r\n");
          EXPECT_FALSE(IconsChanged);
          EXPECT_TRUE(std::any_of(backend.texts.begin(), backend.texts.end(), [](const auto& t) {
            return t.text == "Saved LIB.ICO." && t.y == -1 && t.x > 400;
          }));
        }});
  EXPECT_EQ(Texts(), "D3,2");
  IconFileName.clear();
}

TEST_F(CommandEditorTest, PointingPromptsForMoveAndLine) {
  MakeIcon({});
  Visit({'m', kEsc, 'l', kEsc});
  EXPECT_TRUE(Logged("Point to the place to move the cursor.", 0, 0));
  EXPECT_TRUE(Logged("Point to the place to draw the line to without moving the cursor.", 0, 0));
}

// A pen that commands of a file took outside the grid can be pointed to a place no single
// command reaches: the parser's message, and nothing is added.
TEST_F(CommandEditorTest, ADisplacementBeyondTwentyIsRefused) {
  MakeIcon({"M-20,0", "M-5,0"});  // the pen at (-15, 10)
  std::vector<int> keys = {'d'};
  for (int i = 0; i < 21; ++i) keys.push_back(kRight);
  keys.push_back(kEnter);
  Visit(keys, {[&] {
          EXPECT_TRUE(Logged("X displacement out of range!", 0, 0));
          EXPECT_TRUE(Logged("Press any key to continue...", 0, 12));
          Keys({kSpace});
        }});
  EXPECT_EQ(Texts(), "M-20,0 M-5,0");
  EXPECT_FALSE(IconsChanged);
}

// ---- The flickering cross -----------------------------------------------------------------

// The program's clock moves only while it rests (Delay), as a real one moves while it
// sleeps: a wait that spun would poll without end and fail the recording backend.
TEST_F(CommandEditorTest, CrossFlickersOnTheClockAtASteadyRhythmAndRestsBetweenPolls) {
  MakeIcon({});
  const ScreenPoint centre = ScreenOf(area, 10, 10);
  std::vector<int> samples;
  Keys({'m'});
  backend.onEmptyPoll = [&](long) {
    if (samples.size() == 300) {
      Keys({kEsc, kEsc});  // the point screen, then the editor's menu
      return;
    }
    samples.push_back(ScreenPixel(centre.x, centre.y));
  };
  IconCommandEditor(library, *icon, redraw);
  backend.onEmptyPoll = nullptr;
  ASSERT_EQ(samples.size(), 300u);
  // Each look at the keyboard is followed by a rest of one slice of the clock.
  EXPECT_GE(backend.now, 300u * kCrossRestMilliseconds);
  // Runs of equal samples: each colour holds for one phase, 25 slices of 10 ms.
  std::vector<int> runs{1};
  for (std::size_t i = 1; i < samples.size(); ++i) {
    if (samples[i] == samples[i - 1])
      ++runs.back();
    else
      runs.push_back(1);
  }
  EXPECT_EQ(samples.front(), DrawColor);  // shown at once, so that a screenshot has it
  ASSERT_GE(runs.size(), 10u);
  const int slicesPerPhase = static_cast<int>(kCrossPhaseMilliseconds) / kCrossRestMilliseconds;
  for (std::size_t i = 1; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i], slicesPerPhase) << i;
  for (int s : samples) EXPECT_TRUE(s == DrawColor || s == BackColor);
}

// A key that is already waiting ends the wait before any rest.
TEST_F(CommandEditorTest, AWaitingKeyEndsTheCrossWaitAtOnce) {
  MakeIcon({});
  Visit({'d', kRight, kRight, kEnter});
  EXPECT_EQ(backend.now, 0u);
  EXPECT_EQ(Texts(), "D2,0");
}

TEST_F(CommandEditorTest, CrossLeavesThePictureAsItWas) {
  MakeIcon({"D5,0"});
  std::vector<std::uint8_t> before;
  Visit({}, {[&] {
               before = ScreenCopy();
               Keys({'d', kLeft, kLeft, kDown, kEsc});
             },
             [&] {
               // The prompt is on the message lines; the work area is as it was.
               const auto after = ScreenCopy();
               const std::size_t workStart = static_cast<std::size_t>(26) * FrameWidth();
               EXPECT_TRUE(
                   std::equal(after.begin() + workStart, after.end(), before.begin() + workStart));
             }});
}

// ---- The drawing area ---------------------------------------------------------------------

TEST_F(CommandEditorTest, GridShowsItsDotsToTheEdgesOfTheDrawingArea) {
  WorkAreaView();
  ShowIconGrid = true;
  DrawIconOnGrid(area, nullptr);
  for (int i = 0; i <= 20; ++i)
    for (int j = 0; j <= 20; ++j) EXPECT_EQ(Pixel(i, j), DrawColor) << i << "," << j;
  EXPECT_EQ(ScreenOf(area, 0, 0).x, 1 + area.x1);
  EXPECT_EQ(ScreenOf(area, 0, 0).y, 26 + area.y1);
  EXPECT_EQ(ScreenOf(area, 20, 20).x, 1 + area.x2);
  EXPECT_EQ(ScreenOf(area, 20, 20).y, 26 + area.y2);
  const ScreenPoint dot = ScreenOf(area, 1, 1);
  EXPECT_EQ(ScreenPixel(dot.x + 3, dot.y + 3), BackColor);  // between dots

  ShowIconGrid = false;
  DrawIconOnGrid(area, nullptr);
  EXPECT_EQ(Pixel(1, 1), BackColor);
  EXPECT_EQ(Pixel(10, 10), BackColor);
  EXPECT_EQ(Pixel(0, 10), DrawColor);  // a corner of the hexagon
  EXPECT_EQ(Pixel(5, 20), DrawColor);
}

TEST_F(CommandEditorTest, GridAreaFollowsTheAspectRatio) {
  // VGA: R = 150; the work area's centre is (318, 220).
  EXPECT_EQ(area.x1, 116);
  EXPECT_EQ(area.y1, 85);
  EXPECT_EQ(area.x2, 410);
  EXPECT_EQ(area.y2, 367);
  EXPECT_DOUBLE_EQ(area.sx, 14.7);
  EXPECT_DOUBLE_EQ(area.sy, 14.1);
}

TEST_F(CommandEditorTest, StrokesOutsideTheGridAreClippedToTheDrawingArea) {
  // Left to (-30, 10); back to (10, 5); then up through the top to (10, -15).
  MakeIcon({"D-20,0", "D-20,0", "M20,0", "M20,5", "D0,20"});
  WorkAreaView();
  DrawIconOnGrid(area, icon->Commands);
  const ScreenPoint left = ScreenOf(area, 0, 10);
  EXPECT_EQ(ScreenPixel(left.x, left.y), DrawColor);
  EXPECT_EQ(ScreenPixel(left.x - 1, left.y), BackColor);
  EXPECT_EQ(ScreenPixel(left.x - 2, left.y), BackColor);
  const ScreenPoint top = ScreenOf(area, 10, 0);
  EXPECT_EQ(ScreenPixel(top.x, top.y), DrawColor);
  EXPECT_EQ(ScreenPixel(top.x, top.y - 1), BackColor);
  // The pens are stored whatever the grid shows.
  EXPECT_EQ(Last()->PenX, 10);
  EXPECT_EQ(Last()->PenY, -15);
}

// A pen that typed commands took below the grid: the pointed stroke is clipped as the
// redraw clips it, so nothing is left on the work area below the icon window.
TEST_F(CommandEditorTest, APointedStrokeOutsideTheGridIsClippedToTheDrawingArea) {
  MakeIcon({"M0,-14"});  // the pen at (10, 24), below the window, still on the work area
  const ScreenPoint middle = ScreenOf(area, 8, 24);
  ASSERT_LT(middle.y, ScreenMaxY - 14) << "the stroke must lie inside the work area";
  Visit({'d', kLeft, kLeft, kLeft, kEnter}, {[&] {
          EXPECT_EQ(LastListText(2), "D-3,0");
          for (int gx = 7; gx <= 10; ++gx) {
            const ScreenPoint p = ScreenOf(area, gx, 24);
            EXPECT_EQ(ScreenPixel(p.x, p.y), BackColor) << "grid x " << gx;
          }
          EXPECT_EQ(ScreenPixel(middle.x - 7, middle.y), BackColor);
        }});
  EXPECT_EQ(Texts(), "M0,-14 D-3,0");
}

TEST_F(CommandEditorTest, ACorruptCommandWordIsReportedAndTheProgramGoesOn) {
  MakeIcon({"D5,0", "D0,5"});
  icon->Commands->Next->Code = 0x8080;  // both kind bits: no command
  Visit({}, {[&] {
          EXPECT_TRUE(Logged("Error while drawing...", 0, 0));
          Keys({kSpace});
        }});
  EXPECT_EQ(Texts(), "D5,0 D0,5");
}

struct GridAnswerCase {
  bool before;
  int answer;
  bool after;
};

TEST_F(CommandEditorTest, GridItemSwitchesTheDotsOnAndOff) {
  // clang-format off
  const GridAnswerCase cases[] = {
    {false, 'y', true}, {true, 'n', false}, {true, kEsc, true}, {false, kEsc, false},
    {false, kEnter, true},  // the highlight starts on Yes
  };
  // clang-format on
  MakeIcon({});
  for (const GridAnswerCase& c : cases) {
    ShowIconGrid = c.before;
    Visit({'g', c.answer}, {[&] { EXPECT_EQ(Pixel(1, 1), c.after ? DrawColor : BackColor); }});
    EXPECT_EQ(ShowIconGrid, c.after) << "answer " << c.answer;
  }
}

TEST_F(CommandEditorTest, NewClearsTheCommandsOnlyOnYes) {
  MakeIcon({"D1,1", "D2,2"});
  Visit({'n', 'n', 'n', kEsc});
  EXPECT_EQ(Texts(), "D1,1 D2,2");
  EXPECT_FALSE(IconsChanged);
  // After Yes the list area is clear and the pen is back at the centre.
  Visit({'n', 'y'}, {[&] {
          ExpectListAreaClear();
          Keys({'d', kRight, kEnter});
        }});
  EXPECT_EQ(Texts(), "D1,0");
  EXPECT_TRUE(IconsChanged);
  EXPECT_TRUE(redraw);
}

// ---- The command list editor --------------------------------------------------------------

TEST_F(CommandEditorTest, EnteringShowsTheLastCommandAloneOnRowOne) {
  MakeIcon(Numbered(15));
  Visit({}, {[&] {
          std::vector<std::string> shown;
          for (int row = 1; row <= 10; ++row)
            for (const std::string& t : TextsOnLine(ListRowY(row)))
              shown.push_back(std::to_string(row) + ":" + t);
          EXPECT_EQ(shown, std::vector<std::string>{"1:M15,0"});
        }});
}

TEST_F(CommandEditorTest, CommandOnAnEmptyIconStartsWithAMoveByNothing) {
  MakeIcon({});
  Visit({'c'}, {[&] {
          EXPECT_EQ(LastFieldText(1), "M0,0");
          EXPECT_TRUE(Logged("Commands:  [F2] - Delete   [F3] - Insert   [F4] - Add", 0, 0));
          EXPECT_TRUE(Logged("[ESC] - To return to the menu.", 0, 12));
          Keys({kEsc});
        }});
  EXPECT_EQ(Texts(), "M0,0");
  EXPECT_EQ(icon->Commands->Code, 0x0080);
  EXPECT_FALSE(IconsChanged);  // the placeholder changes nothing in the picture
  EXPECT_FALSE(redraw);
}

TEST_F(CommandEditorTest, ARejectedCommandShowsTheMessageAndKeepsItsText) {
  MakeIcon({"D1,1", "D2,2"});
  Keys({'c'});
  TypeKeys("D3x,1");
  Visit({kEnter}, {[&] {
                     EXPECT_TRUE(Logged("Not a valid X integer!", 0, 0));
                     EXPECT_TRUE(Logged("Press any key to continue...", 0, 12));
                     EXPECT_EQ(backend.tones, 1);
                     Keys({kSpace});
                   },
                   [&] {
                     // The same command is edited again, with its stored text.
                     EXPECT_EQ(LastFieldText(1), "D2,2");
                     Keys({kEsc});
                   }});
  EXPECT_EQ(Texts(), "D1,1 D2,2");
  EXPECT_FALSE(IconsChanged);
}

TEST_F(CommandEditorTest, ChangingTheFirstCommandRedrawsAndMovesThePen) {
  MakeIcon({"D1,0", "D1,0", "D1,0"});
  Keys({'c', kCtrlHome});
  TypeKeys("D5,5");
  Visit({kEsc}, {[&] {
          EXPECT_EQ(Pixel(15, 5), DrawColor);
          EXPECT_EQ(Pixel(12, 10), BackColor);  // the old stroke is gone
          EXPECT_EQ(Pixel(17, 5), DrawColor);
          Keys({'m', kEnter});  // from the changed command's end point
        }});
  EXPECT_EQ(Texts(), "D5,5 M0,0 D1,0 D1,0");
  EXPECT_EQ(icon->Commands->Next->PenX, 15);
  EXPECT_EQ(icon->Commands->Next->PenY, 5);
  EXPECT_TRUE(IconsChanged);
  EXPECT_TRUE(redraw);
}

TEST_F(CommandEditorTest, DeletingTheOnlyCommandEmptiesTheListAndResetsThePen) {
  MakeIcon({"D1,1"});
  Visit({'c', kF2}, {[&] {
          ExpectListAreaClear();
          Keys({'d', kRight, kEnter});
        }});
  EXPECT_EQ(Texts(), "D1,0");
  EXPECT_TRUE(IconsChanged);
}

TEST_F(CommandEditorTest, DeletingTheLastOfFiveMovesUpARow) {
  MakeIcon({"D1,0", "D2,0", "D3,0", "D4,0", "D5,0"});
  Visit({'c', kCtrlHome, kDown, kDown, kDown, kDown}, {[&] {
                                                         EXPECT_EQ(LastFieldText(5), "D5,0");
                                                         Keys({kF2});
                                                       },
                                                       [&] {
                                                         EXPECT_EQ(LastFieldText(4), "D4,0");
                                                         Keys({kEsc});
                                                       }});
  EXPECT_EQ(Texts(), "D1,0 D2,0 D3,0 D4,0");
}

TEST_F(CommandEditorTest, DeletingInTheMiddleRepaintsTheRowsBelow) {
  MakeIcon({"D1,0", "D2,0", "D3,0"});
  Visit({'c', kCtrlHome, kDown, kF2}, {[&] {
          EXPECT_EQ(LastFieldText(2), "D3,0");
          EXPECT_EQ(LastListText(2), "D3,0");
          Keys({kEsc});
        }});
  EXPECT_EQ(Texts(), "D1,0 D3,0");
  EXPECT_EQ(Last()->PenX, 14);
}

TEST_F(CommandEditorTest, F4OnRowTenKeepsTheNewCommandOnRowTen) {
  MakeIcon(Numbered(12));
  std::vector<int> keys = {'c', kCtrlHome};
  for (int i = 0; i < 9; ++i) keys.push_back(kDown);
  Visit(keys, {[&] {
                 EXPECT_EQ(LastFieldText(10), "M10,0");
                 Keys({kF4});
               },
               [&] {
                 for (int row = 1; row <= 9; ++row)
                   EXPECT_EQ(LastListText(row), "M" + std::to_string(row + 1) + ",0");
                 EXPECT_EQ(LastListText(10), "M0,0");
                 EXPECT_EQ(LastFieldText(10), "M0,0");
                 Keys({kEsc});
               }});
  std::vector<std::string> expected = Numbered(12);
  expected.insert(expected.begin() + 10, "M0,0");
  std::string joined;
  for (const std::string& t : expected) joined += (joined.empty() ? "" : " ") + t;
  EXPECT_EQ(Texts(), joined);
  EXPECT_FALSE(IconsChanged);
}

TEST_F(CommandEditorTest, F3InsertsBeforeTheCursorOnItsRow) {
  MakeIcon({"D1,0", "D2,0"});
  Visit({'c', kF3}, {[&] {
          EXPECT_EQ(LastListText(1), "M0,0");
          EXPECT_EQ(LastListText(2), "D2,0");
          EXPECT_EQ(LastFieldText(1), "M0,0");
          Keys({kEsc});
        }});
  EXPECT_EQ(Texts(), "D1,0 M0,0 D2,0");
  EXPECT_FALSE(IconsChanged);
}

// Each jump is seen by typing over the command it lands on; the key that ends that typing
// then makes the next jump.
TEST_F(CommandEditorTest, PagesAndEndsMoveTheCursor) {
  MakeIcon(Numbered(25));
  Keys({'c', kPgUp});  // from the 25th (row 1) back ten: the 15th, on row 1
  TypeKeys("D1,1");
  Keys({kCtrlHome});  // the first
  TypeKeys("D2,2");
  Keys({kPgDn});  // down ten: the 11th, on row 10
  Visit({}, {[&] {
               EXPECT_EQ(LastFieldText(10), "M11,0");
               TypeKeys("D3,3");
               Keys({kCtrlEnd});  // the last, alone on row 1
             },
             [&] {
               EXPECT_EQ(LastFieldText(1), "M5,1");
               TypeKeys("D4,4");
               Keys({kPgDn, kEsc});  // nothing after the last
             }});
  std::vector<std::string> texts = Numbered(25);
  texts[0] = "D2,2";
  texts[10] = "D3,3";
  texts[14] = "D1,1";
  texts[24] = "D4,4";
  std::string joined;
  for (const std::string& t : texts) joined += (joined.empty() ? "" : " ") + t;
  EXPECT_EQ(Texts(), joined);
}

TEST_F(CommandEditorTest, UpOnTheFirstAndDownOnTheLastStay) {
  MakeIcon({"D1,0", "D2,0"});
  Keys({'c', kDown, kDown});
  TypeKeys("D4,0");
  Keys({kCtrlHome, kUp, kUp});
  TypeKeys("D3,0");
  Visit({kEsc});
  EXPECT_EQ(Texts(), "D3,0 D4,0");
}

TEST_F(CommandEditorTest, ARejectedTextOnTheWayToDeletionIsDropped) {
  MakeIcon({"D1,0", "D2,0"});
  Keys({'c'});
  TypeKeys("X");
  Visit({kF2, kEsc});
  EXPECT_EQ(Texts(), "D1,0");
  EXPECT_EQ(backend.tones, 0);
}

// ---- Memory runs out while the list grows -------------------------------------------------

class CommandEditorMemoryTest : public CommandEditorTest {
 protected:
  int hookCalls = 0;
  void SetUp() override {
    CommandEditorTest::SetUp();
    static CommandEditorMemoryTest* self;
    self = this;
    SetHeapErrorHook([](std::uint32_t) {
      ++self->hookCalls;
      ShowNotEnoughMemory();
    });
  }
  // From now on the heap holds what is in use plus Spare bytes once Held bytes in use now
  // have been given back.
  static void LeaveSpare(std::size_t spare, std::size_t held = 0) {
    SetHeapBudget(HeapBudget() - MemAvail() - held + spare);
  }
  // The two images that a line input of 8 characters holds while it waits.
  static std::size_t LineInputImages() { return ImageSize(0, 0, 64, 11) + ImageSize(0, 0, 6, 9); }
};

TEST_F(CommandEditorMemoryTest, APointedCommandWithoutMemoryLeavesListAndPictureAsTheyWere) {
  // The cross's saved square is given back before the command is made; it is too small
  // to hold one.
  ASSERT_GT(sizeof(IconCommand), ImageSize(0, 0, 4, 4));
  MakeIcon({});
  Visit({'d', kRight, kRight},
        {[&] {
           LeaveSpare(0);
           Keys({kEnter});
         },
         [&] {
           EXPECT_TRUE(Logged("ERROR: Not enough memory to perform the reqested action!", 0, 0));
           SetHeapBudget(kDefaultHeapBudget);
           Keys({kSpace});
         },
         [&] {
           EXPECT_EQ(Pixel(12, 10), BackColor);  // no stray stroke
           EXPECT_EQ(icon->Commands, nullptr);
           Keys({'d', kRight, kEnter});  // the editor goes on
         }});
  EXPECT_EQ(hookCalls, 1);
  EXPECT_EQ(Texts(), "D1,0");
  EXPECT_EQ(LastListText(1), "D1,0");
}

TEST_F(CommandEditorMemoryTest, F4AndF3WithoutMemoryLeaveTheListAndRowAsTheyWere) {
  MakeIcon({"D1,0", "D2,0"});
  // The line input gives its images back before the key acts; then one byte too few.
  const auto tight = [&](int key) {
    return [key] {
      LeaveSpare(sizeof(IconCommand) - 1, LineInputImages());
      Keys({key});
    };
  };
  const auto dismiss = [] {
    SetHeapBudget(kDefaultHeapBudget);
    Keys({kSpace});  // the memory message
  };
  Visit({'c'}, {tight(kF4), dismiss,
                [&] {
                  EXPECT_EQ(LastFieldText(1), "D2,0");  // the same command, the same row
                  tight(kF3)();
                },
                dismiss,
                [&] {
                  EXPECT_EQ(LastFieldText(1), "D2,0");
                  Keys({kF4});
                },
                [&] {
                  EXPECT_EQ(LastFieldText(2), "M0,0");
                  Keys({kEsc});
                }});
  EXPECT_EQ(hookCalls, 2);
  EXPECT_EQ(Texts(), "D1,0 D2,0 M0,0");
}

TEST_F(CommandEditorMemoryTest, WindowsThatCannotOpenLeaveTheScreenAsItWas) {
  MakeIcon({"D1,0"});
  const auto before = ScreenCopy();
  // Room for the "Icon Commands" window but not for the icon window.
  SetHeapBudget(HeapBudget() - MemAvail() + ImageSize(0, 0, 100, 140) + 100);
  Keys({kSpace, kSpace, kSpace});  // the hook's message, then the editor's own
  IconCommandEditor(library, *icon, redraw);
  SetHeapBudget(kDefaultHeapBudget);
  EXPECT_EQ(hookCalls, 1);
  ASSERT_FALSE(KeyQueueEmpty());  // two messages, two keys
  ReadKey();
  EXPECT_TRUE(KeyQueueEmpty());
  const auto after = ScreenCopy();
  const std::size_t workStart = static_cast<std::size_t>(26) * FrameWidth();
  EXPECT_TRUE(std::equal(after.begin() + workStart, after.end(), before.begin() + workStart));
  EXPECT_EQ(Texts(), "D1,0");
}

}  // namespace
