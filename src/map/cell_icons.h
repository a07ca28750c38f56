#pragma once
// The icons of map cells: the walk that decides what a cell's icon draws, in map units, and
// the walks that turn the icons of a view into pixel lines for a sink. The screen
// (map_editor/map_drawing.h) and the band of the outputs (output/band_drawing.h) are two
// sinks of the same walks; the vector export takes the map-unit walk. Each walk is given the
// icon library its cells' names are looked up in, beside the view: none reads the program's.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "icons/icon_command.h"
#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "map/decoded_icon.h"
#include "map/hex_grid.h"
#include "map/icon_stamps.h"
#include "map/map_view.h"

// The cull window: true when the cell centre (cx, cy) lies within the part of the map plane
// that the view's target shows, widened by 20 map units and by 20 pixels on every side.
bool CellIconInView(int cx, int cy, const MapView& view);

// The same window with its four limits worked out once, for the whole-map walks.
struct CullWindow {
  double left, right, top, bottom;
  explicit CullWindow(const MapView& view);
  bool Contains(int cx, int cy) const {
    return cx >= left && cx <= right && cy <= top && cy >= bottom;
  }
};

// The cull window of a whole map's vector picture: the window of a view of the whole
// picture at scale 1, 40 map units beyond it on every side. A cell whose centre lies beyond
// draws nothing into a raster picture of the map at scale 1 or more either.
CullWindow WholeMapCullWindow(int width, int length);
// How many cells of the tree have their centres outside Window.
int CellsOutside(const CullWindow& window, const MapNode* root);

// How far beyond the view's target the map points of the icons drawn into it usually lie:
// the cull window's widening and the reach of a pen from its centre, in map units.
inline double IconMargin(const MapView& view) { return 20 / view.scale + 20 + 40; }

enum class CellIconResult { Missing, Drawn, Corrupt };

// Looks the cell's icon up in the library and gives it to Sink in map units:
//   sink.Missing(int cx, int cy)                 the name is not in the library
//   sink.Stroke(int x1, int y1, int x2, int y2)  one stroke of the pen, in command order
// The caller culls first (CellIconInView), before the lookup. Corrupt: a command word that
// is no command was met; the strokes before it went to the sink and the rest of the icon is
// skipped. An empty icon gives Drawn and no stroke.
template <typename Sink>
CellIconResult WalkCellIcon(IconLibrary icons, const MapCell& cell, Sink&& sink);

// The pixel walks below hand their lines to a sink:
//   Sink::Line    the sink's line: a struct of four ints x1, y1, x2, y2 (PixelSegment will do)
//   Sink::kBatch  how many lines the sink takes at once: the whole-map walk hands its lines
//                 over once that many have gathered (1: after every cell) and at its end
//   sink.Lines(const Sink::Line* lines, std::size_t count)  strokes, in command order
//   sink.Missing(int x, int y)  the centre pixel of a cell whose icon is not in the library
// The walks write the sink's own type of line straight into their batch, so that a sink
// whose drawing takes another type than PixelSegment draws them without a copy. Lines of
// one colour and style set the same pixels whatever their order, so a sink may draw them
// as they come or many at once.

// One cell's icon in pixels of the view, every stroke mapped on its own and a stroke that
// repeats the line before it left out, handed over in one call. The caller culls first
// (CellIconInView).
template <typename Sink>
CellIconResult WalkCellIconPixels(const MapView& view, IconLibrary icons, const MapCell& cell,
                                  Sink& sink);

// The icons of every cell of the tree in pre-order whose centre lies in the view's cull
// window: for each cell the lines that WalkCellIconPixels gives, with each icon decoded
// once and the pixels looked up in tables made once per walk. A corrupt icon ends where its
// bad word is and the walk goes on; true when any was met, so that the caller reports it
// once.
template <typename Sink>
bool WalkVisibleIcons(const MapView& view, IconLibrary icons, const MapNode* root, Sink& sink);
// The same with the tables and caches of a walk made before in the same view.
struct IconWalkState;
template <typename Sink>
bool WalkVisibleIcons(IconWalkState& state, const MapNode* root, Sink& sink);

// The cells of a tree in the order of their centres' y, made once for an output drawn in
// many strips: the cells that a strip's cull window can take are one stretch of it, found
// by two binary searches, so that drawing every strip costs cells + strips, not cells x
// strips.
struct CellsByHeight {
  struct Entry {
    int cy;
    MapCell cell;
  };
  std::vector<Entry> entries;  // by cy ascending; equal heights in the tree's pre-order
};
// Only the cells whose centre lies within the x range of Strip's cull window are kept: the
// range is that of every strip of the picture, so the others would be culled by each.
void SortCellsByHeight(const MapNode* root, const MapView& strip, CellsByHeight& sorted);

// WalkVisibleIcons over the sorted cells: the same cells' lines, in another order, which
// the sinks' lines of one colour and style do not see.
template <typename Sink>
bool WalkVisibleIcons(const MapView& view, IconLibrary icons, const CellsByHeight& sorted,
                      Sink& sink);

