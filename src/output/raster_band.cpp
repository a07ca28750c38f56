#include "output/raster_band.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// One current band per thread: each worker of an export draws its own strips into its own
// block at the same time as the others.
thread_local RasterBand band;

// Coordinates inside the module are 32-bit and products 64-bit, so that no 16-bit
// coordinate a caller passes can overflow a difference or a product.
struct Window {
  std::int32_t left, top, right, bottom;
};

struct Point {
  std::int32_t x, y;
};

// From this many pixels per row on average, an x-major line is drawn run by run.
constexpr std::int32_t kRunLength = 4;

enum : unsigned { kLeftOf = 1, kAbove = 2, kRightOf = 4, kBelow = 8 };

unsigned Outcode(Point p, const Window& w) {
  unsigned code = 0;
  if (p.x < w.left) code |= kLeftOf;
  if (p.y < w.top) code |= kAbove;
  if (p.x > w.right) code |= kRightOf;
  if (p.y > w.bottom) code |= kBelow;
  return code;
}

// The distance along one axis to the point where the line reaches Along, truncated toward
// zero: T((along - a1) * (b2 - b1) / (a2 - a1)).
std::int32_t Intercept(std::int32_t along, std::int32_t a1, std::int32_t a2, std::int32_t b1,
                       std::int32_t b2) {
  const std::int64_t product = static_cast<std::int64_t>(along - a1) * (b2 - b1);
  return static_cast<std::int32_t>(std::trunc(static_cast<double>(product) / (a2 - a1)));
}

// Moves P onto the first boundary it lies beyond, in the order left, top, right, bottom.
void MoveOntoBoundary(Point& p, Point other, unsigned code, const Window& w) {
  if (code & kLeftOf) {
    p.y += Intercept(w.left, p.x, other.x, p.y, other.y);
    p.x = w.left;
  } else if (code & kAbove) {
    p.x += Intercept(w.top, p.y, other.y, p.x, other.x);
    p.y = w.top;
  } else if (code & kRightOf) {
    p.y += Intercept(w.right, p.x, other.x, p.y, other.y);
    p.x = w.right;
  } else {
    p.x += Intercept(w.bottom, p.y, other.y, p.x, other.x);
    p.y = w.bottom;
  }
}

// Cohen-Sutherland. Each pass moves an outside end point toward the other one and clears
// a bit of its code that cannot come back, so the loop ends after a few passes.
bool ClipLine(Point& p1, Point& p2, const Window& w) {
  unsigned code1 = Outcode(p1, w);
  unsigned code2 = Outcode(p2, w);
  while (true) {
    if ((code1 | code2) == 0) return true;
    if ((code1 & code2) != 0) return false;
    if (code1 == 0) {
      std::swap(p1, p2);
      std::swap(code1, code2);
    }
    MoveOntoBoundary(p1, p2, code1, w);
    code1 = Outcode(p1, w);
  }
}

// The window as it may be written: a window reaching left of column 0, above row 0 or past
// the row's last bit would address bytes outside the block.
Window WritableWindow() {
  Window w{band.left, band.top, band.right, band.bottom};
  if (w.left < 0) w.left = 0;
  if (w.top < 0) w.top = 0;
  const std::int32_t lastColumn = 8 * static_cast<std::int32_t>(band.bytesPerRow) - 1;
  if (w.right > lastColumn) w.right = lastColumn;
  return w;
}

std::uint8_t* ByteAt(std::int32_t x, std::int32_t y) {
  return band.pixels + static_cast<std::ptrdiff_t>(y) * band.bytesPerRow + (x >> 3);
}

void Update(std::uint8_t* byte, std::uint8_t mask, std::uint8_t fill) {
  *byte = static_cast<std::uint8_t>((*byte & ~mask) | (fill & mask));
}

void DrawVertical(std::int32_t x, std::int32_t yFrom, std::int32_t yTo, std::uint8_t fill) {
  if (yTo < yFrom) std::swap(yFrom, yTo);
  std::uint8_t* byte = ByteAt(x, yFrom);
  const auto mask = static_cast<std::uint8_t>(0x80u >> (x & 7));
  for (std::int32_t n = yTo - yFrom; n >= 0; --n, byte += band.bytesPerRow)
    Update(byte, mask, fill);
}

// Pixels X1..X2 of one row, a byte at a time: masks for the two end bytes, whole fill
// bytes between them.
void FillRow(std::uint8_t* row, std::int32_t x1, std::int32_t x2, std::uint8_t fill) {
  std::uint8_t* first = row + (x1 >> 3);
  std::uint8_t* last = row + (x2 >> 3);
  const auto firstMask = static_cast<std::uint8_t>(0xFFu >> (x1 & 7));
  const auto lastMask = static_cast<std::uint8_t>(0xFFu << (7 - (x2 & 7)));
  if (first == last) {
    Update(first, firstMask & lastMask, fill);
    return;
  }
  Update(first, firstMask, fill);
  std::memset(first + 1, fill, static_cast<std::size_t>(last - first - 1));
  Update(last, lastMask, fill);
}

