/*
 * Sets up a CGA screen and a keyboard that answers by itself, so that a reader showing a message
 * gets its key during fuzzing. Polling an empty queue supplies a space, and the clock moves only
 * by the delays asked for, without real waiting.
 */
#pragma once
// FIXME: for the targets whose readers still show their messages themselves; goes away
// once they return results.

#include "fuzz_support.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

class AlwaysAKeyBackend : public Backend {
 public:
  void PollInput(bool) override {
    if (KeyQueueEmpty()) PushKey(' ');
  }
  void Present() override {}
  void ToneOn(int) override {}
  void ToneOff() override {}
  void Delay(int milliseconds) override { now += milliseconds > 0 ? milliseconds : 0; }
  std::uint64_t NowMilliseconds() override { return now; }
  void TextDrawn(int, int, int, std::string_view) override {}

 private:
  std::uint64_t now = 0;
};

inline void StartFuzzing() {
  // Static because SetBackend receives its address, which must stay valid after this function
  // returns.
  static AlwaysAKeyBackend backend;
  SetBackend(&backend);
  int driver = CGA, mode = CGAHi;
  InitGraph(driver, mode, "");
  SetScreenGlobals();
  SetColor(DrawColor);
  DrawScreenFrame();
  EnterScratchDirectory();
}
