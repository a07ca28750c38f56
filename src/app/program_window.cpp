/*
 * Opens the window, draws the name and the lines centred on x = 150, half the width of 300, then
 * waits for a key and closes it.
 */
#include "app/program_window.h"

#include "platform/graphics.h"
#include "ui/feedback.h"
#include "ui/message_lines.h"
#include "ui/popup_window.h"
#include "ui/screen_globals.h"

void ShowProgramWindow(std::string_view title, int height,
                       std::initializer_list<std::string_view> lines, bool hint) {
  PopupWindow w;
  if (!OpenCentredWindow(300, height, title, w)) {
    ShowNotEnoughMemory();
    return;
  }
  SetTextStyle(SmallFont, HorizDir, 8);
  SetTextJustify(CenterText, TopText);
  SetColor(DrawColor);
  OutTextXY(150, 4, "Plotwyn");
  SetTextStyle(SmallFont, HorizDir, 4);
  int y = 40;
  for (std::string_view line : lines) {
    OutTextXY(150, y, line);
    y += 12;
  }
  SetTextJustify(LeftText, TopText);
  if (hint)
    WaitForKeyWithHint([y] {
      // Called during the wait, when the justification is already back to left, so it sets its own
      // and restores it. After three lines y is 76.
      SetTextJustify(CenterText, TopText);
      OutTextXY(150, y, kPressAnyKey);
      SetTextJustify(LeftText, TopText);
    });
  else
    WaitForKey();
  CloseWindow(w);
}
