// The window's pointer mapped to pixels of the graphics screen through the letterboxed,
// scaled picture, and SDL's mouse events to the program's, without a display.

#include <gtest/gtest.h>

#if PLOTWYN_HAVE_WINDOW

#include "platform/mouse_mapping.h"

namespace {

// Checks the way from an SDL event to a program mouse event in two stages: first the arithmetic
// that turns a window position into a picture pixel, then the translation that uses it. The
// position cases run from a table of window, surface and mode sizes, with points on both sides of
// the picture's edges. The event tests build SDL events by hand and share a view at double size,
// so expected positions are half of those put in. The translation fills one mouse event and
// returns how many times it counts, with 0 for input that gives nothing.
struct PointerCase {
  const char* what;
  // Six sizes in pairs: the window in its own units, the drawing surface in pixels, and the
  // graphics mode. The first two pairs differ on a high-density display, where 640 x 480 units
  // cover 1280 x 960 pixels.
  PointerView view;
  int x, y;
  bool inside;
  int pictureX, pictureY;
};

// clang-format off
const PointerCase kPointerCases[] = {
  {"1:1 top-left",          {640, 480, 640, 480, 640, 480}, 0, 0,       true, 0, 0},
  {"1:1 bottom-right",      {640, 480, 640, 480, 640, 480}, 639, 479,   true, 639, 479},
  {"doubled",               {1280, 960, 1280, 960, 640, 480}, 1279, 1,  true, 639, 0},
  {"doubled, odd pixel",    {1280, 960, 1280, 960, 640, 480}, 3, 5,     true, 1, 2},
  // A wide window: bars left and right, the picture 1066 wide from x 267.
  {"bar on the left",       {1600, 800, 1600, 800, 640, 480}, 266, 400, false, 0, 0},
  {"first pixel after it",  {1600, 800, 1600, 800, 640, 480}, 267, 0,   true, 0, 0},
  {"last pixel before",     {1600, 800, 1600, 800, 640, 480}, 1332, 799, true, 639, 479},
  {"bar on the right",      {1600, 800, 1600, 800, 640, 480}, 1333, 400, false, 0, 0},
  // A tall window: bars above and below.
  {"bar above",             {640, 680, 640, 680, 640, 480}, 10, 99,     false, 0, 0},
  {"below the bar",         {640, 680, 640, 680, 640, 480}, 10, 100,    true, 10, 0},
  // A high-density display: the surface has twice the pixels of the window's units.
  {"high density",          {640, 480, 1280, 960, 640, 480}, 320, 240,  true, 320, 240},
  // A mode that is not 640 x 480 fills the same 4:3 picture.
  {"CGA",                   {640, 480, 640, 480, 640, 200}, 639, 479,   true, 639, 199},
  {"Hercules",              {1440, 1080, 1440, 1080, 720, 348}, 720, 540, true, 360, 174},
};
// clang-format on

TEST(MouseMapping, ThePointerFindsThePicturePixelItShows) {
  // In the 1600 x 800 window a 4:3 picture is 1066 wide, which leaves a bar of (1600 - 1066) / 2 =
  // 267. Pointer x 1332 is then 1065 into the picture, and 1065 * 640 / 1066 rounds down to 639,
  // the last column.
  for (const PointerCase& c : kPointerCases) {
    // No picture pixel is -1, so a result that was never written fails the comparisons below.
    int x = -1, y = -1;
    EXPECT_EQ(PointerToPicture(c.view, c.x, c.y, x, y), c.inside) << c.what;
    // Outside the picture just the return value counts; the zeros in the table are fillers and are
    // not compared.
    if (!c.inside) continue;
    EXPECT_EQ(x, c.pictureX) << c.what;
    EXPECT_EQ(y, c.pictureY) << c.what;
  }
}

// Two window units to a picture pixel in both directions, with no bars: 20, 40 becomes 10, 20.
const PointerView kDoubled{1280, 960, 1280, 960, 640, 480};

// SDL_Event is a union whose type member overlays the start of each event struct, so the type is
// set once and the button fields are filled beside it.
SDL_Event Button(Uint32 type, Uint8 button, Uint8 clicks, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.clicks = clicks;
  event.button.x = x;
  event.button.y = y;
  return event;
}

TEST(MouseMapping, ButtonsGivePressReleaseAndDoubleClick) {
  MouseEvent mouse;
  ASSERT_EQ(
      TranslateMouseEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 20, 40), kDoubled, mouse),
      1);
  EXPECT_EQ(mouse, (MouseEvent{MouseAction::Press, MouseButton::Left, 10, 20}));
  // The same press with a click count of 2 becomes a DoubleClick in place of a Press, not in
  // addition to it: the count returned is still 1.
  ASSERT_EQ(
      TranslateMouseEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 20, 40), kDoubled, mouse),
      1);
  EXPECT_EQ(mouse.action, MouseAction::DoubleClick);
  ASSERT_EQ(
      TranslateMouseEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 20, 40), kDoubled, mouse),
      1);
  EXPECT_EQ(mouse, (MouseEvent{MouseAction::Release, MouseButton::Right, 10, 20}));
  EXPECT_EQ(TranslateMouseEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 20, 40), kDoubled,
                                mouse),
            0);
  // The bar on the left is 267 wide here, so x 5 is outside the picture and the press is dropped.
  const PointerView wide{1600, 800, 1600, 800, 640, 480};
  EXPECT_EQ(TranslateMouseEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 5, 5), wide, mouse),
            0)
      << "a click on the bar beside the picture";
}

