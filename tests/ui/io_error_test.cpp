/*
 * Drives ShowIoError and CheckIoError against a recording backend and checks what reaches the
 * screen, the key queue and the tone count. ShowIoError waits for a key, so a test either queues
 * one beforehand or supplies it from onEmptyPoll once the window is up. The drawn strings pile up
 * in backend.texts, which Messages() filters and the tests compare with the expected wording.
 */
#include "ui/io_error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/dos_files.h"
#include "base/memory.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "support/recording_backend.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

namespace {

class IoErrorTest : public UiTest {
 protected:
  // The texts drawn since the last clear that are not the window title.
  std::vector<DrawnText> Messages() const {
    // Leaving out the title lets a test demand exactly one remaining string, so a stray extra text
    // fails too.
    std::vector<DrawnText> found;
    for (const DrawnText& t : backend.texts)
      if (t.text != "I/O Error Message") found.push_back(t);
    return found;
  }
};

// A code as passed to ShowIoError and the whole line expected for it; 0x103 has low byte 3 and so
// reads as error 3.
struct ErrorCase {
  int code;
  const char* text;
};

// clang-format off
const ErrorCase kErrorCases[] = {
  {2,     "Error #2 - File not found."},
  {152,   "Error #152 - Drive not ready."},
  {7,     "Error #7 - Error is undocumented!"},
  {162,   "Error #162 - Hardware failure."},
  {0,     "Error #0 - Error is undocumented!"},
  {0x103, "Error #3 - Path not found."},  // only the low byte counts
};
// clang-format on

TEST_F(IoErrorTest, WindowShowsTheCodeAndItsMeaningCentred) {
  for (const ErrorCase& c : kErrorCases) {
    // Without this the previous case's message would still be counted and the size check would
    // fail from the second case on.
    backend.texts.clear();
    Keys({'x'});
    ShowIoError(c.code);
    const std::vector<DrawnText> messages = Messages();
    ASSERT_EQ(messages.size(), 1u) << c.code;
    EXPECT_EQ(messages[0].text, c.text);
    EXPECT_EQ(messages[0].colour, DrawColor);
    // Centred on (150, 14) of the interior of the window (WorkCenterX - 150,
    // WorkCenterY - 20) in the work area, whose origin is the screen's (1, 26).
    const int centreX = 1 + WorkCenterX - 150 + 1 + 150;
    const int centreY = 26 + WorkCenterY - 20 + 13 + 14;
    // Halving an odd width or height drops half a pixel, hence the tolerance of 1.
    EXPECT_LE(std::abs(messages[0].x + TextWidth(c.text) / 2 - centreX), 1) << c.text;
    EXPECT_LE(std::abs(messages[0].y + TextHeight(c.text) / 2 - centreY), 1) << c.text;
  }
}

TEST_F(IoErrorTest, ScreenAndViewportAreRestoredAfterTwoBeeps) {
  SetColor(DrawColor);
  WorkAreaView();
  Line(0, 0, WorkWidth, WorkHeight);  // something under the window
  OutTextXY(WorkCenterX - 20, WorkCenterY, "under");
  // A viewport unlike the full screen or the work area shows that the caller's own one comes back,
  // not a default.
  SetViewPort(10, 30, 200, 300, true);
  const std::vector<std::uint8_t> before = ScreenCopy();
  const std::uint64_t start = backend.now;
  bool windowShown = false;
  // Runs while the window waits for a key, the one moment its pixels can be compared with the
  // earlier copy.
  backend.onEmptyPoll = [&](long) {
    windowShown = ScreenCopy() != before;
    Keys({kF1});
  };
  ShowIoError(5);
  EXPECT_TRUE(windowShown);
  EXPECT_TRUE(ScreenCopy() == before) << "the window's background was not put back exactly";
  EXPECT_TRUE(KeyQueueEmpty()) << "both bytes of a special key are consumed";
  EXPECT_EQ(backend.tones, 2);
  EXPECT_GE(backend.now - start, 400u);
  ViewPortType viewAfter;
  GetViewSettings(viewAfter);
  EXPECT_EQ(viewAfter.x1, 10);
  EXPECT_EQ(viewAfter.y1, 30);
  EXPECT_EQ(viewAfter.x2, 200);
  EXPECT_EQ(viewAfter.y2, 300);
}

TEST_F(IoErrorTest, CheckIoErrorReadsAndClearsThePendingCode) {
  // Discards any code still pending, so that the first check starts from none.
  IOResult();
  EXPECT_FALSE(CheckIoError());
  EXPECT_TRUE(backend.texts.empty());
  EXPECT_EQ(backend.tones, 0);

  SetIOResult(101);
  Keys({'x'});
  EXPECT_TRUE(CheckIoError());
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].text, "Error #101 - Disk write error.");
  EXPECT_EQ(PeekIOResult(), 0);
  EXPECT_FALSE(CheckIoError()) << "the first call cleared the code";
}

// An error report never fails silently: without memory for the window, the memory
// message is shown instead.
TEST_F(IoErrorTest, WithoutMemoryShowsTheMemoryMessage) {
  SetHeapBudget(0);
  Keys({'x'});
  ShowIoError(2);
  EXPECT_TRUE(KeyQueueEmpty());
  bool memoryMessage = false;
  for (const DrawnText& t : backend.texts) {
    memoryMessage |= t.text == "ERROR: Not enough memory to perform the reqested action!";
    // The search is case-sensitive, so the memory message's "ERROR:" does not match.
    EXPECT_EQ(t.text.find("Error #"), std::string::npos);
  }
  EXPECT_TRUE(memoryMessage);
}

}  // namespace
