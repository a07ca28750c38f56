#include "map/hex_grid.h"

#include "ui/platform/graphics.h"
#include "ui/screen_frame.h"

int CellCentreX(int column) { return 15 * column - 5; }

// The mod keeps the sign of the dividend, so a column 0 from a hand-made file lies half a
// row lower than column 1, as the formula puts it.
int CellCentreY(int column, int row) { return 20 * row - 10 + 10 * ((column - 1) % 2); }

int MapToScreenX(double originX, double x) { return Round((x - originX) * Map.scale); }

int MapToScreenY(double originY, double y) {
  return Round((originY - y) * AspectRatio * Map.scale);
}

void CentreViewOn(int column, int row, double& originX, double& originY) {
  originX = CellCentreX(column) - WorkCenterX / Map.scale;
  originY = CellCentreY(column, row) + WorkCenterY / Map.scale / AspectRatio;
}

void DrawCellOutline(double originX, double originY, int column, int row) {
  const int cx = CellCentreX(column), cy = CellCentreY(column, row);
  const auto pixelX = [&](int n) { return MapToScreenX(originX, cx + kCellCorners[n % 6][0]); };
  const auto pixelY = [&](int n) { return MapToScreenY(originY, cy + kCellCorners[n % 6][1]); };
  MoveTo(pixelX(0), pixelY(0));
  for (int n = 1; n <= 6; ++n) LineTo(pixelX(n), pixelY(n));
}

void DrawGrid(double originX, double originY) {
  WorkAreaView();
  ClearViewPort();
  SetColor(DrawColor);
  ForEachGridSegment(originX, originY, WorkWidth, WorkHeight, [&](const GridSegment& s) {
    Line(MapToScreenX(originX, s.x1), MapToScreenY(originY, s.y1), MapToScreenX(originX, s.x2),
         MapToScreenY(originY, s.y2));
  });
}
