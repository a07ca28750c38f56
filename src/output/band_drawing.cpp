#include "output/band_drawing.h"

#include <algorithm>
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
  DrawRasterLine(BandCoordinate(x1), BandCoordinate(y1), BandCoordinate(x2), BandCoordinate(y2),
                 1);
}

// Strokes as band lines in colour 1; a missing icon as one ink pixel at the centre.
struct BandSink {
  double originX, originY;

  void Stroke(int x1, int y1, int x2, int y2) const {
    BandLine(MapToScreenX(originX, x1), MapToScreenY(originY, y1), MapToScreenX(originX, x2),
             MapToScreenY(originY, y2));
  }
  void Missing(int cx, int cy) const {
    const int x = MapToScreenX(originX, cx), y = MapToScreenY(originY, cy);
    BandLine(x, y, x, y);
  }
};

}  // namespace

void DrawGridIntoRaster(double originX, double originY) {
  const RasterBand& band = CurrentRasterBand();
  ForEachGridSegment(originX, originY, band.right, band.bottom, [&](const GridSegment& s) {
    BandLine(MapToScreenX(originX, s.x1), MapToScreenY(originY, s.y1), MapToScreenX(originX, s.x2),
             MapToScreenY(originY, s.y2));
  });
}

void DrawCellIconToBand(double originX, double originY, const MapCell& cell) {
  const RasterBand& band = CurrentRasterBand();
  const int column = KeyColumn(cell.key);
  if (!CellIconInView(CellCentreX(column), CellCentreY(column, KeyRow(cell.key)), originX,
                      originY, band.right, band.bottom))
    return;
  if (WalkCellIcon(cell, BandSink{originX, originY}) == CellIconResult::Corrupt)
    ReportDrawingError();
}

void DrawAllIconsToBand(double originX, double originY, const MapNode* root) {
  ForEachCellPreOrder(root,
                      [&](const MapCell& cell) { DrawCellIconToBand(originX, originY, cell); });
}
