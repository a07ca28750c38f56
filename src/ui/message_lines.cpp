#include "ui/message_lines.h"

#include <string>

#include "base/paths.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "ui/feedback.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

void ShowMessage(std::string_view first) {
  ClearMessageArea();
  SetColor(DrawColor);
  OutTextXY(0, 0, first);
}

std::string SavedNote(std::string_view path) {
  return "Saved " + FileNameOf(std::string(path)) + ".";
}

void ShowSecondMessageLine(std::string_view second) {
  SetColor(DrawColor);
  OutTextXY(0, 12, second);
}

void ShowWarning(std::string_view first, std::string_view second) {
  ShowMessage(first);
  if (!second.empty()) ShowSecondMessageLine(second);
  Beep();
  WaitForKey();
}

// The message goes out in DrawColor even while an icon is being erased in BackColor, so that
// the user sees why the program waits; the caller's colour and viewport come back after the
// key, and drawing goes on with the next icon.
void ReportDrawingError() {
  ViewPortType view;
  GetViewSettings(view);
  const int colour = GetColor();
  ShowMessage("Error while drawing...");
  WaitForKey();
  SetColor(colour);
  SetViewPort(view.x1, view.y1, view.x2, view.y2, view.clip);
}

SaveAnswer AskSaveQuestion(std::string_view first, std::string_view second) {
  FullScreenView();
  ShowMessage(first);
  Beep();
  ShowSecondMessageLine(second);
  for (;;) {
    switch (ReadWholeKey()) {
      case 'Y':
      case 'y':
        return SaveAnswer::Yes;
      case 'N':
      case 'n':
        return SaveAnswer::No;
      case kEsc:
        return SaveAnswer::Escape;
      default:
        break;
    }
  }
}
