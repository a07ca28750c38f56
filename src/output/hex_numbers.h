#pragma once
// Hex numbers: each cell's label printed small inside its hexagon, as on printed boards, so
// that a player can name a cell. The numbering scheme (map/hex_numbering.h) says what the
// labels hold and where in the hexagon they go; by default the column and the row as the
// editing screen shows them (0312: column 3, row 12) just under the hexagon's top edge.

#include <string>

#include "map/cell_tree.h"
#include "map/hex_numbering.h"
#include "map/map_view.h"

// The label of cell (Column, Row) on a map Width x Length in the default scheme: CCRR.
std::string HexNumberLabel(int column, int row, int width, int length);

// Where a label goes, in map units: centred on CentreX, the top of its capitals at Top (y
// grows upwards), each design unit of the small font Unit map units, so that a digit is
// 6 x Unit tall. At the top it sits just under the hexagon's top edge, at the bottom just
// over its bottom edge, clear of the middle of the cell, where icons draw; in the centre
// it is centred on the cell's centre. It is at most 10 map units wide, the width of those
// edges.
struct HexNumberPlace {
  double centreX = 0, top = 0, unit = 0;
};
HexNumberPlace PlaceHexNumber(int column, int row, const std::string& label,
                              NumberPosition position = NumberPosition::Top);

// The width of a label in design units of the small font.
int HexNumberDesignWidth(const std::string& label);

// Calls Visit(x1, y1, x2, y2) for each stroke of the label in the small font, in map units.
template <typename Visit>
void ForEachHexNumberStroke(const std::string& label, const HexNumberPlace& place, Visit&& visit);

// The labels of every cell of the view's map drawn into the current raster band in ink; the
// view is the band's, with originX 0. Scheme must have no problem (NumberingProblem). With
// OnlyShown, only the cells of Shown get theirs (a player map's revealed cells).
void DrawHexNumbersIntoBand(const MapView& view, const NumberingScheme& scheme,
                            bool onlyShown = false, const MapNode* shown = nullptr);

#include "platform/small_font.h"

template <typename Visit>
void ForEachHexNumberStroke(const std::string& label, const HexNumberPlace& place, Visit&& visit) {
  double left = place.centreX - HexNumberDesignWidth(label) * place.unit / 2;
  for (const char c : label) {
    const SmallGlyph* glyph = SmallFontGlyph(static_cast<unsigned char>(c));
    if (glyph == nullptr) continue;
    ForEachGlyphSegment(*glyph, [&](int x1, int y1, int x2, int y2) {
      visit(left + x1 * place.unit, place.top - y1 * place.unit, left + x2 * place.unit,
            place.top - y2 * place.unit);
    });
    left += glyph->advance * place.unit;
  }
}
