#pragma once
// A plain, one-pixel-at-a-time line for a one-bit band, written from the same rules as the
// memory raster's DrawRasterLine: Cohen-Sutherland clipping with truncated intercepts, then
// the same Bresenham decision variable, with the byte address and mask computed afresh for
// every pixel. The tests compare DrawRasterLine against it; the benchmarks time it as the
// baseline. Header-only, so that both include the one copy.

#include <cmath>
#include <cstdint>
#include <utility>

struct ReferenceBand {
  std::uint8_t* pixels = nullptr;
  int left = 0, top = 0, right = -1, bottom = -1;
  int bytesPerRow = 0;
};

inline void ReferencePixel(const ReferenceBand& band, int x, int y, int colour) {
  std::uint8_t& byte = band.pixels[static_cast<long>(y) * band.bytesPerRow + x / 8];
  const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
  byte =
      colour != 0 ? static_cast<std::uint8_t>(byte | bit) : static_cast<std::uint8_t>(byte & ~bit);
}

inline int ReferenceOutcode(const ReferenceBand& band, long x, long y) {
  return (x < band.left ? 1 : 0) | (y < band.top ? 2 : 0) | (x > band.right ? 4 : 0) |
         (y > band.bottom ? 8 : 0);
}

// Clips the segment in place; false when nothing of it lies inside.
inline bool ReferenceClip(const ReferenceBand& band, long& x1, long& y1, long& x2, long& y2) {
  auto truncated = [](long long numerator, long denominator) {
    return static_cast<long>(
        std::trunc(static_cast<double>(numerator) / static_cast<double>(denominator)));
  };
  while (true) {
    int c1 = ReferenceOutcode(band, x1, y1);
    int c2 = ReferenceOutcode(band, x2, y2);
    if (c1 == 0 && c2 == 0) return true;
    if ((c1 & c2) != 0) return false;
    if (c1 == 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
      c1 = c2;
    }
    if (c1 & 1) {
      y1 += truncated(static_cast<long long>(band.left - x1) * (y2 - y1), x2 - x1);
      x1 = band.left;
    } else if (c1 & 2) {
      x1 += truncated(static_cast<long long>(band.top - y1) * (x2 - x1), y2 - y1);
      y1 = band.top;
    } else if (c1 & 4) {
      y1 += truncated(static_cast<long long>(band.right - x1) * (y2 - y1), x2 - x1);
      x1 = band.right;
    } else {
      x1 += truncated(static_cast<long long>(band.bottom - y1) * (x2 - x1), y2 - y1);
      y1 = band.bottom;
    }
  }
}

// Vertical and horizontal lines need no path of their own here: the general loop with one
// difference zero writes the same pixels.
inline void ReferenceLine(const ReferenceBand& band, int fromX, int fromY, int toX, int toY,
                          int colour) {
  long x1 = fromX, y1 = fromY, x2 = toX, y2 = toY;
  if (!ReferenceClip(band, x1, y1, x2, y2)) return;
  if (x2 < x1) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const long dx = x2 - x1;
  const long dy = y2 > y1 ? y2 - y1 : y1 - y2;
  const long yStep = y2 > y1 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const long major = xMajor ? dx : dy;
  const long minor = xMajor ? dy : dx;
  long d = 2 * minor - major;
  long x = x1, y = y1;
  for (long i = 0; i <= major; ++i) {
    ReferencePixel(band, static_cast<int>(x), static_cast<int>(y), colour);
    if (xMajor)
      x += 1;
    else
      y += yStep;
    if (d >= 0) {
      if (xMajor)
        y += yStep;
      else
        x += 1;
      d += 2 * minor - 2 * major;
    } else {
      d += 2 * minor;
    }
  }
}
