/*
 * Marks one row in place by saving its pixels, inverting them and putting them back. Each pass of
 * the loop handles one input; clicks and wheel steps are first turned into Enter, Up or Down, so a
 * single chain of key tests serves both devices.
 */
#include "ui/select_from_list.h"

#include <cstdint>

#include "base/memory.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "ui/feedback.h"

namespace {

// The line (from 0) under a left click, in the viewport's coordinates; -1 when the click
// missed the list.
int LineClicked(const MouseEvent& m, int x, int y, int width, int count) {
  if (m.action != MouseAction::Press || m.button != MouseButton::Left) return -1;
  ViewPortType view;
  GetViewSettings(view);
  const int lx = m.x - view.x1, ly = m.y - view.y1;
  if (lx < x || lx > x + width || ly < y || ly >= y + 12 * count) return -1;
  return (ly - y) / 12;
}

}  // namespace

int SelectFromList(int x, int y, int width, int count, int initial) {
  // A size of 32768 to 65535 turns negative in the cast and is refused like 0.
  const auto size = static_cast<std::int16_t>(ImageSize(x, y, x + width, y + 12));
  if (size <= 0) return 0;
  int index = initial - 1;
  if (index < 0 || index >= count) return 0;
  void* image = HeapAlloc(static_cast<std::uint16_t>(size));
  if (image == nullptr) {
    ShowNotEnoughMemory();
    return 0;
  }
  int result = 0;
  for (bool done = false; !done;) {
    const int rowY = y + 12 * index;
    GetImage(x, rowY, x + width, rowY + 12, image);
    PutImage(x, rowY, image, NotPut);
    while (!InputWaiting()) {
    }
    // Restored before the index moves: neighbouring rows share a pixel line, and the next GetImage
    // must not save inverted pixels.
    PutImage(x, rowY, image, CopyPut);
    const Input input = ReadInputMergingDrags();
    Key key = input.key;
    if (input.isMouse) {
      const int clicked = LineClicked(input.mouse, x, y, width, count);
      if (clicked >= 0) {
        index = clicked;
        key = kEnter;
      }
      if (input.mouse.action == MouseAction::WheelUp) key = kUp;
      if (input.mouse.action == MouseAction::WheelDown) key = kDown;
    }
    if (key == kEnter) {
      result = index + 1;
      done = true;
    } else if (key == kEsc) {
      done = true;
    } else if (key == kUp) {
      index = index == 0 ? count - 1 : index - 1;
    } else if (key == kDown) {
      index = index == count - 1 ? 0 : index + 1;
    }
  }
  HeapFree(image);
  return result;
}
