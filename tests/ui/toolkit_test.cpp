// The screen frame, popup windows, fixed-pitch output, list choice and the small helpers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "base/memory.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "support/recording_backend.h"
#include "ui/feedback.h"
#include "ui/popup_window.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/select_from_list.h"
#include "ui/text_output.h"

namespace {

class ToolkitTest : public UiTest {};

TEST_F(ToolkitTest, FrameRegionsOnVgaScreen) {
  EXPECT_EQ(WorkWidth, 637);
  EXPECT_EQ(WorkHeight, 440);
  EXPECT_EQ(WorkCenterX, 318);
  EXPECT_EQ(WorkCenterY, 220);
  // Work-area border, corners included.
  for (auto [x, y] : {std::pair{0, 25}, {639, 25}, {0, 467}, {639, 467}, {320, 25}, {0, 300}})
    EXPECT_EQ(ScreenPixel(x, y), 15) << x << "," << y;
  // The work area and the message area are clear.
  EXPECT_EQ(ScreenPixel(1, 26), 0);
  EXPECT_EQ(ScreenPixel(320, 12), 0);
  // Status bar stripes on every second row, outside the label plate.
  for (int y = 467; y <= 479; ++y) EXPECT_EQ(ScreenPixel(100, y), (y - 467) % 2 == 0 ? 15 : 0);
}

// The plate's ends are ScreenMaxX / 2 - 75 and ScreenMaxX / 2 + 75, each rounded on its own
// (halves to even), while the label is centred at ScreenMaxX / 2 rounded.
struct PlateCase {
  const char* name;
  int driver, mode;
  int left, right, labelCentre;
};

class LabelPlate : public UiTest, public ::testing::WithParamInterface<PlateCase> {};

TEST_P(LabelPlate, EndsAreRoundedOnTheirOwn) {
  const PlateCase& c = GetParam();
  CloseGraph();
  int driver = c.driver, mode = c.mode;
  InitGraph(driver, mode, "");
  ASSERT_EQ(GraphResult(), grOk);
  SetScreenGlobals();
  SetColor(DrawColor);
  SetBkColor(BackColor);
  backend.texts.clear();
  DrawScreenFrame();
  for (int y = ScreenMaxY - 12; y <= ScreenMaxY; ++y) {
    // Outside the plate the stripes leave every second row clear.
    EXPECT_EQ(ScreenPixel(c.left - 1, y), (y - ScreenMaxY + 12) % 2 == 0 ? DrawColor : 0) << y;
    EXPECT_EQ(ScreenPixel(c.right + 1, y), (y - ScreenMaxY + 12) % 2 == 0 ? DrawColor : 0) << y;
    EXPECT_EQ(ScreenPixel(c.left, y), DrawColor) << y;
    EXPECT_EQ(ScreenPixel(c.right, y), DrawColor) << y;
  }
  const auto label = std::find_if(backend.texts.begin(), backend.texts.end(),
                                  [](const DrawnText& t) { return t.text == "Main Menu"; });
  ASSERT_NE(label, backend.texts.end());
  EXPECT_EQ(label->x, c.labelCentre - TextWidth("Main Menu") / 2);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Modes, LabelPlate, ::testing::Values(
  //        name        driver    mode        left right label centre
  PlateCase{"Vga",      VGA,      VGAHi,      244, 394, 320},   // 244.5 and 394.5
  PlateCase{"Hercules", HercMono, HercMonoHi, 284, 434, 360}),  // 284.5 and 434.5
  [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST_F(ToolkitTest, StatusLabelIsCentredOnThePlateInBackColor) {
  SetStatusLabel("Icon Editor");
  ASSERT_EQ(backend.texts.size(), 1u);
  const DrawnText& t = backend.texts[0];
  EXPECT_EQ(t.text, "Icon Editor");
  EXPECT_EQ(t.colour, 0);
  EXPECT_EQ(t.y, 467);
  EXPECT_EQ(t.x, 320 - TextWidth("Icon Editor") / 2);
  EXPECT_EQ(GetColor(), BackColor);
  ViewPortType v;
  GetViewSettings(v);
  EXPECT_EQ(v.x2, 639);
}

TEST_F(ToolkitTest, NestedWindowsRestoreTheScreenExactly) {
  WorkAreaView();
  Line(0, 0, WorkWidth, WorkHeight);
  const auto before = ScreenCopy();
  PopupWindow outer, inner;
  ASSERT_TRUE(OpenWindow(100, 100, 400, 250, "Outer", outer));
  // The interior is current: (0, 0) is below the title bar and right of the border.
  ViewPortType v;
  GetViewSettings(v);
  EXPECT_EQ(v.x1, 1 + 100 + 1);
  EXPECT_EQ(v.y1, 26 + 100 + 13);
  EXPECT_EQ(v.x2, 1 + 400 - 1);
  EXPECT_EQ(v.y2, 26 + 250 - 1);
  OutTextFixed(4, 4, "inside");
  WorkAreaView();
  ASSERT_TRUE(OpenWindow(200, 150, 500, 300, "Inner", inner));
  CloseWindow(inner);
  CloseWindow(outer);
  EXPECT_EQ(ScreenCopy(), before);
}

TEST_F(ToolkitTest, WindowFrameGeometry) {
  FullScreenView();
  PopupWindow w;
  ASSERT_TRUE(OpenWindow(168, 170, 468, 270, "Title Screen", w));
  // Title bar: lines on y = 170, 172, ..., 182, with clear rows between them.
  for (int y = 170; y <= 183; ++y) EXPECT_EQ(ScreenPixel(172, y), y % 2 == 0 ? 15 : 0) << y;
  // The plate: mid 318, half TextWidth / 2 + 5, solid behind the title.
  const int half = TextWidth("Title Screen") / 2 + 5;
  EXPECT_EQ(ScreenPixel(318 - half, 171), 15);
  EXPECT_EQ(ScreenPixel(318 + half, 171), 15);
  EXPECT_EQ(ScreenPixel(318 - half - 1, 171), 0);
  // Border and cleared body.
  EXPECT_EQ(ScreenPixel(168, 260), 15);
  EXPECT_EQ(ScreenPixel(468, 270), 15);
  EXPECT_EQ(ScreenPixel(300, 260), 0);
  // The title is drawn in BackColor, centred at mid, top at Y1.
  ASSERT_FALSE(backend.texts.empty());
  EXPECT_EQ(backend.texts.back().text, "Title Screen");
  EXPECT_EQ(backend.texts.back().colour, 0);
  EXPECT_EQ(backend.texts.back().x, 318 - TextWidth("Title Screen") / 2);
  EXPECT_EQ(backend.texts.back().y, 170);
  EXPECT_EQ(GetColor(), DrawColor);
  CloseWindow(w);
}

TEST_F(ToolkitTest, TitlePlateWiderThanTheWindowIsClippedOnlyByTheViewport) {
  FullScreenView();
  PopupWindow w;
  ASSERT_TRUE(OpenWindow(300, 100, 340, 140, "A very long window title", w));
  const int half = TextWidth("A very long window title") / 2 + 5;
  EXPECT_EQ(ScreenPixel(320 - half, 105), 15);
  EXPECT_EQ(ScreenPixel(320 + half, 105), 15);
  CloseWindow(w);
}

TEST_F(ToolkitTest, WindowThatNeeds64KbFailsAndDrawsNothing) {
  WorkAreaView();
  const auto before = ScreenCopy();
  PopupWindow w;
  EXPECT_FALSE(OpenWindow(0, 0, WorkWidth, WorkHeight, "Too big", w));
  EXPECT_EQ(w.Image, nullptr);
  EXPECT_EQ(ScreenCopy(), before);
  CloseWindow(w);  // a record without an image closes to nothing
  EXPECT_EQ(ScreenCopy(), before);
}

TEST_F(ToolkitTest, ClosingAClosedWindowDoesNothing) {
  FullScreenView();
  const std::size_t freeBefore = MemAvail();
  PopupWindow w;
  ASSERT_TRUE(OpenWindow(100, 100, 300, 200, "Once", w));
  CloseWindow(w);
  EXPECT_EQ(MemAvail(), freeBefore);
  Line(0, 0, ScreenMaxX, ScreenMaxY);  // drawn where the window was, after it closed
  const auto after = ScreenCopy();
  CloseWindow(w);
  EXPECT_EQ(ScreenCopy(), after);
  EXPECT_EQ(MemAvail(), freeBefore);
}

TEST_F(ToolkitTest, WindowWithoutMemoryFailsAndCallsTheHook) {
  static int hookCalls = 0;
  hookCalls = 0;
  SetHeapErrorHook([](std::uint32_t) { ++hookCalls; });
  SetHeapBudget(100);
  PopupWindow w;
  EXPECT_FALSE(OpenWindow(10, 10, 200, 100, "Memory", w));
  EXPECT_EQ(hookCalls, 1);
}

TEST_F(ToolkitTest, OutNumberFixedRightAlignsOnClearedCells) {
  SetColor(DrawColor);
  FullScreenView();
  SetFillStyle(SolidFill, DrawColor);
  Bar(10, 100, 200, 120);
  SetColor(4);
  OutNumberFixed(10, 100, 500, 10, 0);
  const auto joined = JoinFixedText(backend.texts);
  ASSERT_EQ(joined.size(), 1u);
  EXPECT_EQ(joined[0].text, "       500");
  EXPECT_EQ(joined[0].colour, DrawColor);
  // Every cell, both of its corners included, was cleared; the row below was not.
  EXPECT_EQ(ScreenPixel(10, 100), 0);
  EXPECT_EQ(ScreenPixel(10 + 80, 111), 0);
  EXPECT_EQ(ScreenPixel(10 + 81, 100), 15);
  EXPECT_EQ(ScreenPixel(10, 112), 15);
  EXPECT_EQ(GetColor(), 4);  // the caller's colour comes back
}

TEST_F(ToolkitTest, OutNumberFixedKeepsALongerResultWhole) {
  OutNumberFixed(0, 0, 12.345, 2, 2);
  EXPECT_EQ(JoinFixedText(backend.texts)[0].text, "12.35");
}

struct SelectCase {
  const char* name;
  int count, initial;
  std::vector<int> keys;
  int expected;
};

class SelectFromListTest : public UiTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectFromListTest, ReturnsTheChosenLine) {
  const SelectCase& c = GetParam();
  Keys(c.keys);
  FullScreenView();
  EXPECT_EQ(SelectFromList(10, 50, 100, c.count, c.initial), c.expected);
  EXPECT_TRUE(KeyQueueEmpty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, SelectFromListTest, ::testing::Values(
  SelectCase{"EnterOnInitial",    3, 3, {kEnter}, 3},
  SelectCase{"DownWrapsToFirst",  3, 3, {kDown, kEnter}, 1},
  SelectCase{"UpWrapsToLast",     3, 1, {kUp, kEnter}, 3},
  SelectCase{"EscGivesZero",      3, 2, {kDown, kEsc}, 0},
  SelectCase{"OtherKeysIgnored",  3, 2, {'x', kLeft, kEnter}, 2},
  SelectCase{"InitialZero",       3, 0, {}, 0},
  SelectCase{"InitialBeyondEnd",  3, 4, {}, 0}),
  [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST_F(ToolkitTest, SelectFromListHighlightsByInvertingTheLine) {
  FullScreenView();
  bool sawHighlight = false;
  backend.onEmptyPoll = [&](long) {
    sawHighlight =
        ScreenPixel(10, 62) == 15 && ScreenPixel(110, 74) == 15 && ScreenPixel(10, 50) == 0;
    Keys({kEnter});
  };
  EXPECT_EQ(SelectFromList(10, 50, 100, 3, 2), 2);
  EXPECT_TRUE(sawHighlight);
  EXPECT_EQ(ScreenPixel(10, 62), 0);  // the highlight is gone afterwards
}

// In a viewport from (20, 30), the list of three lines at (10, 50) covers x 30..130 and
// y 80..115 on the screen: a click on a line takes it, the wheel moves the highlight.
TEST_F(ToolkitTest, SelectFromListTakesAClickOnALineAndTheWheel) {
  // clang-format off
  struct { int x, y, chosen; } clicks[] = {
    {30, 80, 1}, {130, 91, 1}, {70, 92, 2}, {31, 115, 3},
  };
  // clang-format on
  for (const auto& c : clicks) {
    SetViewPort(20, 30, 300, 300, true);
    Click(c.x, c.y);
    EXPECT_EQ(SelectFromList(10, 50, 100, 3, 1), c.chosen) << c.x << "," << c.y;
    ClearMouseQueue();
  }
  // Beside the list, another button, a release: nothing; the wheel up from line 1 wraps.
  for (const MouseEvent& m : {MouseEvent{MouseAction::Press, MouseButton::Left, 29, 90},
                              MouseEvent{MouseAction::Press, MouseButton::Left, 131, 90},
                              MouseEvent{MouseAction::Press, MouseButton::Left, 70, 116},
                              MouseEvent{MouseAction::Press, MouseButton::Right, 70, 90},
                              MouseEvent{MouseAction::Release, MouseButton::Left, 70, 90},
                              MouseEvent{MouseAction::WheelUp, MouseButton::None, 0, 0}})
    PushMouseEvent(m);
  backend.onEmptyPoll = [](long) { Keys({kEnter}); };
  SetViewPort(20, 30, 300, 300, true);
  EXPECT_EQ(SelectFromList(10, 50, 100, 3, 1), 3);
  PushMouseEvent({MouseAction::WheelDown, MouseButton::None, 0, 0});
  PushMouseEvent({MouseAction::WheelDown, MouseButton::None, 0, 0});
  EXPECT_EQ(SelectFromList(10, 50, 100, 3, 1), 3);
}

// A drag through the list, fed one motion at a time as the backends give them: the list is
// drawn (its line highlighted, waiting) once for the whole drag, not once per motion.
TEST_F(ToolkitTest, SelectFromListDrawsOnceForAWholeDrag) {
  FullScreenView();
  constexpr int kMotions = 500;
  int fed = 0, waitsHighlighted = 0;
  backend.onEmptyPoll = [&](long) {
    if (ScreenPixel(10, 50) == 15) ++waitsHighlighted;  // the list waits, its line drawn
    if (fed < kMotions) {
      PushMouseEvent({MouseAction::Drag, MouseButton::Left, 20 + fed % 80, 60});
      ++fed;
    } else {
      Keys({kEnter});
    }
  };
  EXPECT_EQ(SelectFromList(10, 50, 100, 3, 1), 1);
  EXPECT_EQ(fed, kMotions);
  EXPECT_LE(waitsHighlighted, 2);
}

TEST_F(ToolkitTest, WaitForKeyConsumesBothBytesOfASpecialKey) {
  Keys({kF1, 'a'});
  WaitForKey();
  EXPECT_EQ(ReadKey(), 'a');
}

TEST_F(ToolkitTest, BeepIs220HzFor200Ms) {
  const auto start = backend.now;
  Beep();
  EXPECT_EQ(backend.tones, 1);
  EXPECT_EQ(backend.now - start, 200u);
}

TEST_F(ToolkitTest, NotEnoughMemoryMessageWaitsAndRestoresTheViewport) {
  WorkAreaView();
  Keys({' '});
  ShowNotEnoughMemory();
  const auto joined = JoinFixedText(backend.texts);
  ASSERT_EQ(joined.size(), 2u);
  EXPECT_EQ(joined[0].text, "ERROR: Not enough memory to perform the reqested action!");
  EXPECT_EQ(joined[0].y, 0);
  EXPECT_EQ(joined[1].text, "Press any key to continue...");
  EXPECT_EQ(joined[1].y, 12);
  EXPECT_EQ(backend.tones, 1);
  ViewPortType v;
  GetViewSettings(v);
  EXPECT_EQ(v.x1, 1);
  EXPECT_EQ(v.y1, 26);
}

TEST(IsMonochrome, FollowsNoColor) {
  setenv("NO_COLOR", "1", 1);
  EXPECT_TRUE(IsMonochrome());
  unsetenv("NO_COLOR");
  EXPECT_FALSE(IsMonochrome());
}

}  // namespace
