#pragma once
// The icons of map cells: one walk that decides what a cell's icon draws, and the screen's
// drawing with it. The band drawing of the outputs (output/band_drawing.h) and the vector
// export use the same walk with their own sinks.

#include <cstdint>
#include <deque>
#include <vector>

#include "icons/icon_command.h"
#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "map/hex_grid.h"
#include "platform/graphics.h"

// The cull window: true when the cell centre (cx, cy) lies within the visible part of the
// map plane of a drawing area with largest coordinates (AreaWidth, AreaHeight), widened by
// 20 map units and by 20 pixels on every side, at the map's scale and AspectRatio.
bool CellIconInView(int cx, int cy, double originX, double originY, double areaWidth,
                    double areaHeight);

// The same window with its four limits worked out once, for the whole-map walks.
struct CullWindow {
  double left, right, top, bottom;
  CullWindow(double originX, double originY, double areaWidth, double areaHeight);
  bool Contains(int cx, int cy) const {
    return cx >= left && cx <= right && cy <= top && cy >= bottom;
  }
};

// How far beyond a drawing area the map points of the icons drawn into it usually lie: the
// cull window's widening and the reach of a pen from its centre, in map units.
inline double IconMargin() { return 20 / Map.scale + 20 + 40; }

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

// An icon's strokes decoded once, as pen offsets from the cell centre in command order, for
// the whole-map walks, which meet the same few icons on thousands of cells. Corrupt: the
// strokes end where a command word that is no command was met.
struct IconStroke {
  std::int16_t x1, y1, x2, y2;
};
struct DecodedIcon {
  std::vector<IconStroke> strokes;
  bool corrupt = false;
  int lowX = 0, highX = 0, lowY = 0, highY = 0;  // the range of the offsets
};
void DecodeIconStrokes(const IconDef& icon, DecodedIcon& decoded);

// The icons looked up and decoded during one walk, by name; it lives no longer than the
// walk, so that every change of the library is seen by the next one.
class IconStrokeCache {
 public:
  // The decoded icon of that name (FindIcon in the library), none when it is missing.
  const DecodedIcon* Find(const IconName& name);

 private:
  struct Slot {
    std::uint64_t chars = 0;  // the name's characters, zero beyond its length
    std::uint8_t length = 0;
    bool used = false;
    const DecodedIcon* icon = nullptr;  // none: the name is not in the library
  };
  std::vector<Slot> slots_;        // open addressing, a power of two long
  std::deque<DecodedIcon> icons_;  // stays where it is while more are added
  std::size_t usedSlots_ = 0;
  std::size_t last_ = 0;  // neighbouring cells often hold the same icon
  const Slot* Place(const IconName& name, std::uint64_t chars);
};

// Pixel lines gathered to be drawn together.
struct LineBatch {
  std::vector<LineSegment> storage;  // only ever grows, so that nothing is cleared twice
  std::size_t count = 0;
  const LineSegment* begin() const { return storage.data(); }
  const LineSegment* end() const { return storage.data() + count; }
};
// The step of the whole-map walks for one cell: what WalkCellIcon gives, with the icon from
// Cache and its strokes appended to Lines as pixel lines through Mapping, each line that
// repeats the one before it left out (it would set the same pixels again). A missing icon
// appends nothing.
CellIconResult AppendCellIconLines(const MapCell& cell, IconStrokeCache& cache,
                                   const PixelMapping& mapping, LineBatch& lines);

// The icon of one cell on the screen in the current colour and line style (the work-area
// viewport is left current unless the cell was culled). A missing icon is a circle of
// radius 5 map units.
void DrawCellIcon(double originX, double originY, const MapCell& cell);
// DrawCellIcon for every cell, in pre-order of the tree: the same pixels and messages, with
// the strokes of many cells drawn in one batch.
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
