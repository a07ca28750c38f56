#include "map/hex_grid.h"

#include <cmath>

#include "platform/graphics.h"
#include "ui/screen_frame.h"

int CellCentreX(int column) { return 15 * column - 5; }

// The mod keeps the sign of the dividend, so a column 0 from a hand-made file lies half a
// row lower than column 1, as the formula puts it.
int CellCentreY(int column, int row) { return 20 * row - 10 + 10 * ((column - 1) % 2); }

void PixelMapping::Tabulate(double areaWidth, double areaHeight, double margin) {
  // A table longer than this would cost more to fill than it saves (a tiny scale).
  constexpr double kMostEntries = 1 << 16;
  const double width = areaWidth / scale + 2 * margin;
  const double height = areaHeight / scale / aspect + 2 * margin;
  if (!(width < kMostEntries && height < kMostEntries)) return;  // also for a NaN
  if (!(std::abs(originX) < 1e8 && std::abs(originY) < 1e8)) return;
  xLow = Trunc(originX - margin) - 1;
  yLow = Trunc(originY - areaHeight / scale / aspect - margin) - 1;
  // Only pixels that fit 16 bits are tabulated (any drawing area of the program does).
  const auto fill = [](std::vector<std::int16_t>& table, std::size_t size, auto&& pixel) {
    table.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
      const int p = pixel(static_cast<int>(i));
      if (p < -32768 || p > 32767) {
        table.clear();
        return;
      }
      table[i] = static_cast<std::int16_t>(p);
    }
  };
  fill(xPixels, static_cast<std::size_t>(width) + 3, [&](int i) { return X(xLow + i); });
  fill(yPixels, static_cast<std::size_t>(height) + 3, [&](int i) { return Y(yLow + i); });
}

void CentreViewOn(int column, int row, double& originX, double& originY) {
  originX = CellCentreX(column) - WorkCenterX / Map.scale;
  originY = CellCentreY(column, row) + WorkCenterY / Map.scale / AspectRatio;
}

void DrawCellOutline(double originX, double originY, int column, int row) {
  const int cx = CellCentreX(column), cy = CellCentreY(column, row);
  const auto pixelX = [&](int n) { return MapToScreenX(originX, cx + kCellCorners[n % 6][0]); };
  const auto pixelY = [&](int n) { return MapToScreenY(originY, cy + kCellCorners[n % 6][1]); };
  MoveTo(pixelX(0), pixelY(0));
  for (int n = 1; n <= 6; ++n) LineTo(pixelX(n), pixelY(n));
}

void DrawGrid(double originX, double originY) {
  WorkAreaView();
  ClearViewPort();
  SetColor(DrawColor);
  PixelMapping map(originX, originY);
  map.Tabulate(WorkWidth, WorkHeight, kGridMargin);
  std::vector<LineSegment> lines;
  lines.reserve(4096);
  ForEachGridSegment(originX, originY, WorkWidth, WorkHeight, [&](const GridSegment& s) {
    int p[4];
    map.Segment(s.x1, s.y1, s.x2, s.y2, p);
    lines.push_back({p[0], p[1], p[2], p[3]});
  });
  Lines(lines.data(), lines.size());
}
