#include "map_editor/map_drawing.h"

#include <vector>

#include "base/numbers.h"
#include "map/cell_icons.h"
#include "map/hex_grid.h"
#include "map/kept_layer_picture.h"
#include "map/map_history.h"
#include "map/stacked_stamps.h"
#include "output/extras_drawing.h"
#include "platform/graphics.h"
#include "ui/message_lines.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

namespace {

// Strokes as screen lines in the work-area viewport, those of many cells drawn in one
// batch; a missing icon as a circle of radius 5 map units. Every line and circle is drawn
// in the same colour and style, so the order in which their pixels are set changes nothing.
struct ScreenSink {
  using Line = LineSegment;
  static constexpr std::size_t kBatch = 4096;
  // Held by reference, so the view must outlive the sink.
  const MapView& view;

  void Lines(const LineSegment* lines, std::size_t count) { ::Lines(lines, count); }
  void Missing(int x, int y) {
    Ellipse(x, y, 0, 360, Round(view.scale * 5.0), Round(view.scale * 5.0 * view.aspect));
  }
  bool StampsSetLinePixels() const { return LinesAreSolid(); }
  void Stamp(int x, int y, const IconStamp& stamp) {
    SetMaskedPixels(x, y,
                    {stamp.masks, stamp.words, stamp.left, stamp.top, stamp.right, stamp.bottom});
  }
};

MessageLines Report(bool corrupt) {
  if (!corrupt) return MessageLines::Kept;
  ReportDrawingError();
  return MessageLines::Overwritten;
}

MessageLines Either(MessageLines a, MessageLines b) {
  return a == MessageLines::Overwritten ? a : b;
}

}  // namespace

MapView ScreenView(const HexMap& map, double originX, double originY) {
  return MapView{originX,   originY,    map.scale, AspectRatio,
                 map.width, map.length, WorkWidth, WorkHeight};
}

bool CellAtScreenPixel(const MapView& view, int x, int y, int& column, int& row) {
  // The work area's viewport starts at (1, 26) on the screen.
  const int px = x - 1, py = y - 26;
  if (px < 0 || py < 0 || px > view.right || py > view.bottom) return false;
  // The inverse of MapToScreenX, without rounding: at scale 3 and originX 0, screen x 31 is px 30
  // and so map x 10.
  const double mapX = view.originX + px / view.scale;
  const double mapY = view.originY - py / (view.aspect * view.scale);
  return CellAtPoint(mapX, mapY, view.width, view.length, column, row);
}

void CentreViewOn(const HexMap& map, int column, int row, double& originX, double& originY) {
  // Solves the pixel formula for the origin. The y term is added because the origin is the top
  // edge and map y grows upwards.
  originX = CellCentreX(column) - WorkCenterX / map.scale;
  originY = CellCentreY(column, row) + WorkCenterY / map.scale / AspectRatio;
}

void DrawCellOutline(const MapView& view, int column, int row) {
  const int cx = CellCentreX(column), cy = CellCentreY(column, row);
  const auto pixelX = [&](int n) { return MapToScreenX(view, cx + kCellCorners[n % 6][0]); };
  const auto pixelY = [&](int n) { return MapToScreenY(view, cy + kCellCorners[n % 6][1]); };
  MoveTo(pixelX(0), pixelY(0));
  // At n = 6 the index wraps to corner 0, which closes the outline.
  for (int n = 1; n <= 6; ++n) LineTo(pixelX(n), pixelY(n));
}

void DrawGrid(const MapView& view) {
  WorkAreaView();
  ClearViewPort();
  SetColor(DrawColor);
  PixelMapping map(view);
  map.Tabulate(kGridMargin);
  constexpr std::size_t kBatch = 4096;
  std::vector<LineSegment> lines;
  lines.reserve(kBatch);
  ForEachGridSegment(view, [&](const GridSegment& s) {
    int p[4];
    map.Segment(s.x1, s.y1, s.x2, s.y2, p);
    lines.push_back({p[0], p[1], p[2], p[3]});
    if (lines.size() == kBatch) {
      Lines(lines.data(), lines.size());
      lines.clear();
    }
  });
  Lines(lines.data(), lines.size());
}

