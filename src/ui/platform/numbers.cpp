/*
 * Rounds, truncates and formats doubles; both conversions share one clamp, so 1e12 gives the
 * largest int instead of overflowing.
 */
#include "ui/platform/numbers.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace {

int ClampToInt(double value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

int Round(double value) {
  // The default floating-point rounding mode rounds halves to even.
  return ClampToInt(std::nearbyint(value));
}

int Trunc(double value) { return ClampToInt(std::trunc(value)); }

std::string FormatReal(double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (width < 0) width = 0;
  // The longest number, sign, 309 digits, point and 100 decimals, takes 411 characters.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width > 255 ? 255 : width,
                decimals > 100 ? 100 : decimals, value);
  return buffer;
}
