#include "output/band_drawing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "map/cell_icons.h"
#include "map/hex_grid.h"
#include "output/raster_band.h"

namespace {

// Band coordinates are 16-bit; a point beyond them (only a map far larger than any the
// program accepts could give one) is held at the limit rather than wrapped around.
std::int16_t BandCoordinate(int value) {
  return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

void BandLine(int x1, int y1, int x2, int y2) {
  DrawRasterLine(BandCoordinate(x1), BandCoordinate(y1), BandCoordinate(x2), BandCoordinate(y2), 1);
}

// Strokes as band lines in colour 1, each cell's as soon as they are known (the band
// gains nothing from a batch); a missing icon as one ink pixel at the centre.
struct BandSink {
  using Line = PixelSegment;
  static constexpr std::size_t kBatch = 1;
  void Lines(const PixelSegment* lines, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
      BandLine(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
  }
  void Missing(int x, int y) { BandLine(x, y, x, y); }
};

}  // namespace

void DrawBandLine(int x1, int y1, int x2, int y2) { BandLine(x1, y1, x2, y2); }

void DrawGridIntoRaster(const MapView& view) {
  PixelMapping map(view);
  map.Tabulate(kGridMargin);
  ForEachGridSegment(view, [&](const GridSegment& s) {
    int p[4];
    map.Segment(s.x1, s.y1, s.x2, s.y2, p);
    BandLine(p[0], p[1], p[2], p[3]);
  });
}

bool DrawCellIconToBand(const MapView& view, IconLibrary icons, const MapCell& cell) {
  const int column = KeyColumn(cell.key);
  if (!CellIconInView(CellCentreX(column), CellCentreY(column, KeyRow(cell.key)), view))
    return false;
  BandSink sink;
  return WalkCellIconPixels(view, icons, cell, sink) == CellIconResult::Corrupt;
}

bool DrawAllIconsToBand(const MapView& view, IconLibrary icons, const MapNode* root) {
  BandSink sink;
  return WalkVisibleIcons(view, icons, root, sink);
}

bool DrawAllIconsToBand(const MapView& view, IconLibrary icons, const CellsByHeight& cells) {
  BandSink sink;
  return WalkVisibleIcons(view, icons, cells, sink);
}
