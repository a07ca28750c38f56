#include "platform/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/printer.h"
#include "platform/screenshot.h"
#include "platform/text_screen.h"
#include "platform/web_key_mapping.h"

namespace {

// The page's side of each operation lives in web/page.js, on the Module object.
// clang-format off
// Rows First to Last of the RGBA picture changed (all of them when its size did).
EM_JS(void, JsShow, (const std::uint8_t* rgba, int width, int height, int first, int last), {
  Module.plotwynShow(HEAPU8.subarray(rgba + first * width * 4, rgba + (last + 1) * width * 4),
                     width, height, first);
});
// Resolves after Milliseconds; a rest also at the next input (see WaitKind).
EM_ASYNC_JS(void, JsWait, (double milliseconds, int kind), {
  await Module.plotwynWait(milliseconds, kind);
});
EM_ASYNC_JS(void, JsOpenFolder, (), { await Module.plotwynOpenFolder(); });
EM_ASYNC_JS(void, JsSaveFolder, (), { await Module.plotwynSaveFolder(); });
EM_JS(int, JsFolderChanged, (), { return Module.plotwynFolderChanged() ? 1 : 0; });
EM_JS(void, JsTone, (int hertz), { Module.plotwynTone(hertz); });
EM_JS(void, JsEnded, (), { Module.plotwynEnded(); });
// The program looks for input for the first time: the page is ready for the user.
EM_JS(void, JsReady, (), { Module.plotwynReadyAt = performance.now(); });
// clang-format on

// A program that polls for a key in a loop (the line input's cursor blinks every 1500 empty
// polls) runs at one poll per 0.27 ms, as in the window, so the cursor blinks about every
// 0.4 s. It hands the page back its time whenever it runs 50 ms ahead of that pace. A
// program busy between its polls never gets ahead; it hands the page a moment every 50 ms
// so that its progress shows and a key can stop it.
constexpr double kPollPaceMs = 0.27;
constexpr double kSleepAheadMs = 50;
constexpr double kBusyYieldMs = 50;
// How long a wait for a key rests before it looks at the folder's changes again.
constexpr double kIdleWaitMs = 1000;
// Polls that see the screen stay still this long (more than two blinks of the line input's
// cursor, the one wait that counts its polls) come from a program that only waits for
// input: they rest until it comes, a second at a time, instead of 50 ms.
constexpr long kStillPolls = 4000;

// How the page waits. A yield only lets the page show the picture and take input; a rest
// (the program waits for input) ends at the next input too; a delay lasts its whole span.
// Rests and delays are the times when the program waits, as the page tells its tests.
enum WaitKind { kYield = 0, kRest = 1, kDelay = 2 };

bool InputQueued() { return !KeyQueueEmpty() || !MouseQueueEmpty(); }

class WebBackend : public Backend {
 public:
  void PollInput(bool wait) override {
    if (!ready_) {
      ready_ = true;
      JsReady();
    }
    if (wait) {
      while (!InputQueued()) RestUntilInput(kIdleWaitMs);
      return;
    }
    const bool still = ScreenStill();
    const double now = emscripten_get_now();
    if (now - pollDeadline_ > kSleepAheadMs) pollDeadline_ = now;
    pollDeadline_ += kPollPaceMs;
    if (pollDeadline_ - now > kSleepAheadMs) {
      RestUntilInput(still ? kIdleWaitMs : pollDeadline_ - now);
      nextYield_ = emscripten_get_now() + kBusyYieldMs;
    } else if (now >= nextYield_) {
      Present();
      JsWait(0, kYield);
      nextYield_ = emscripten_get_now() + kBusyYieldMs;
    }
  }

