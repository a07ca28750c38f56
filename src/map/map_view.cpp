#include "map/map_view.h"

#include <cmath>

void PixelMapping::Tabulate(double margin) {
  // A table longer than this would cost more to fill than it saves (a tiny scale).
  constexpr double kMostEntries = 1 << 16;
  const double width = right / scale + 2 * margin;
  const double height = bottom / scale / aspect + 2 * margin;
  if (!(width < kMostEntries && height < kMostEntries)) return;  // also for a NaN
  if (!(std::abs(originX) < 1e8 && std::abs(originY) < 1e8)) return;
  xLow = Trunc(originX - margin) - 1;
  yLow = Trunc(originY - bottom / scale / aspect - margin) - 1;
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