MessageLines DrawCellIcon(const MapView& view, IconLibrary icons, const MapCell& cell) {
  const int column = KeyColumn(cell.key);
  if (!CellIconInView(CellCentreX(column), CellCentreY(column, KeyRow(cell.key)), view))
    return MessageLines::Kept;
  WorkAreaView();
  ScreenSink sink{view};
  return Report(WalkCellIconPixels(view, icons, cell, sink) == CellIconResult::Corrupt);
}

MessageLines DrawAllIcons(const MapView& view, IconLibrary icons, const MapNode* root) {
  WorkAreaView();
  ScreenSink sink{view};
  return Report(WalkVisibleIcons(view, icons, root, sink));
}

namespace {
MapOverlay mapOverlay = nullptr;
}  // namespace

void SetMapOverlay(MapOverlay overlay) { mapOverlay = overlay; }

MessageLines DrawMap(const MapView& view, IconLibrary icons, const MapNode* root) {
  DrawGrid(view);  // leaves the work-area viewport current and DrawColor set
  return DrawAllIcons(view, icons, root);
}

MessageLines FitMapToScreen(HexMap& map, IconLibrary icons, double& originX, double& originY) {
  const double mapW = MapUnitsWide(map.width);
  const double mapH = MapUnitsHigh(map.length);
  originX = 0;
  const double sX = WorkWidth / mapW;
  const double sY = WorkHeight / mapH / AspectRatio;
  map.scale = sY < sX ? sY : sX;
  originY = mapH;
  return DrawMapWithExtras(ScreenView(map, originX, originY), icons, map);
}

namespace {

// The extras' pixel lines as screen lines in the current colour (the work-area viewport).
struct ScreenExtraSink : ExtraLineSink {
  void Line(int x1, int y1, int x2, int y2) override { ::Line(x1, y1, x2, y2); }
};

}  // namespace

namespace {

bool HasExtraLayers(const HexMap& map) {
  for (int layer = kFirstExtraLayer; layer <= kLastLayer; ++layer)
    if (LayerRoot(map, layer) != nullptr) return true;
  return false;
}

// The icons of layers 2 to 9 through State, a walk's tables and stamps (the same view, the
// same icons, shared with layer 1's walk): each cell's stack of small icons set at once;
// with a corrupt icon, layer by layer, so that the fault is reported after the layer that
// holds it.
// What the last redraw's walk of layers 2 to 9 set, set again while nothing it was made
// from has changed (map/kept_layer_picture.h): a redraw then walks no tree of theirs.
KeptLayerPicture<ScreenSink::Line> keptLayers;

MessageLines DrawExtraLayerIcons(IconWalkState& state, const MapView& view, const HexMap& map) {
  MessageLines lines = MessageLines::Kept;
  ScreenSink layerSink{view};
  const MapNode* roots[kLastLayer];
  int count = 0;
  KeptLayerKey key{CellTreeChanges(), {}, view};
  for (int layer = kFirstExtraLayer; layer <= kLastLayer; ++layer) {
    key.roots[layer - kFirstExtraLayer] = LayerRoot(map, layer);
    if (LayerRoot(map, layer) != nullptr) roots[count++] = LayerRoot(map, layer);
  }
  WorkAreaView();
  if (layerSink.StampsSetLinePixels() && keptLayers.Fits(key, state.icons)) {
    keptLayers.Replay(layerSink);
    return lines;
  }
  keptLayers.Start(key);
  KeptLayerPicture<ScreenSink::Line>::Recorder<ScreenSink> recorder{layerSink, keptLayers};
  if (WalkStackedLayers(state, roots, count, recorder)) {
    keptLayers.Keep();
  } else {
    keptLayers.Forget();
    for (int i = 0; i < count; ++i) {
      WorkAreaView();
      lines = Either(lines, Report(WalkVisibleIcons(state, roots[i], layerSink)));
    }
  }
  return lines;
}

void DrawExtraLines(const MapView& view, const HexMap& map) {
  WorkAreaView();
  SetColor(DrawColor);
  ScreenExtraSink sink;
  WalkExtraLines(view, map.extras, ExtrasChoice{}, sink);
}

}  // namespace

