/*
 * Asks a running job's questions and waits for one of the allowed letters. ConfirmJobCancel goes
 * through AskJobQuestion, which shows the text in a window or on the message lines and takes its
 * answer from ReadOneOf.
 */
#include "output_screens/job_questions.h"

#include "base/ascii.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/feedback.h"
#include "ui/message_lines.h"
#include "ui/popup_window.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

char ReadOneOf(std::string_view letters) {
  for (;;) {
    Key key = ReadWholeKey();
    // Special keys are dropped before the narrowing to char, so that their codes are not matched
    // as letters.
    if (IsExtended(key)) continue;
    key = AsciiUpper(key);
    if (letters.find(static_cast<char>(key)) != std::string_view::npos)
      return static_cast<char>(key);
  }
}

char AskJobQuestion(std::string_view title, std::string_view first, std::string_view second,
                    std::string_view letters) {
  ViewPortType saved;
  GetViewSettings(saved);
  WorkAreaView();
  Beep();
  Beep();
  char answer = 0;
  PopupWindow w;
  if (OpenWindow(WorkCenterX - 150, WorkCenterY - 30, WorkCenterX + 150, WorkCenterY + 30, title,
                 w)) {
    SetTextJustify(CenterText, CenterText);
    SetColor(DrawColor);
    // The window is 300 wide, so x 150 centres both lines.
    OutTextXY(150, 14, first);
    OutTextXY(150, 25, second);
    answer = ReadOneOf(letters);
    SetTextJustify(LeftText, TopText);
    CloseWindow(w);
  } else {
    SetTextJustify(LeftText, TopText);
    ShowMessage(first);
    ShowSecondMessageLine(second);
    answer = ReadOneOf(letters);
    ClearMessageArea();
    WorkAreaView();
  }
  SetViewPort(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
  return answer;
}

bool ConfirmJobCancel(std::string_view title, std::string_view question) {
  // A key must already be waiting: it is taken here so that it cannot answer the question.
  WaitForKey();
  return AskJobQuestion(title, question, "(Y)es or (N)o?", "YN") == 'Y';
}
