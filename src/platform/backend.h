#pragma once
// The one interface where the two display backends meet: a picture to present, events to
// poll, tones and time. The rest of the platform talks to the current backend only.

#include <cstdint>
#include <string>
#include <string_view>

class Backend {
 public:
  virtual ~Backend() = default;
  // The program looks for input and none is queued: fetch input into the keyboard and mouse
  // queues (the headless backend may end the process here when its script is done).
  // Wait=true means the caller will block until a key or a mouse event arrives.
  virtual void PollInput(bool wait) = 0;
  // The screen (graphics or text, whichever is active) may have changed.
  virtual void Present() = 0;
  virtual void ToneOn(int hertz) = 0;
  virtual void ToneOff() = 0;
  virtual void Delay(int milliseconds) = 0;
  // A wait made of looks at the input rests between two looks: Step as a Delay, or, in a
  // backend that can end a rest when input comes (the page, which each short rest wakes),
  // until input or Most milliseconds, when the next thing to draw is due.
  virtual void RestForInput(int most, int step) {
    static_cast<void>(most);
    Delay(step);
  }
  virtual std::uint64_t NowMilliseconds() = 0;
  // Every string drawn on the graphics screen, with the absolute top-left corner after
  // justification.
  virtual void TextDrawn(int x, int y, int colour, std::string_view text) = 0;
  // The desktop's clipboard as text. A backend without a desktop keeps the text itself, so
  // that what the program put there comes back.
  virtual void SetClipboard(std::string_view text);
  virtual std::string Clipboard();
  // The title the program gives its window, each time it changes; ignored without a window.
  virtual void ShowTitle(std::string_view) {}
};

Backend& CurrentBackend();
void SetBackend(Backend* backend);  // the platform owns nothing; the caller keeps it alive

// Asked by the window backend when the user closes the window: true when something is
// unsaved, in which case the close is refused with a beep.
using UnsavedChangesQuery = bool (*)();
void SetUnsavedChangesQuery(UnsavedChangesQuery query);
bool HasUnsavedChanges();

// Asked by the window backend, when something is unsaved, before it refuses a close: the
// program may ask its own questions on the screen (reading keys as usual) and give true
// when the program may end after all. Without one the close is refused with a beep.
using CloseQuestion = bool (*)();
void SetCloseQuestion(CloseQuestion question);
// What a close of the window comes to: it goes ahead when nothing is unsaved or the question
// allowed it; without a question it is refused with a beep, after the question's No
// without one. A close that comes while the question is on the screen is refused.
enum class CloseAnswer { Close, Refuse, RefuseWithBeep };
CloseAnswer AnswerClose();

// The desktop's clipboard, through the current backend.
void SetClipboardText(std::string_view text);
std::string ClipboardText();

// The window's title, asked of the program whenever the backend looks for input; the
// backend is told when it changes. Without a query the title stays as the window opened.
using TitleQuery = std::string (*)();
void SetTitleQuery(TitleQuery query);
// Tells the current backend the title when it differs from the one it was told last.
void RefreshTitle();
