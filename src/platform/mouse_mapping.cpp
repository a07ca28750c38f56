/*
 * Turns an SDL mouse event into the program's own event and a repeat count. The pointer is scaled
 * from window units to surface pixels, tested against the centred 4:3 rectangle, then scaled to
 * picture pixels. A count of 0 can leave the event partly filled in, so a caller must test the
 * count before using it.
 */
#include "platform/mouse_mapping.h"

#include <cstdlib>

SDL_Rect PictureRect(int outputWidth, int outputHeight) {
  SDL_Rect r;
  // Cross-multiplied to compare the shape with 4:3 in whole numbers: 1920 x 1080 gives 5760 >
  // 4320, so the height rules and the picture is 1440 x 1080 at x 240.
  if (outputWidth * 3 > outputHeight * 4) {
    r.h = outputHeight;
    r.w = outputHeight * 4 / 3;
  } else {
    r.w = outputWidth;
    r.h = outputWidth * 3 / 4;
  }
  r.x = (outputWidth - r.w) / 2;
  r.y = (outputHeight - r.h) / 2;
  return r;
}

// A window pixel shows the picture pixel its left or top edge falls in, as the drawing's
// axis tables have it.
bool PointerToPicture(const PointerView& view, int x, int y, int& pictureX, int& pictureY) {
  if (view.windowWidth <= 0 || view.windowHeight <= 0 || view.pictureWidth <= 0) return false;
  const long long sx = static_cast<long long>(x) * view.surfaceWidth / view.windowWidth;
  const long long sy = static_cast<long long>(y) * view.surfaceHeight / view.windowHeight;
  const SDL_Rect dest = PictureRect(view.surfaceWidth, view.surfaceHeight);
  // An empty rectangle turns every point away here, so the divisions below never meet a zero width
  // or height.
  if (sx < dest.x || sy < dest.y || sx >= dest.x + dest.w || sy >= dest.y + dest.h) return false;
  pictureX = static_cast<int>((sx - dest.x) * view.pictureWidth / dest.w);
  pictureY = static_cast<int>((sy - dest.y) * view.pictureHeight / dest.h);
  return true;
}

namespace {

MouseButton ButtonOf(Uint8 button) {
  if (button == SDL_BUTTON_LEFT) return MouseButton::Left;
  if (button == SDL_BUTTON_RIGHT) return MouseButton::Right;
  return MouseButton::None;
}

int At(const PointerView& view, int x, int y, MouseEvent& mouse) {
  return PointerToPicture(view, x, y, mouse.x, mouse.y) ? 1 : 0;
}

}  // namespace

int TranslateMouseEvent(const SDL_Event& event, const PointerView& view, MouseEvent& mouse) {
  mouse.shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouse.button = ButtonOf(event.button.button);
      if (mouse.button == MouseButton::None) return 0;
      // Only a click count of exactly 2 makes a double click; a third quick click is a Press
      // again.
      mouse.action = event.type == SDL_MOUSEBUTTONUP ? MouseAction::Release
                     : mouse.button == MouseButton::Left && event.button.clicks == 2
                         ? MouseAction::DoubleClick
                         : MouseAction::Press;
      return At(view, event.button.x, event.button.y, mouse);
    case SDL_MOUSEMOTION:
      if ((event.motion.state & SDL_BUTTON_LMASK) == 0) return 0;
      mouse.action = MouseAction::Drag;
      mouse.button = MouseButton::Left;
      return At(view, event.motion.x, event.motion.y, mouse);
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.y;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) return 0;
      mouse.action = notches > 0 ? MouseAction::WheelUp : MouseAction::WheelDown;
      mouse.button = MouseButton::None;
      return At(view, event.wheel.mouseX, event.wheel.mouseY, mouse) * std::abs(notches);
    }
    default:
      return 0;
  }
}
