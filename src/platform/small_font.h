#pragma once
// The small stroked font: our own glyphs, each a set of polylines on a design grid at the
// design size (text size 4), drawn with the one-pixel line.
//
// Design grid: x grows to the right from the glyph's origin; y grows downwards from the top
// of the capitals. Capitals and digits stand on rows 0..6, the base line is row 6, the
// x-height of lower case is rows 2..6 and descenders reach rows 7..8. The text's top line
// lies kSmallFontCapTop rows above the capitals.

#include <cstdint>

inline constexpr int kSmallFontCapTop = 2;    // top line to the top of the capitals
inline constexpr int kSmallFontBaseLine = 8;  // top line to the base line
inline constexpr int kSmallFontBottom = 10;   // top line to the lowest descender row
inline constexpr int kSmallFontHeight = 9;    // capitals plus descenders

// Strokes are written as points "xy" (one decimal digit each) joined by '-' into a
// polyline; polylines are separated by a blank. A polyline of one point is a dot.
struct SmallGlyph {
  std::uint8_t advance;  // design pixels from this glyph's origin to the next one's
  const char* strokes;
};

// The glyph of a character, or null when the font has none (outside 32..126).
const SmallGlyph* SmallFontGlyph(unsigned char c);

// Calls Visit(x1, y1, x2, y2) for each segment of the glyph's polylines, in design-grid units
// (capitals on rows 0..6), in the order they are written; a polyline of one point is a
// segment from the point to itself.
template <typename Visit>
void ForEachGlyphSegment(const SmallGlyph& glyph, Visit&& visit) {
  const char* s = glyph.strokes;
  int px = 0, py = 0;
  bool inPolyline = false;
  while (s[0] != '\0' && s[1] != '\0') {
    const int x = s[0] - '0', y = s[1] - '0';
    const bool joined = s[2] == '-';
    if (inPolyline)
      visit(px, py, x, y);
    else if (!joined)
      visit(x, y, x, y);
    px = x;
    py = y;
    inPolyline = joined;
    s += s[2] == '\0' ? 2 : 3;
  }
}
