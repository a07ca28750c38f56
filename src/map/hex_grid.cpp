#include "map/hex_grid.h"

#include <algorithm>
#include <cmath>

int CellCentreX(int column) { return 15 * column - 5; }

// The mod keeps the sign of the dividend, so a column 0 from a hand-made file lies half a
// row lower than column 1, as the formula puts it.
int CellCentreY(int column, int row) { return 20 * row - 10 + 10 * ((column - 1) % 2); }

bool CellAtPoint(double x, double y, int width, int length, int& column, int& row) {
  bool found = false;
  double nearest = 0;
  // The point lies within a column of the one its x is nearest to, and within a row of the
  // row its y is nearest to in that column.
  const int near = static_cast<int>(std::floor((x + 5) / 15));
  for (int c = std::max(near - 1, 1); c <= std::min(near + 1, 2 * width); ++c) {
    const int raise = CellCentreY(c, 1) - 10;
    const int nearRow = static_cast<int>(std::floor((y - raise) / 20)) + 1;
    for (int r = std::max(nearRow - 1, 1); r <= std::min(nearRow + 1, length); ++r) {
      const double dx = std::abs(x - CellCentreX(c)), dy = std::abs(y - CellCentreY(c, r));
      // A flat-topped hexagon: corners at (+-10, 0) and (+-5, +-10) from its centre.
      if (dy > 10 || dx > 10 - dy / 2) continue;
      const double distance = dx * dx + dy * dy;
      if (found && distance >= nearest) continue;
      found = true;
      nearest = distance;
      column = c;
      row = r;
    }
  }
  return found;
}
