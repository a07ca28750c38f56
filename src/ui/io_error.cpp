/*
 * Turns an error code into text and holds it in a popup until a key is pressed; CheckIoError does
 * this for a nonzero IOResult.
 */
#include "ui/io_error.h"

#include <string>

#include "base/dos_files.h"
#include "platform/graphics.h"
#include "ui/feedback.h"
#include "ui/popup_window.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

namespace {

constexpr std::size_t kMaxErrorText = 80;

}  // namespace

std::string IoErrorText(std::uint8_t code) {
  std::string text = "Error #" + std::to_string(code);
  if (const IoErrorEntry* entry = FindIoError(code))
    text += " - " + std::string(entry->Message) + ".";
  else
    text += " - Error is undocumented!";
  return text.substr(0, kMaxErrorText);
}

void OutIoErrorText(std::uint8_t code) { OutText(IoErrorText(code)); }

void ShowIoError(int code) {
  ViewPortType saved;
  GetViewSettings(saved);
  WorkAreaView();
  Beep();
  Beep();
  PopupWindow w;
  if (OpenWindow(WorkCenterX - 150, WorkCenterY - 20, WorkCenterX + 150, WorkCenterY + 20,
                 "I/O Error Message", w)) {
    // The window spans 300 pixels, so x = 150 centres the text across it.
    MoveTo(150, 14);
    SetTextJustify(CenterText, CenterText);
    SetColor(DrawColor);
    // Only the low byte counts: 258 would show as error 2.
    OutIoErrorText(static_cast<std::uint8_t>(code & 0xFF));
    SetTextJustify(LeftText, TopText);
    WaitForKey();
    CloseWindow(w);
  } else {
    ShowNotEnoughMemory();
  }
  // Needed on both paths: ShowNotEnoughMemory by itself returns only to the work area set above.
  SetViewPort(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
}

bool CheckIoError() {
  const int code = IOResult();
  if (code == 0) return false;
  ShowIoError(code);
  return true;
}
