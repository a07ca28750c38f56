#include "map/hex_coords.h"

#include <cstdlib>

namespace {
// Rounds toward minus infinity, for columns left of the map.
int FloorHalf(int n) { return n >= 0 ? n / 2 : -((1 - n) / 2); }
}  // namespace

// Column c (from 0) lies 15 units right of column c - 1, and its centre is raised by half a
// row when c is odd: its height in half rows is 2 (row - 1) + c mod 2. Axial r is that
// height less q, halved, so that a step to the next column up-right keeps r.
Axial ToAxial(OffsetCell cell) {
  const int q = cell.column - 1;
  return {q, cell.row - 1 - FloorHalf(q)};
}

OffsetCell ToOffset(Axial a) { return {a.q + 1, a.r + FloorHalf(a.q) + 1}; }

int HexDistance(Axial a, Axial b) {
  const Axial d = a - b;
  return (std::abs(d.q) + std::abs(d.r) + std::abs(d.q + d.r)) / 2;
}

// In cube coordinates (x, y, z) = (q, -q - r, r) a sixth of a turn is (-z, -x, -y).
Axial TurnAxial(Axial a, int turns) {
  turns %= 6;
  if (turns < 0) turns += 6;
  for (int i = 0; i < turns; ++i) a = {-a.r, a.q + a.r};
  return a;
}

// The height 2 r + q stays; q changes sign.
Axial MirrorAxial(Axial a) { return {-a.q, a.r + a.q}; }