MessageLines DrawMapExtras(const MapView& view, IconLibrary icons, const HexMap& map) {
  if (!HasExtras(map.extras)) return MessageLines::Kept;
  IconWalkState state(view, icons);
  const MessageLines lines = DrawExtraLayerIcons(state, view, map);
  DrawExtraLines(view, map);
  return lines;
}

MessageLines DrawMapWithExtras(const MapView& view, IconLibrary icons, const HexMap& map) {
  MessageLines lines = MessageLines::Kept;
  if (!HasExtraLayers(map)) {
    const MessageLines cells = DrawMap(view, icons, map.root);  // clears the work area first
    lines = Either(cells, DrawMapExtras(view, icons, map));
  } else {
    // DrawMap, its walk's tables and stamps kept for the other layers.
    DrawGrid(view);  // leaves the work-area viewport current and DrawColor set
    IconWalkState state(view, icons);
    ScreenSink sink{view};
    lines = Report(WalkVisibleIcons(state, map.root, sink));
    lines = Either(lines, DrawExtraLayerIcons(state, view, map));
    DrawExtraLines(view, map);
  }
  if (mapOverlay != nullptr) mapOverlay(view);
  return lines;
}

MessageLines RedrawExtrasNear(const MapView& view, IconLibrary icons, const HexMap& map,
                              CellKey key) {
  MessageLines lines = MessageLines::Kept;
  SetColor(DrawColor);
  for (int layer = 1; layer <= kLastLayer; ++layer) {
    const MapNode* root = LayerRoot(map, layer);
    if (CellOccupied(key, root))
      lines = Either(lines, DrawCellIcon(view, icons, {key, FindCellIcon(key, root)}));
  }
  WorkAreaView();
  SetColor(DrawColor);
  ScreenExtraSink sink;
  WalkExtraLinesNear(view, map.extras, key, sink);
  return lines;
}

MessageLines PlaceIcon(const MapView& view, IconLibrary icons, int column, int row, HexMap& map,
                       const IconDef& icon) {
  return PlaceIconNamed(view, icons, column, row, map, icon.Name);
}

MessageLines PlaceIconNamed(const MapView& view, IconLibrary icons, int column, int row,
                            HexMap& map, const IconName& name) {
  const MapCell cell{MakeCellKey(column, row), name};
  SetColor(DrawColor);
  const MessageLines drawn = DrawCellIcon(view, icons, cell);
  if (!InsertCell(cell, ActiveRoot(map))) {
    // The memory message has been shown; the picture must not show a cell the map lacks.
    SetColor(BackColor);
    const MessageLines erased = DrawCellIcon(view, icons, cell);
    SetColor(DrawColor);
    return Either(drawn, erased);
  }
  RecordCellPlaced(MapHistory, cell, map.extras.activeLayer);
  map.changed = true;
  return drawn;
}

MessageLines EraseCellIcon(const MapView& view, IconLibrary icons, int column, int row,
                           HexMap& map) {
  const CellKey key = MakeCellKey(column, row);
  const MapCell cell{key, FindCellIcon(key, ActiveRoot(map))};
  SetColor(BackColor);
  const MessageLines erased = DrawCellIcon(view, icons, cell);
  SetColor(DrawColor);
  EraseCellRecorded(map, MapHistory, key);
  // What the other layers and the extras drew there may have lost pixels.
  if (HasExtras(map.extras)) return Either(erased, RedrawExtrasNear(view, icons, map, key));
  return erased;
}
