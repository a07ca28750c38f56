#pragma once
// A view of the map: what a drawing shows and how map units become its pixels. The screen's
// work area and every strip of an output make their own; nothing of the geometry or the
// walks reads the program's map or screen to find out.
//
// Map units: x grows to the right, y upwards. The view's origin (originX, originY) is the
// map point at the target's top-left pixel. Pixel x = Round((x - originX) x scale), pixel
// y = Round((originY - y) x aspect x scale), halves to even, evaluated in that order (a
// different order moves a line that lands on half a pixel).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/numbers.h"

struct MapView {
  double originX = 0, originY = 0;  // the map point at the target's top-left pixel
  double scale = 1;                 // pixels per map unit across
  double aspect = 1;                // one map unit of y is aspect x scale pixels
  int width = 10, length = 10;      // the map's size: 2 x width columns, length rows
  int right = 0, bottom = 0;        // the target's largest x and y in pixels
};

inline int MapToScreenX(const MapView& view, double x) {
  return Round((x - view.originX) * view.scale);
}
inline int MapToScreenY(const MapView& view, double y) {
  return Round((view.originY - y) * view.aspect * view.scale);
}

// MapToScreenX and MapToScreenY for the drawing loops, which map integer map points only:
// the same arithmetic, so the same pixels, and after Tabulate every x and y of the target
// looked up in a table computed once per drawing.
struct PixelMapping {
  double originX, originY, scale, aspect;
  int right, bottom;
  int xLow = 0, yLow = 0;
  std::vector<std::int16_t> xPixels, yPixels;  // 16-bit, so that both stay in the L1 cache

  explicit PixelMapping(const MapView& view)
      : originX(view.originX),
        originY(view.originY),
        scale(view.scale),
        aspect(view.aspect),
        right(view.right),
        bottom(view.bottom) {}
  int X(double x) const { return Round((x - originX) * scale); }
  int Y(double y) const { return Round((originY - y) * aspect * scale); }

  // Tables for the map points of the target widened by Margin map units on every side;
  // points outside are computed.
  void Tabulate(double margin);

  int TableX(int x) const {
    const auto i = static_cast<std::size_t>(static_cast<unsigned>(x - xLow));
    return i < xPixels.size() ? xPixels[i] : X(x);
  }
  int TableY(int y) const {
    const auto i = static_cast<std::size_t>(static_cast<unsigned>(y - yLow));
    return i < yPixels.size() ? yPixels[i] : Y(y);
  }
  void Segment(int x1, int y1, int x2, int y2, int pixels[4]) const {
    pixels[0] = TableX(x1), pixels[1] = TableY(y1), pixels[2] = TableX(x2), pixels[3] = TableY(y2);
  }
};

// A line in pixels of a view, end points included.
struct PixelSegment {
  int x1, y1, x2, y2;
};

// The pixel line drawn last. Drawing the same line again in the same colour and style sets
// the same pixels, so an icon's strokes that fall on the line before them at a small scale
// need not be drawn twice.
struct PixelLine {
  int p[4] = {0, 0, 0, 0};
  bool any = false;
  // True when P is the line before; otherwise P becomes the line before.
  bool Repeats(const int q[4]) {
    if (any && q[0] == p[0] && q[1] == p[1] && q[2] == p[2] && q[3] == p[3]) return true;
    p[0] = q[0], p[1] = q[1], p[2] = q[2], p[3] = q[3], any = true;
    return false;
  }
};