TEST(MouseMapping, MotionCountsOnlyWithTheLeftButtonDown) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = 100;
  event.motion.y = 50;
  MouseEvent mouse;
  EXPECT_EQ(TranslateMouseEvent(event, kDoubled, mouse), 0);
  // The state is a mask of the buttons held during the motion. The right button alone gives no
  // drag, just like no button at all.
  event.motion.state = SDL_BUTTON_RMASK;
  EXPECT_EQ(TranslateMouseEvent(event, kDoubled, mouse), 0);
  event.motion.state = SDL_BUTTON_LMASK;
  ASSERT_EQ(TranslateMouseEvent(event, kDoubled, mouse), 1);
  EXPECT_EQ(mouse, (MouseEvent{MouseAction::Drag, MouseButton::Left, 50, 25}));
}

TEST(MouseMapping, EachNotchOfTheWheelIsAnEventAtThePointer) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  // Two notches in one SDL event return 2 with a single filled MouseEvent, which stands for both.
  // The position comes from mouseX and mouseY, as x and y hold the wheel's movement: 640, 480
  // halves to 320, 240.
  event.wheel.y = 2;
  event.wheel.mouseX = 640;
  event.wheel.mouseY = 480;
  MouseEvent mouse;
  ASSERT_EQ(TranslateMouseEvent(event, kDoubled, mouse), 2);
  EXPECT_EQ(mouse, (MouseEvent{MouseAction::WheelUp, MouseButton::None, 320, 240}));
  event.wheel.y = -1;
  ASSERT_EQ(TranslateMouseEvent(event, kDoubled, mouse), 1);
  EXPECT_EQ(mouse.action, MouseAction::WheelDown);
  // The y of -1 is still set from the step before, so the direction alone turns WheelDown into
  // WheelUp.
  event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  ASSERT_EQ(TranslateMouseEvent(event, kDoubled, mouse), 1);
  EXPECT_EQ(mouse.action, MouseAction::WheelUp) << "a flipped wheel turns the other way";
  event.wheel.y = 0;
  event.wheel.x = 3;
  EXPECT_EQ(TranslateMouseEvent(event, kDoubled, mouse), 0) << "sideways turns nothing";
}

}  // namespace

#endif