  // Shows the rows that changed since the last picture: a blinking cursor changes a few.
  void Present() override {
    const bool graphics = GraphicsActive();
    const std::uint64_t generation = graphics ? FrameGeneration() : TextGeneration();
    if (shown_ && graphics == shownGraphics_ && generation == shownGeneration_) return;
    shownGraphics_ = graphics;
    shownGeneration_ = generation;
    CaptureScreen(picture_);
    const bool whole = !shown_ || picture_.width != last_.width ||
                       picture_.height != last_.height || picture_.palette != last_.palette;
    shown_ = true;
    const std::size_t width = static_cast<std::size_t>(picture_.width);
    int first = 0, last = picture_.height - 1;
    if (!whole) {
      auto same = [&](int row) {
        const std::size_t at = static_cast<std::size_t>(row) * width;
        return std::equal(&picture_.pixels[at], &picture_.pixels[at] + width, &last_.pixels[at]);
      };
      while (first <= last && same(first)) ++first;
      while (last >= first && same(last)) --last;
      if (first > last) return;
    }
    rgba_.resize(picture_.pixels.size() * 4);
    for (std::size_t i = static_cast<std::size_t>(first) * width;
         i < static_cast<std::size_t>(last + 1) * width; ++i) {
      const std::uint32_t rgb = picture_.palette[picture_.pixels[i]];
      rgba_[i * 4] = static_cast<std::uint8_t>(rgb >> 16);
      rgba_[i * 4 + 1] = static_cast<std::uint8_t>(rgb >> 8);
      rgba_[i * 4 + 2] = static_cast<std::uint8_t>(rgb);
      rgba_[i * 4 + 3] = 255;
    }
    JsShow(rgba_.data(), picture_.width, picture_.height, first, last);
    std::swap(last_, picture_);
  }

  void ToneOn(int hertz) override { JsTone(std::max(hertz, 0)); }
  void ToneOff() override { JsTone(0); }

  // Sleeps the whole span; keys that come meanwhile wait in the queue. The page has had its
  // time then, so the next poll needs no yield of its own.
  void Delay(int milliseconds) override {
    Present();
    if (milliseconds <= 0) return;
    JsWait(milliseconds, kDelay);
    nextYield_ = emscripten_get_now() + kBusyYieldMs;
  }

  // Rests until input or the next thing to draw: the page wakes for the blink, not 20 times
  // a second.
  void RestForInput(int most, int) override {
    if (most <= 0) return;
    RestUntilInput(most);
    nextYield_ = emscripten_get_now() + kBusyYieldMs;
  }

  std::uint64_t NowMilliseconds() override {
    return static_cast<std::uint64_t>(emscripten_get_now());
  }
  void TextDrawn(int, int, int, std::string_view) override {}

 private:
  // Counts the poll; true when the screen has not changed over the last kStillPolls polls.
  bool ScreenStill() {
    const std::uint64_t generation = GraphicsActive() ? FrameGeneration() : TextGeneration();
    if (generation != pollGeneration_) {
      pollGeneration_ = generation;
      stillPolls_ = 0;
    }
    return ++stillPolls_ > kStillPolls;
  }

  // The program waits: the screen shows its last picture, what it saved reaches the
  // browser's storage, and the page rests until input or Milliseconds.
  void RestUntilInput(double milliseconds) {
    Present();
    if (JsFolderChanged()) JsSaveFolder();
    if (!InputQueued()) JsWait(milliseconds, kRest);
  }

  IndexedPicture picture_, last_;  // the screen now, and as the canvas shows it
  std::vector<std::uint8_t> rgba_;
  bool shown_ = false;
  bool shownGraphics_ = false;
  std::uint64_t shownGeneration_ = 0;
  double pollDeadline_ = 0;
  std::uint64_t pollGeneration_ = 0;
  long stillPolls_ = 0;
  double nextYield_ = 0;
  bool ready_ = false;
};

WebBackend web;

}  // namespace

Backend* StartWebBackend() {
  JsOpenFolder();
  return &web;
}

void StopWebBackend() {
  web.ToneOff();
  web.Present();
  PrinterClose();
  JsSaveFolder();
  JsEnded();
}

extern "C" {

EMSCRIPTEN_KEEPALIVE int plotwyn_key_down(const char* key, const char* code, unsigned modifiers) {
  const WebKeyPress k = TranslateWebKey(key, code, modifiers);
  if (k.key != 0) PushKey(k.key);
  return (k.held ? 1 : 0) | (k.fullScreen ? 2 : 0);
}

EMSCRIPTEN_KEEPALIVE void plotwyn_mouse(int action, int button, int x, int y) {
  // The mouse acts on the graphics screen only.
  if (!GraphicsActive()) return;
  MouseEvent mouse;
  mouse.action = static_cast<MouseAction>(action);
  mouse.button = static_cast<MouseButton>(button);
  mouse.x = x;
  mouse.y = y;
  PushMouseEvent(mouse);
}

EMSCRIPTEN_KEEPALIVE int plotwyn_input_queued() { return InputQueued() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int plotwyn_has_unsaved_changes() { return HasUnsavedChanges() ? 1 : 0; }
}
