/*
 * Draws a job's progress bar in two steps: an empty framed box first, then a solid fill that grows
 * rightwards, with bar.filled carrying the reached position from one call to the next.
 */
#include "output_screens/job_progress.h"

#include <cstdint>

#include "platform/graphics.h"
#include "ui/screen_globals.h"

namespace {

constexpr int kBarLeft = 120;
constexpr int kBarHeight = 8;
// clang-format off
constexpr std::uint8_t kCheckerboard[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
// clang-format on

}  // namespace

void DrawEmptyProgressBar(const JobProgressBar& bar) {
  SetFillPattern(kCheckerboard, DrawColor);
  Bar(kBarLeft, bar.top, kBarLeft + kJobProgressWidth, bar.top + kBarHeight);
  Rectangle(kBarLeft, bar.top, kBarLeft + kJobProgressWidth, bar.top + kBarHeight);
}

void FillProgressBar(JobProgressBar& bar, int upTo) {
  SetFillStyle(SolidFill, DrawColor);
  // With filled at 40 and upTo 63, this paints x 160 to 183.
  Bar(bar.filled + kBarLeft, bar.top, upTo + kBarLeft, bar.top + kBarHeight);
  bar.filled = upTo;
}
