#pragma once
// The mouse, beside the keyboard: a queue of events at pixels of the graphics screen (0..639,
// 0..479 in VGA), which the window backend maps from its pointer through the scaled picture
// and key scripts give by number. Only the screens that take the mouse read it, through
// InputWaiting and ReadInput; while the program waits for a key alone (KeyPressed, ReadKey)
// mouse events are dropped, so the mouse does nothing there.

#include <cstdint>

#include "platform/key_codes.h"

enum class MouseAction : std::uint8_t {
  Press,        // a button went down
  Release,      // and up again
  Drag,         // the pointer moved with the left button down
  DoubleClick,  // the left button went down a second time at once (in place of a Press)
  WheelUp,
  WheelDown,
};
enum class MouseButton : std::uint8_t { None, Left, Right };

struct MouseEvent {
  MouseAction action = MouseAction::Press;
  MouseButton button = MouseButton::None;
  int x = 0, y = 0;
  bool shift = false;  // Shift was held (a press, a drag)
  friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// What a screen that takes the mouse reads: a whole key, or a mouse event.
struct Input {
  bool isMouse = false;
  Key key = 0;
  MouseEvent mouse;
};

// True when a key or a mouse event is waiting; never consumes. Asks the backend for input as
// KeyPressed does, so a wait made of these tests rests as the key waits do.
bool InputWaiting();
// Between two InputWaiting tests: rests Step milliseconds as Delay does, or, where the
// backend can end a rest when input comes, until input or Most milliseconds (the time of the
// next thing the wait draws). Either way the caller tests again afterwards.
void RestForInput(int most, int step);
// Waits for a key or a mouse event and takes it; a key first when both wait.
Input ReadInput();
// ReadInput for a screen that cares where a drag has got to, not the way it went (a list, a
// menu): a Drag is merged with the Drags that come right after it, those waiting and those
// the backend has for it now, into the last of them, so that the screen draws once for the
// lot. The editing screen, which paints every cell a drag crosses, reads each one.
Input ReadInputMergingDrags();

// For the backends and the keyboard.
void PushMouseEvent(const MouseEvent& event);
bool MouseQueueEmpty();
void ClearMouseQueue();