// Bresenham along x for lines near 45 degrees, whose runs on one row are short: the pixels
// that fall in one byte are gathered in Bits and the byte is written once, when the line
// leaves it.
void DrawXMajorByPixel(Point p, std::int32_t dx, std::int32_t dy, std::ptrdiff_t rowStep,
                       std::uint8_t fill) {
  std::uint8_t* byte = ByteAt(p.x, p.y);
  auto mask = static_cast<std::uint8_t>(0x80u >> (p.x & 7));
  std::uint8_t bits = 0;
  const std::int32_t incSame = 2 * dy;
  const std::int32_t incStep = 2 * dy - 2 * dx;
  std::int32_t d = 2 * dy - dx;
  for (std::int32_t n = dx;; --n) {
    bits |= mask;
    if (n == 0) break;
    mask = static_cast<std::uint8_t>(mask >> 1);
    if (d >= 0) {
      d += incStep;
      Update(byte, bits, fill);
      bits = 0;
      byte += rowStep;
      if (mask == 0) {
        mask = 0x80;
        ++byte;
      }
    } else {
      d += incSame;
      if (mask == 0) {
        mask = 0x80;
        Update(byte, bits, fill);
        bits = 0;
        ++byte;
      }
    }
  }
  Update(byte, bits, fill);
}

// Bresenham along x for shallow lines. The pixels between two row steps form a run whose
// length follows from the decision variable directly: while d < 0 the line stays on its row,
// so a run holds 1 + ceil(-d / incSame) pixels. Each run is filled as a span, whole bytes at
// once; the pixels are exactly those of the pixel-by-pixel loop.
void DrawXMajorByRun(Point p, std::int32_t dx, std::int32_t dy, std::ptrdiff_t rowStep,
                     std::uint8_t fill) {
  std::uint8_t* row = ByteAt(0, p.y);
  const std::int32_t incSame = 2 * dy;
  const std::int32_t incStep = 2 * dy - 2 * dx;
  std::int32_t d = 2 * dy - dx;
  std::int32_t x = p.x;
  std::int32_t remaining = dx + 1;
  while (true) {
    std::int32_t run = 1;
    if (d < 0) {
      const std::int32_t stay = (-d + incSame - 1) / incSame;
      run += stay;
      d += stay * incSame;
    }
    if (run >= remaining) {
      FillRow(row, x, x + remaining - 1, fill);
      return;
    }
    FillRow(row, x, x + run - 1, fill);
    x += run;
    remaining -= run;
    d += incStep;
    row += rowStep;
  }
}

// Bresenham along y: every pixel is on a row of its own; the mask rotates when x steps.
void DrawYMajor(Point p, std::int32_t dx, std::int32_t dy, std::ptrdiff_t rowStep,
                std::uint8_t fill) {
  std::uint8_t* byte = ByteAt(p.x, p.y);
  auto mask = static_cast<std::uint8_t>(0x80u >> (p.x & 7));
  const std::int32_t incSame = 2 * dx;
  const std::int32_t incStep = 2 * dx - 2 * dy;
  std::int32_t d = 2 * dx - dy;
  for (std::int32_t n = dy;; --n) {
    Update(byte, mask, fill);
    if (n == 0) break;
    byte += rowStep;
    if (d >= 0) {
      mask = static_cast<std::uint8_t>(mask >> 1);
      if (mask == 0) {
        mask = 0x80;
        ++byte;
      }
      d += incStep;
    } else {
      d += incSame;
    }
  }
}

}  // namespace

void SetRasterBand(std::uint8_t* pixels, std::int16_t left, std::int16_t top, std::int16_t right,
                   std::int16_t bottom, std::uint16_t bytesPerRow) {
  band = RasterBand{pixels, left, top, right, bottom, bytesPerRow};
}

const RasterBand& CurrentRasterBand() { return band; }

void DrawRasterLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::uint8_t colour) {
  if (band.pixels == nullptr) return;
  const Window window = WritableWindow();
  if (window.right < window.left || window.bottom < window.top) return;
  Point p1{x1, y1}, p2{x2, y2};
  if (!ClipLine(p1, p2, window)) return;
  const std::uint8_t fill = colour != 0 ? 0xFF : 0x00;
  if (p1.x == p2.x) {
    DrawVertical(p1.x, p1.y, p2.y, fill);
    return;
  }
  if (p2.x < p1.x) std::swap(p1, p2);
  if (p1.y == p2.y) {
    FillRow(ByteAt(0, p1.y), p1.x, p2.x, fill);
    return;
  }
  const std::int32_t dx = p2.x - p1.x;
  const std::int32_t dy = p2.y > p1.y ? p2.y - p1.y : p1.y - p2.y;
  const std::ptrdiff_t rowStep = p2.y > p1.y ? band.bytesPerRow : -std::ptrdiff_t{band.bytesPerRow};
  if (dx >= kRunLength * dy) {
    DrawXMajorByRun(p1, dx, dy, rowStep, fill);
  } else if (dx >= dy) {
    DrawXMajorByPixel(p1, dx, dy, rowStep, fill);
  } else {
    DrawYMajor(p1, dx, dy, rowStep, fill);
  }
}
