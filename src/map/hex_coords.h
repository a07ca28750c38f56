#pragma once
// Axial coordinates of the staggered grid, for everything that moves or compares shapes:
// fill's neighbours, the brush, and pasting, turning and mirroring a block. Column and row
// are not a plane one can add in (every even column sits half a row higher), so a shape
// moved by adding to them comes out sheared on half the columns; in axial coordinates a
// move is an addition and a turn a linear map, whatever the parity.
//
// Axial q is the column counted from 0; axial r counts up the diagonal that runs
// down-right, so that the six neighbours are the six unit steps below. Cube coordinates
// are (q, r, -q - r).

#include <array>

struct Axial {
  int q = 0, r = 0;
  friend bool operator==(const Axial&, const Axial&) = default;
};

inline Axial operator+(Axial a, Axial b) { return {a.q + b.q, a.r + b.r}; }
inline Axial operator-(Axial a, Axial b) { return {a.q - b.q, a.r - b.r}; }

// Column and row from 1, as the map counts them; any integers, on the map or off it.
struct OffsetCell {
  int column = 1, row = 1;
  friend bool operator==(const OffsetCell&, const OffsetCell&) = default;
};

Axial ToAxial(OffsetCell cell);
OffsetCell ToOffset(Axial a);

// The six unit steps: up-right, down-right, up, down, down-left, up-left (the neighbours
// that PgUp, PgDn, Up, Down, End and Home reach).
inline constexpr std::array<Axial, 6> kAxialSteps = {
    {{1, 0}, {1, -1}, {0, 1}, {0, -1}, {-1, 0}, {-1, 1}}};

// The number of steps between two cells.
int HexDistance(Axial a, Axial b);

// A sixth of a turn about the origin: Turns 1 counter-clockwise as the screen shows the
// map (up-right goes to up), -1 clockwise; any count.
Axial TurnAxial(Axial a, int turns);
// The mirror image in the vertical line through the origin: left and right swap, every
// cell keeps its height.
Axial MirrorAxial(Axial a);

inline bool OnMap(OffsetCell c, int width, int length) {
  return c.column >= 1 && c.column <= 2 * width && c.row >= 1 && c.row <= length;
}
