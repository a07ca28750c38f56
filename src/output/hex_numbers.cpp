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

std::string Digits(int value, int places) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < places)
    text.insert(0, static_cast<std::size_t>(places) - text.size(), '0');
  return text;
}

int PlacesFor(int largest) { return largest >= 100 ? 3 : 2; }

std::int16_t BandCoordinate(int value) {
  return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

}  // namespace

std::string HexNumberLabel(int column, int row, int width, int length) {
  return Digits(column, PlacesFor(2 * width)) + Digits(row, PlacesFor(length));
}

int HexNumberDesignWidth(const std::string& label) {
  int width = 0;
  for (const char c : label)
    if (const SmallGlyph* glyph = SmallFontGlyph(static_cast<unsigned char>(c)))
      width += glyph->advance;
  return std::max(width - 1, 0);  // the last glyph's blank column is not part of the label
}

HexNumberPlace PlaceHexNumber(int column, int row, const std::string& label) {
  HexNumberPlace place;
  place.centreX = CellCentreX(column);
  place.top = CellCentreY(column, row) + 10 - kGapUnderEdge;
  const int width = HexNumberDesignWidth(label);
  place.unit = width > 0 ? std::min(kLabelUnit, kMostLabelWidth / width) : kLabelUnit;
  return place;
}

void DrawHexNumbersIntoBand(const MapView& view) {
  const int width = view.width, length = view.length;
  const double originY = view.originY, scale = view.scale, aspect = view.aspect;
  // Only the rows of cells whose labels can reach the band: a label lies within the top
  // half of its cell.
  const double bandTop = originY, bandBottom = originY - (view.bottom + 1) / scale / aspect;
  for (int column = 1; column <= 2 * width; ++column)
    for (int row = 1; row <= length; ++row) {
      const double top = CellCentreY(column, row) + 10;
      if (top < bandBottom - 1 || top - 10 > bandTop + 1) continue;
      const std::string label = HexNumberLabel(column, row, width, length);
      ForEachHexNumberStroke(label, PlaceHexNumber(column, row, label),
                             [&](double x1, double y1, double x2, double y2) {
                               DrawRasterLine(
                                   BandCoordinate(Round(x1 * scale)),
                                   BandCoordinate(Round((originY - y1) * aspect * scale)),
                                   BandCoordinate(Round(x2 * scale)),
                                   BandCoordinate(Round((originY - y2) * aspect * scale)), 1);
                             });
    }
}