// The icons of a library looked up and decoded during one walk, by name; it lives no longer
// than the walk, so that every change of the library is seen by the next one.
class IconStrokeCache {
 public:
  explicit IconStrokeCache(IconLibrary library) : library_(library) {}
  // The decoded icon of that name (FindIcon in the library), none when it is missing.
  const DecodedIcon* Find(const IconName& name);

 private:
  IconLibrary library_;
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

// What a whole-map walk makes once for its view: the pixel tables, the cull window, the
// decoded icons and their stamps; kept for the walks of several trees in one view (the
// layers of a map), and no longer, so that every change of the library is seen by the next.
struct IconWalkState {
  PixelMapping mapping;
  CullWindow window;
  IconStrokeCache icons;
  IconStampCache stamps;  // refers to the mapping
  IconWalkState(const MapView& view, IconLibrary library)
      : mapping(Tabulated(view)), window(view), icons(library), stamps(mapping) {}
  IconWalkState(const IconWalkState&) = delete;
  IconWalkState& operator=(const IconWalkState&) = delete;

 private:
  static PixelMapping Tabulated(const MapView& view) {
    PixelMapping mapping(view);
    mapping.Tabulate(IconMargin(view));
    return mapping;
  }
};

// Pixel lines of a sink's type, gathered to be handed over together.
template <typename Line>
struct LineBatch {
  std::vector<Line> storage;  // only ever grows, so that nothing is cleared twice
  std::size_t count = 0;
  const Line* begin() const { return storage.data(); }
  const Line* end() const { return storage.data() + count; }
};
// The step of WalkVisibleIcons for one cell: what WalkCellIcon gives, with the icon from
// Cache and its strokes appended to Lines as pixel lines through Mapping, each line that
// repeats the one before it left out. A missing icon appends nothing.
template <typename Line>
CellIconResult AppendCellIconLines(const MapCell& cell, IconStrokeCache& cache,
                                   const PixelMapping& mapping, LineBatch<Line>& lines) {
  const DecodedIcon* icon = cache.Find(cell.iconName);
  if (icon == nullptr) return CellIconResult::Missing;
  const int column = KeyColumn(cell.key);
  const int cx = CellCentreX(column), cy = CellCentreY(column, KeyRow(cell.key));
  if (lines.storage.size() < lines.count + icon->strokes.size())
    lines.storage.resize(2 * (lines.count + icon->strokes.size()));
  Line* out = lines.storage.data() + lines.count;
  // Written always and kept unless it repeats the line before: no branch that a map of
  // many small icons would mispredict.
  Line last{};
  bool any = false;
  const auto append = [&](int x1, int y1, int x2, int y2) {
    const Line line{x1, y1, x2, y2};
    *out = line;
    const bool repeat = any & (x1 == last.x1) & (y1 == last.y1) & (x2 == last.x2) & (y2 == last.y2);
    out += repeat ? 0 : 1;
    last = line;
    any = true;
  };
  // Within the tables and the 16-bit range of the pen, every end point is one look-up.
  const long long bx = static_cast<long long>(cx) - mapping.xLow;
  const long long by = static_cast<long long>(cy) - mapping.yLow;
  const bool inTables =
      bx + icon->lowX >= 0 && bx + icon->highX < static_cast<long long>(mapping.xPixels.size()) &&
      by + icon->lowY >= 0 && by + icon->highY < static_cast<long long>(mapping.yPixels.size());
  const bool noWrap = cx + icon->lowX >= -32768 && cx + icon->highX <= 32767 &&
                      cy + icon->lowY >= -32768 && cy + icon->highY <= 32767;
  if (inTables && noWrap) {
    const std::int16_t* xs = mapping.xPixels.data() + bx;
    const std::int16_t* ys = mapping.yPixels.data() + by;
    for (const IconStroke& s : icon->strokes) append(xs[s.x1], ys[s.y1], xs[s.x2], ys[s.y2]);
  } else {
    // The pen is 16-bit; wrapping is modular, so centre plus offset is the pen that the
    // command walk from the centre reaches.
    const auto at = [](int centre, std::int16_t offset) {
      return static_cast<int>(static_cast<std::int16_t>(centre + offset));
    };
    for (const IconStroke& s : icon->strokes)
      append(mapping.TableX(at(cx, s.x1)), mapping.TableY(at(cy, s.y1)),
             mapping.TableX(at(cx, s.x2)), mapping.TableY(at(cy, s.y2)));
  }
  lines.count = static_cast<std::size_t>(out - lines.storage.data());
  return icon->corrupt ? CellIconResult::Corrupt : CellIconResult::Drawn;
}

template <typename Sink>
CellIconResult WalkCellIcon(IconLibrary icons, const MapCell& cell, Sink&& sink) {
  const int column = KeyColumn(cell.key);
  const int cx = CellCentreX(column), cy = CellCentreY(column, KeyRow(cell.key));
  const IconDef* icon = FindIcon(icons, cell.iconName);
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

template <typename Sink>
CellIconResult WalkCellIconPixels(const MapView& view, IconLibrary icons, const MapCell& cell,
                                  Sink& sink) {
  struct Pixels {
    const PixelMapping mapping;
    std::vector<typename Sink::Line> lines;
    PixelLine last;
    Sink& sink;
    void Stroke(int x1, int y1, int x2, int y2) {
      int p[4];
      mapping.Segment(x1, y1, x2, y2, p);
      if (!last.Repeats(p)) lines.push_back({p[0], p[1], p[2], p[3]});
    }
    void Missing(int cx, int cy) { sink.Missing(mapping.X(cx), mapping.Y(cy)); }
  };
  Pixels pixels{PixelMapping(view), {}, {}, sink};
  const CellIconResult result = WalkCellIcon(icons, cell, pixels);
  if (!pixels.lines.empty()) sink.Lines(pixels.lines.data(), pixels.lines.size());
  return result;
}

// A sink that also takes stamps (map/icon_stamps.h):
//   sink.StampsSetLinePixels()  true when a stamp's pixels are the ones its lines would set
//                               (lines of one colour, solid); checked once per walk
//   sink.Stamp(int x, int y, const IconStamp& stamp)  the stamp's pixels from (x, y)
// Small icons then come as stamps, the others as lines.
template <typename Sink>
concept SinkTakesStamps = requires(Sink& sink, const IconStamp& stamp) {
  { sink.StampsSetLinePixels() } -> std::convertible_to<bool>;
  sink.Stamp(0, 0, stamp);
};

// The body of both WalkVisibleIcons: ForEachCell(visit) calls visit(cell) for every cell
// that may be in the view, the walk culls.
template <typename Sink, typename ForEachCell>
bool WalkIconsOfCells(IconWalkState& state, ForEachCell&& forEachCell, Sink& sink) {
  const PixelMapping& mapping = state.mapping;
  const CullWindow& window = state.window;
  IconStrokeCache& cache = state.icons;
  IconStampCache& stamps = state.stamps;
  bool stamping = false;
  if constexpr (SinkTakesStamps<Sink>) stamping = sink.StampsSetLinePixels();
  LineBatch<typename Sink::Line> lines;
  bool corrupt = false;
  forEachCell([&](const MapCell& cell) {
    const int column = KeyColumn(cell.key);
    const int cx = CellCentreX(column), cy = CellCentreY(column, KeyRow(cell.key));
    if (!window.Contains(cx, cy)) return;
    if constexpr (SinkTakesStamps<Sink>) {
      const DecodedIcon* icon = stamping ? cache.Find(cell.iconName) : nullptr;
      int x = 0, y = 0;
      const IconStamp* stamp = icon != nullptr ? stamps.Find(*icon, cx, cy, x, y) : nullptr;
      if (stamp != nullptr) {
        sink.Stamp(x, y, *stamp);
        corrupt = corrupt || icon->corrupt;
        return;
      }
    }
    switch (AppendCellIconLines(cell, cache, mapping, lines)) {
      case CellIconResult::Missing:
        sink.Missing(mapping.X(cx), mapping.Y(cy));
        break;
      case CellIconResult::Corrupt:
        corrupt = true;
        break;
      case CellIconResult::Drawn:
        break;
    }
    if (lines.count >= Sink::kBatch) {
      sink.Lines(lines.begin(), lines.count);
      lines.count = 0;
    }
  });
  if (lines.count > 0) sink.Lines(lines.begin(), lines.count);
  return corrupt;
}

template <typename Sink>
bool WalkVisibleIcons(IconWalkState& state, const MapNode* root, Sink& sink) {
  return WalkIconsOfCells(
      state, [root](auto&& visit) { ForEachCellPreOrder(root, visit); }, sink);
}

template <typename Sink>
bool WalkVisibleIcons(const MapView& view, IconLibrary icons, const MapNode* root, Sink& sink) {
  IconWalkState state(view, icons);
  return WalkVisibleIcons(state, root, sink);
}

template <typename Sink>
bool WalkVisibleIcons(const MapView& view, IconLibrary icons, const CellsByHeight& sorted,
                      Sink& sink) {
  const CullWindow window(view);
  const auto& entries = sorted.entries;
  // The stretch whose cy passes the window's test on y: bottom <= cy <= top.
  const auto first = std::partition_point(entries.begin(), entries.end(),
                                          [&](const auto& e) { return e.cy < window.bottom; });
  const auto last =
      std::partition_point(first, entries.end(), [&](const auto& e) { return e.cy <= window.top; });
  IconWalkState state(view, icons);
  return WalkIconsOfCells(
      state,
      [&](auto&& visit) {
        for (auto e = first; e != last; ++e) visit(e->cell);
      },
      sink);
}
