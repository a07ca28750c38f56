#pragma once
// The icons of map cells: one walk that decides what a cell's icon draws, and the screen's
// drawing with it. The band drawing of the outputs (output/band_drawing.h) and the vector
// export use the same walk with their own sinks.

#include "icons/icon_command.h"
#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "map/hex_grid.h"

// The cull window: true when the cell centre (cx, cy) lies within the visible part of the
// map plane of a drawing area with largest coordinates (AreaWidth, AreaHeight), widened by
// 20 map units and by 20 pixels on every side, at the map's scale and AspectRatio.
bool CellIconInView(int cx, int cy, double originX, double originY, double areaWidth,
                    double areaHeight);

enum class CellIconResult { Missing, Drawn, Corrupt };

// Looks the cell's icon up in the library and gives it to Sink in map units:
//   sink.Missing(int cx, int cy)                 the name is not in the library
//   sink.Stroke(int x1, int y1, int x2, int y2)  one stroke of the pen, in command order
// The caller culls first (CellIconInView), before the lookup. Corrupt: a command word that
// is no command was met; the strokes before it went to the sink and the rest of the icon is
// skipped (the caller reports it with ReportDrawingError). An empty icon gives Drawn and no
// stroke.
template <typename Sink>
CellIconResult WalkCellIcon(const MapCell& cell, Sink&& sink);

// The message for a corrupt command word met while drawing: "Error while drawing..." on
// the message line and a key wait. The program goes on.
void ReportDrawingError();

// The icon of one cell on the screen in the current colour and line style (the work-area
// viewport is left current unless the cell was culled). A missing icon is a circle of
// radius 5 map units.
void DrawCellIcon(double originX, double originY, const MapCell& cell);
// DrawCellIcon for every cell, in pre-order of the tree.
void DrawAllIcons(double originX, double originY, const MapNode* root);


template <typename Sink>
CellIconResult WalkCellIcon(const MapCell& cell, Sink&& sink) {
  const int column = KeyColumn(cell.key);
  const int cx = CellCentreX(column), cy = CellCentreY(column, KeyRow(cell.key));
  const IconDef* icon = FindIcon(Icons, cell.iconName);
  if (icon == nullptr) {
    sink.Missing(cx, cy);
    return CellIconResult::Missing;
  }
  const PenPoint start{static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy)};
  const bool whole = DrawCommandList(
      icon->Commands, start, +1, [](PenPoint p) { return p; },
      [&](PenPoint from, PenPoint to) { sink.Stroke(from.x, from.y, to.x, to.y); });
  return whole ? CellIconResult::Drawn : CellIconResult::Corrupt;
}
