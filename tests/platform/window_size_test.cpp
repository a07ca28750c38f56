// The size the window opens at on the desktops of today and of yesterday.

#include <gtest/gtest.h>

#if PLOTWYN_HAVE_WINDOW

#include "platform/window_backend.h"

namespace {

struct Desktop {
  int width, height, usableWidth, usableHeight;
  int scale;
};

// clang-format off
const Desktop kDesktops[] = {
  {1920, 1080, 1920, 1040, 2},  // a panel at the bottom: still 1280 x 960
  {1920, 1080, 1920, 1080, 2},
  {1920, 1200, 1920, 1170, 2},
  {2560, 1440, 2560, 1400, 2},  // 1920 x 1440 would fill the whole height
  {3840, 2160, 3840, 2110, 4},
  {1366,  768, 1366,  738, 1},
  {1280, 1024, 1280, 1000, 1},  // 960 rows would leave no room to spare
  { 800,  600,  800,  600, 1},
  { 640,  480,  640,  480, 1},
  { 320,  200,  320,  200, 1},  // smaller than the picture: never below one
  {3840, 2160, 1920, 1080, 2},  // the usable area limits too
};
// clang-format on

TEST(WindowSize, LargestWholeMultipleThatFits) {
  for (const Desktop& d : kDesktops)
    EXPECT_EQ(OpeningWindowScale(d.width, d.height, d.usableWidth, d.usableHeight), d.scale)
        << d.width << " x " << d.height << " (usable " << d.usableWidth << " x " << d.usableHeight
        << ")";
}

}  // namespace

#endif
