/*
 * Converts doubles to ints and text, and typed text to doubles. Both int conversions end in one
 * clamp, so they saturate instead of overflowing. The reader checks the whole text by hand before
 * strtod converts it.
 */
#include "base/numbers.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// Casting NaN or an out-of-range double to int is undefined, hence the tests before the cast.
int ClampToInt(double value) {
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
  char buffer[512];
  // The largest double has 309 digits before the point; with sign, point and 100 decimals that
  // makes 411 characters, which fit the buffer.
  std::snprintf(buffer, sizeof buffer, "%*.*f", width > 255 ? 255 : width,
                decimals > 100 ? 100 : decimals, value);
  return buffer;
}

bool ReadNumber(std::string_view text, bool wholeOnly, double& value) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return false;
  const std::size_t start = i;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    return i - from;
  };
  if (text[i] == '+' || text[i] == '-') ++i;
  std::size_t mantissa = digits();
  if (!wholeOnly && i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  // Digits on either side of the point count together: ".5" and "5." pass, "-" and "." fail.
  if (mantissa == 0) return false;
  if (!wholeOnly && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return false;
  }
  // Trailing blanks are refused too.
  if (i != text.size()) return false;
  const double read = std::strtod(std::string(text.substr(start)).c_str(), nullptr);
  // "1e999" is well formed but overflows to infinity.
  if (!std::isfinite(read)) return false;
  value = read;
  return true;
}
