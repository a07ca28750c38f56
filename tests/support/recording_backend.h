#pragma once
// A backend for in-process UI tests: keys come only from what the test queued, time is
// virtual, drawn text and tones are recorded. A program that waits for a key nobody queued
// fails the test at once instead of hanging.
//
//   class MyTest : public UiTest {};
//   TEST_F(MyTest, Something) { Keys({'a', kLeft, kEnter}); ... }

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

struct DrawnText {
  int x, y, colour;
  std::string text;
};

// Thrown when the program would wait forever; it unwinds to the test body.
struct NoKeyQueued : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class RecordingBackend : public Backend {
 public:
  std::vector<DrawnText> texts;
  int tones = 0;
  std::uint64_t now = 0;
  long emptyPolls = 0;             // PollInput(false) calls that found nothing queued
  long maxEmptyPolls = 1'000'000;  // without a key pushed in between, then the test fails
  // Called whenever the program looks for a key and none is queued (waiting or polling),
  // with the count of empty polls so far; it may queue keys, as a user would.
  std::function<void(long)> onEmptyPoll;

  void PollInput(bool wait) override {
    if (!KeyQueueEmpty() || !MouseQueueEmpty()) return;
    if (!wait) ++emptyPolls;
    if (onEmptyPoll) onEmptyPoll(emptyPolls);
    if (!KeyQueueEmpty() || !MouseQueueEmpty()) return;
    if (wait) {
      ADD_FAILURE() << "the program waits for a key and none is queued";
      throw NoKeyQueued("waiting for a key");
    }
    if (KeyPushSerial() != lastPushSerial) {
      lastPushSerial = KeyPushSerial();
      emptyPollsSinceKey = 0;
    }
    if (++emptyPollsSinceKey > maxEmptyPolls) {
      ADD_FAILURE() << "the program polled " << emptyPollsSinceKey << " times without a key";
      throw NoKeyQueued("polling without a key");
    }
  }
  void Present() override {}
  void ToneOn(int) override { ++tones; }
  void ToneOff() override {}
  void Delay(int milliseconds) override { now += static_cast<std::uint64_t>(milliseconds); }
  std::uint64_t NowMilliseconds() override { return now; }
  void TextDrawn(int x, int y, int colour, std::string_view text) override {
    texts.push_back({x, y, colour, std::string(text)});
  }

 private:
  std::uint64_t lastPushSerial = 0;
  long emptyPollsSinceKey = 0;
};

inline void Keys(const std::vector<Key>& keys) {
  for (const Key k : keys) PushKey(k);
}

// A left click (press and release) at a screen pixel, as the window or a script gives it.
inline void Click(int x, int y) {
  PushMouseEvent({MouseAction::Press, MouseButton::Left, x, y});
  PushMouseEvent({MouseAction::Release, MouseButton::Left, x, y});
}

inline void TypeKeys(std::string_view text) {
  for (char c : text) PushKey(static_cast<std::uint8_t>(c));
}

// Joins the one-character strings that OutTextFixed draws into the strings it was given:
// a record continues the previous one when it sits 8 pixels to its right on the same line
// in the same colour.
inline std::vector<DrawnText> JoinFixedText(const std::vector<DrawnText>& texts) {
  std::vector<DrawnText> joined;
  int nextX = 0;
  for (const DrawnText& t : texts) {
    const bool continues = !joined.empty() && t.text.size() == 1 && joined.back().y == t.y &&
                           joined.back().colour == t.colour && t.x == nextX;
    if (continues)
      joined.back().text += t.text;
    else
      joined.push_back(t);
    nextX = t.text.size() == 1 ? t.x + 8 : std::numeric_limits<int>::min();
  }
  return joined;
}

// The colour index of an absolute screen pixel, whatever the viewport.
inline int ScreenPixel(int x, int y) { return FramePixels()[y * FrameWidth() + x]; }

inline std::vector<std::uint8_t> ScreenCopy() {
  return {FramePixels(), FramePixels() + FrameWidth() * FrameHeight()};
}

// VGA 640 x 480 with the screen globals set, the frame drawn and the standing text settings
// (small font, size 4, left and top), an empty key queue, the default heap budget and no
// allocation-failure hook.
class UiTest : public ::testing::Test {
 protected:
  RecordingBackend backend;

  void SetUp() override {
    SetBackend(&backend);
    ClearKeyQueue();
    ClearMouseQueue();
    SetHeapBudget(kDefaultHeapBudget);
    SetHeapErrorHook(nullptr);
    int driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);
    SetScreenGlobals();
    SetColor(DrawColor);
    SetBkColor(BackColor);
    DrawScreenFrame();
    // The standing text settings, as start-up leaves them after the frame.
    SetTextJustify(LeftText, TopText);
    SetTextStyle(SmallFont, HorizDir, 4);
    backend.texts.clear();
    backend.tones = 0;
  }

  void TearDown() override {
    CloseGraph();
    ClearKeyQueue();
    SetHeapErrorHook(nullptr);
    SetBackend(nullptr);
  }

  // How many times Text was drawn, fixed-pitch text joined into the strings it was given.
  int CountDrawn(const std::string& text) const {
    int n = 0;
    for (const DrawnText& t : JoinFixedText(backend.texts)) n += t.text == text;
    return n;
  }
  // Whether Text was drawn with its top-left corner at (X, Y), fixed-pitch text joined.
  bool Logged(const std::string& text, int x, int y) const {
    for (const DrawnText& t : JoinFixedText(backend.texts))
      if (t.text == text && t.x == x && t.y == y) return true;
    return false;
  }
};
