#include "map/cell_icons.h"

#include "ui/message_lines.h"
#include "ui/feedback.h"
#include "ui/platform/graphics.h"
#include "ui/platform/numbers.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

namespace {

// Strokes as screen lines in the work-area viewport; a missing icon as a circle of radius 5
// map units.
struct ScreenSink {
  double originX, originY;

  void Stroke(int x1, int y1, int x2, int y2) const {
    Line(MapToScreenX(originX, x1), MapToScreenY(originY, y1), MapToScreenX(originX, x2),
         MapToScreenY(originY, y2));
  }
  void Missing(int cx, int cy) const {
    Ellipse(MapToScreenX(originX, cx), MapToScreenY(originY, cy), 0, 360, Round(Map.scale * 5.0),
            Round(Map.scale * 5.0 * AspectRatio));
  }
};

}  // namespace

bool CellIconInView(int cx, int cy, double originX, double originY, double areaWidth,
                    double areaHeight) {
  const double s = Map.scale, a = AspectRatio;
  return cx >= originX - 20 / s - 20 && cx <= originX + (areaWidth + 20) / s + 20 &&
         cy <= originY + 20 / (s * a) + 20 && cy >= originY - (areaHeight + 20) / (s * a) - 20;
}

// The message goes out in DrawColor even while an icon is being erased in BackColor, so that
// the user sees why the program waits; the caller's colour and viewport come back after the
// key, and drawing goes on with the next icon.
void ReportDrawingError() {
  ViewPortType view;
  GetViewSettings(view);
  const int colour = GetColor();
  ShowMessage("Error while drawing...");
  WaitForKey();
  SetColor(colour);
  SetViewPort(view.x1, view.y1, view.x2, view.y2, view.clip);
}

void DrawCellIcon(double originX, double originY, const MapCell& cell) {
  const int column = KeyColumn(cell.key);
  if (!CellIconInView(CellCentreX(column), CellCentreY(column, KeyRow(cell.key)), originX,
                      originY, WorkWidth, WorkHeight))
    return;
  WorkAreaView();
  if (WalkCellIcon(cell, ScreenSink{originX, originY}) == CellIconResult::Corrupt)
    ReportDrawingError();
}

void DrawAllIcons(double originX, double originY, const MapNode* root) {
  ForEachCellPreOrder(root, [&](const MapCell& cell) { DrawCellIcon(originX, originY, cell); });
}
