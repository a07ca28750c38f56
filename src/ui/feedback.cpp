#include "ui/feedback.h"

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

void WaitForKey() { ReadWholeKey(); }

namespace {

// Long enough that a user who knows the screen has pressed a key well before.
constexpr std::uint64_t kHintAfterMilliseconds = 4000;
constexpr int kRestMilliseconds = 50;  // between looks at the keyboard, asleep

}  // namespace

// Looks for a key between short rests until the hint is due; then the platform's own wait,
// which sleeps until a key comes.
void WaitForKeyWithHint(const std::function<void()>& hint) {
  const std::uint64_t start = ClockMilliseconds();
  while (!KeyPressed()) {
    if (ClockMilliseconds() - start >= kHintAfterMilliseconds) {
      hint();
      break;
    }
    Delay(kRestMilliseconds);
  }
  WaitForKey();
}

void Beep() {
  Sound(220);
  Delay(200);
  NoSound();
}

void ShowNotEnoughMemory() {
  ViewPortType saved;
  GetViewSettings(saved);
  FullScreenView();
  ClearMessageArea();
  SetTextJustify(LeftText, TopText);
  SetTextStyle(SmallFont, HorizDir, 4);
  SetFillStyle(SolidFill, BackColor);
  SetColor(DrawColor);
  Beep();
  OutTextXY(0, 0, "ERROR: Not enough memory to perform the reqested action!");
  OutTextXY(0, 12, "Press any key to continue...");
  WaitForKey();
  // Only the viewport is put back; justification, text style, fill and colour stay as set above,
  // so a caller that goes on drawing must set its own.
  SetViewPort(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
}

bool ShowIfOutOfMemory(StepRecorded recorded) {
  if (recorded != StepRecorded::OutOfMemory) return false;
  ShowNotEnoughMemory();
  return true;
}

bool FinishUndoStep(UndoLog& history) { return ShowIfOutOfMemory(EndUndoStep(history)); }
