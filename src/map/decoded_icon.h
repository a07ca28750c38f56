#pragma once
// An icon's strokes decoded once, for the whole-map walks (map/cell_icons.h) and the stamps
// made of them (map/icon_stamps.h).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "icons/icon_library.h"

// An icon's strokes decoded once, as pen offsets from the cell centre in command order, for
// the whole-map walks, which meet the same few icons on thousands of cells. Corrupt: the
// strokes end where a command word that is no command was met.
struct IconStroke {
  std::int16_t x1, y1, x2, y2;
};
struct DecodedIcon {
  std::vector<IconStroke> strokes;
  bool corrupt = false;
  int lowX = 0, highX = 0, lowY = 0, highY = 0;  // the range of the offsets, 0 included
  std::size_t index = 0;                         // its place among the icons decoded in one walk
};
void DecodeIconStrokes(const IconDef& icon, DecodedIcon& decoded);
