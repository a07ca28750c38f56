#include "map/cell_icons.h"

#include <cstring>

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
  const PixelMapping& map;
  PixelLine last;

  void Stroke(int x1, int y1, int x2, int y2) {
    int p[4];
    map.Segment(x1, y1, x2, y2, p);
    if (last.Repeats(p)) return;
    Line(p[0], p[1], p[2], p[3]);
  }
  void Missing(int cx, int cy) {
    Ellipse(map.X(cx), map.Y(cy), 0, 360, Round(Map.scale * 5.0),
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

void DecodeIconStrokes(const IconDef& icon, DecodedIcon& decoded) {
  decoded.strokes.clear();
  decoded.corrupt = !DrawCommandList(
      icon.Commands, PenPoint{0, 0}, +1, [](PenPoint p) { return p; },
      [&](PenPoint from, PenPoint to) { decoded.strokes.push_back({from.x, from.y, to.x, to.y}); });
}

const DecodedIcon* IconStrokeCache::Find(const IconName& name) {
  std::uint64_t key = 0;
  std::memcpy(&key, name.chars, name.length);
  auto [entry, inserted] = byName[name.length].try_emplace(key);
  if (inserted) {
    const IconDef* icon = FindIcon(Icons, name);
    entry->second.found = icon != nullptr;
    if (icon != nullptr) DecodeIconStrokes(*icon, entry->second.icon);
  }
  return entry->second.found ? &entry->second.icon : nullptr;
}

namespace {

template <typename Walk>
void DrawCellIconWith(const PixelMapping& map, const MapCell& cell, Walk&& walk) {
  const int column = KeyColumn(cell.key);
  if (!CellIconInView(CellCentreX(column), CellCentreY(column, KeyRow(cell.key)), map.originX,
                      map.originY, WorkWidth, WorkHeight))
    return;
  WorkAreaView();
  if (walk(ScreenSink{map, {}}) == CellIconResult::Corrupt) ReportDrawingError();
}

}  // namespace

void DrawCellIcon(double originX, double originY, const MapCell& cell) {
  const PixelMapping map(originX, originY);
  DrawCellIconWith(map, cell, [&](ScreenSink&& sink) { return WalkCellIcon(cell, sink); });
}

void DrawAllIcons(double originX, double originY, const MapNode* root) {
  PixelMapping map(originX, originY);
  map.Tabulate(WorkWidth, WorkHeight, IconMargin());
  IconStrokeCache cache;
  ForEachCellPreOrder(root, [&](const MapCell& cell) {
    DrawCellIconWith(map, cell, [&](ScreenSink&& sink) { return WalkCellIcon(cell, cache, sink); });
  });
}
