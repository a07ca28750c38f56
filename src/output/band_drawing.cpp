#include "output/band_drawing.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "map/cell_icons.h"
#include "map/hex_grid.h"
#include "output/raster_band.h"
#include "ui/message_lines.h"

namespace {

// Band coordinates are 16-bit; a point beyond them (only a map far larger than any the
// program accepts could give one) is held at the limit rather than wrapped around.
std::int16_t BandCoordinate(int value) {
  return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

void BandLine(int x1, int y1, int x2, int y2) {
  DrawRasterLine(BandCoordinate(x1), BandCoordinate(y1), BandCoordinate(x2), BandCoordinate(y2), 1);
}

// Strokes as band lines in colour 1; a missing icon as one ink pixel at the centre.
struct BandSink {
  const PixelMapping& map;
  PixelLine last;

  void Stroke(int x1, int y1, int x2, int y2) {
    int p[4];
    map.Segment(x1, y1, x2, y2, p);
    if (last.Repeats(p)) return;
    BandLine(p[0], p[1], p[2], p[3]);
  }
  void Missing(int cx, int cy) {
    const int x = map.X(cx), y = map.Y(cy);
    BandLine(x, y, x, y);
  }
};

}  // namespace

void DrawGridIntoRaster(double originX, double originY) {
  const RasterBand& band = CurrentRasterBand();
  PixelMapping map(originX, originY);
  map.Tabulate(band.right, band.bottom, kGridMargin);
  ForEachGridSegment(originX, originY, band.right, band.bottom, [&](const GridSegment& s) {
    int p[4];
    map.Segment(s.x1, s.y1, s.x2, s.y2, p);
    BandLine(p[0], p[1], p[2], p[3]);
  });
}

void DrawCellIconToBand(double originX, double originY, const MapCell& cell) {
  const RasterBand& band = CurrentRasterBand();
  const int column = KeyColumn(cell.key);
  if (!CellIconInView(CellCentreX(column), CellCentreY(column, KeyRow(cell.key)), originX, originY,
                      band.right, band.bottom))
    return;
  const PixelMapping map(originX, originY);
  if (WalkCellIcon(cell, BandSink{map, {}}) == CellIconResult::Corrupt) ReportDrawingError();
}

void DrawAllIconsToBand(double originX, double originY, const MapNode* root) {
  const RasterBand& band = CurrentRasterBand();
  PixelMapping map(originX, originY);
  map.Tabulate(band.right, band.bottom, IconMargin());
  const CullWindow strip(originX, originY, band.right, band.bottom);
  IconStrokeCache cache;
  LineBatch lines;
  ForEachCellPreOrder(root, [&](const MapCell& cell) {
    const int column = KeyColumn(cell.key);
    const int cx = CellCentreX(column), cy = CellCentreY(column, KeyRow(cell.key));
    if (!strip.Contains(cx, cy)) return;
    lines.count = 0;
    const CellIconResult result = AppendCellIconLines(cell, cache, map, lines);
    if (result == CellIconResult::Missing) BandSink{map, {}}.Missing(cx, cy);
    for (const LineSegment& l : lines) BandLine(l.x1, l.y1, l.x2, l.y2);
    if (result == CellIconResult::Corrupt) ReportDrawingError();
  });
}
