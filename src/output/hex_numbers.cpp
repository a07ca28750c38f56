/*
 * Turns cell positions into small stroked labels and draws them into the current raster band. Each
 * cell near the band has its text made from the numbering, placed in map units, split into strokes
 * and scaled to band pixels with y turned downwards. Placement and stroking both measure the text
 * with HexNumberDesignWidth, which keeps a label centred at whatever unit was chosen.
 */
#include "output/hex_numbers.h"

#include <algorithm>
#include <cstdint>

#include "base/numbers.h"
#include "map/hex_grid.h"
#include "output/raster_band.h"

namespace {

constexpr double kLabelUnit = 0.4;      // map units per design unit: digits 2.4 units tall
constexpr double kMostLabelWidth = 10;  // the width of the hexagon's top edge
constexpr double kGapUnderEdge = 1;     // from the top edge to the top of the digits

// Clamps before narrowing: a coordinate far outside the band would otherwise wrap, 40000 becoming
// -25536.
std::int16_t BandCoordinate(int value) {
  return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

}  // namespace

std::string HexNumberLabel(int column, int row, int width, int length) {
  return HexNumberText(MakeHexNumbering(NumberingScheme{}, width, length), column, row);
}

// Characters without a glyph add nothing, just as the stroking skips them; an empty label gives 0,
// not -1.
int HexNumberDesignWidth(const std::string& label) {
  int width = 0;
  for (const char c : label)
    if (const SmallGlyph* glyph = SmallFontGlyph(static_cast<unsigned char>(c)))
      width += glyph->advance;
  return std::max(width - 1, 0);  // the last glyph's blank column is not part of the label
}

HexNumberPlace PlaceHexNumber(int column, int row, const std::string& label,
                              NumberPosition position) {
  HexNumberPlace place;
  place.centreX = CellCentreX(column);
  const int width = HexNumberDesignWidth(label);
  // Labels up to 25 design units wide keep 0.4; a wider one shrinks, so 40 gives 10 / 40 = 0.25
  // and digits 1.5 map units tall.
  place.unit = width > 0 ? std::min(kLabelUnit, kMostLabelWidth / width) : kLabelUnit;
  const double centreY = CellCentreY(column, row), height = 6 * place.unit;
  switch (position) {
    case NumberPosition::Top:
      place.top = centreY + 10 - kGapUnderEdge;
      break;
    case NumberPosition::Centre:
      place.top = centreY + height / 2;
      break;
    case NumberPosition::Bottom:
      // Top is the upper edge of the text here too, hence the added height: at unit 0.4 the digits
      // run from 9 to 6.6 below the centre.
      place.top = centreY - 10 + kGapUnderEdge + height;
      break;
  }
  return place;
}

void DrawHexNumbersIntoBand(const MapView& view, const NumberingScheme& scheme, bool onlyShown,
                            const MapNode* shown) {
  const int width = view.width, length = view.length;
  const double originY = view.originY, scale = view.scale, aspect = view.aspect;
  const HexNumbering numbering = MakeHexNumbering(scheme, width, length);
  // Only the rows of cells whose labels can reach the band: a label lies within its cell.
  const double bandTop = originY, bandBottom = originY - (view.bottom + 1) / scale / aspect;
  for (int column = 1; column <= 2 * width; ++column)
    for (int row = 1; row <= length; ++row) {
      const double top = CellCentreY(column, row) + 10;
      // A cell reaches 20 units down from its top edge, and one unit is kept spare at both ends.
      // For a band from y 210 down to 110, cells with their top under 109 or their bottom over 211
      // are skipped.
      if (top < bandBottom - 1 || top - 20 > bandTop + 1) continue;
      if (onlyShown && !CellOccupied(MakeCellKey(column, row), shown)) continue;
      const std::string label = HexNumberText(numbering, column, row);
      ForEachHexNumberStroke(label, PlaceHexNumber(column, row, label, scheme.position),
                             [&](double x1, double y1, double x2, double y2) {
                               DrawRasterLine(
                                   BandCoordinate(Round(x1 * scale)),
                                   BandCoordinate(Round((originY - y1) * aspect * scale)),
                                   BandCoordinate(Round(x2 * scale)),
                                   BandCoordinate(Round((originY - y2) * aspect * scale)), 1);
                             });
    }
}
