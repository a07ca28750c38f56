#pragma once
// The one interface where the two display backends meet: a picture to present, events to
// poll, tones and time. The rest of the platform talks to the current backend only.

#include <cstdint>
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
  virtual std::uint64_t NowMilliseconds() = 0;
  // Every string drawn on the graphics screen, with the absolute top-left corner after
  // justification.
  virtual void TextDrawn(int x, int y, int colour, std::string_view text) = 0;
};

Backend& CurrentBackend();
void SetBackend(Backend* backend);  // the platform owns nothing; the caller keeps it alive

// Asked by the window backend when the user closes the window: true when something is
// unsaved, in which case the close is refused with a beep.
using UnsavedChangesQuery = bool (*)();
void SetUnsavedChangesQuery(UnsavedChangesQuery query);
bool HasUnsavedChanges();
