#include "map/cell_icons.h"

#include <algorithm>
#include <cstring>

#include "base/numbers.h"
#include "platform/graphics.h"
#include "ui/message_lines.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

namespace {

// The missing-icon mark: a circle of radius 5 map units around the centre.
void DrawMissingMark(const PixelMapping& map, int cx, int cy) {
  Ellipse(map.X(cx), map.Y(cy), 0, 360, Round(Map.scale * 5.0),
          Round(Map.scale * 5.0 * AspectRatio));
}

// Strokes as screen lines in the work-area viewport, drawn together by Flush.
struct ScreenSink {
  const PixelMapping& map;
  std::vector<LineSegment>& lines;
  PixelLine last;

  void Stroke(int x1, int y1, int x2, int y2) {
    int p[4];
    map.Segment(x1, y1, x2, y2, p);
    if (last.Repeats(p)) return;
    lines.push_back({p[0], p[1], p[2], p[3]});
  }
  void Missing(int cx, int cy) { DrawMissingMark(map, cx, cy); }
  void Flush() {
    Lines(lines.data(), lines.size());
    lines.clear();
  }
};

}  // namespace

CullWindow::CullWindow(double originX, double originY, double areaWidth, double areaHeight) {
  const double s = Map.scale, a = AspectRatio;
  left = originX - 20 / s - 20;
  right = originX + (areaWidth + 20) / s + 20;
  top = originY + 20 / (s * a) + 20;
  bottom = originY - (areaHeight + 20) / (s * a) - 20;
}

bool CellIconInView(int cx, int cy, double originX, double originY, double areaWidth,
                    double areaHeight) {
  return CullWindow(originX, originY, areaWidth, areaHeight).Contains(cx, cy);
}

void DecodeIconStrokes(const IconDef& icon, DecodedIcon& decoded) {
  decoded = DecodedIcon{};
  decoded.corrupt = !DrawCommandList(
      icon.Commands, PenPoint{0, 0}, +1, [](PenPoint p) { return p; },
      [&](PenPoint from, PenPoint to) {
        decoded.strokes.push_back({from.x, from.y, to.x, to.y});
      });
  for (const IconStroke& s : decoded.strokes) {
    decoded.lowX = std::min({decoded.lowX, int{s.x1}, int{s.x2}});
    decoded.highX = std::max({decoded.highX, int{s.x1}, int{s.x2}});
    decoded.lowY = std::min({decoded.lowY, int{s.y1}, int{s.y2}});
    decoded.highY = std::max({decoded.highY, int{s.y1}, int{s.y2}});
  }
}

CellIconResult AppendCellIconLines(const MapCell& cell, IconStrokeCache& cache,
                                   const PixelMapping& mapping, LineBatch& lines) {
  const DecodedIcon* icon = cache.Find(cell.iconName);
  if (icon == nullptr) return CellIconResult::Missing;
  const int column = KeyColumn(cell.key);
  const int cx = CellCentreX(column), cy = CellCentreY(column, KeyRow(cell.key));
  if (lines.storage.size() < lines.count + icon->strokes.size())
    lines.storage.resize(2 * (lines.count + icon->strokes.size()));
  LineSegment* out = lines.storage.data() + lines.count;
  // Written always and kept unless it repeats the line before: no branch that a map of
  // many small icons would mispredict.
  LineSegment last{};
  bool any = false;
  const auto append = [&](int x1, int y1, int x2, int y2) {
    const LineSegment line{x1, y1, x2, y2};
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

namespace {

std::uint64_t NameChars(const IconName& name) {
  std::uint64_t chars = 0;
  std::memcpy(&chars, name.chars, name.length);
  return chars;
}

std::size_t SlotHash(std::uint64_t chars, std::uint8_t length) {
  return static_cast<std::size_t>((chars ^ length) * 0x9E3779B97F4A7C15ull >> 32);
}

}  // namespace

const DecodedIcon* IconStrokeCache::Find(const IconName& name) {
  const std::uint64_t chars = NameChars(name);
  if (last_ < slots_.size()) {
    const Slot& slot = slots_[last_];
    if (slot.used && slot.chars == chars && slot.length == name.length) return slot.icon;
  }
  return Place(name, chars)->icon;
}

const IconStrokeCache::Slot* IconStrokeCache::Place(const IconName& name, std::uint64_t chars) {
  if (2 * (usedSlots_ + 1) > slots_.size()) {  // at most half full
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
    for (const Slot& slot : old) {
      if (!slot.used) continue;
      std::size_t i = SlotHash(slot.chars, slot.length) & (slots_.size() - 1);
      while (slots_[i].used) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = slot;
    }
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = SlotHash(chars, name.length) & mask;
  while (slots_[i].used && !(slots_[i].chars == chars && slots_[i].length == name.length))
    i = (i + 1) & mask;
  Slot& slot = slots_[i];
  if (!slot.used) {
    slot.used = true;
    slot.chars = chars;
    slot.length = name.length;
    ++usedSlots_;
    if (const IconDef* icon = FindIcon(Icons, name)) {
      DecodeIconStrokes(*icon, icons_.emplace_back());
      slot.icon = &icons_.back();
    }
  }
  last_ = i;
  return &slot;
}

void DrawCellIcon(double originX, double originY, const MapCell& cell) {
  const int column = KeyColumn(cell.key);
  if (!CellIconInView(CellCentreX(column), CellCentreY(column, KeyRow(cell.key)), originX, originY,
                      WorkWidth, WorkHeight))
    return;
  WorkAreaView();
  const PixelMapping map(originX, originY);
  std::vector<LineSegment> lines;
  ScreenSink sink{map, lines, {}};
  const CellIconResult result = WalkCellIcon(cell, sink);
  sink.Flush();
  if (result == CellIconResult::Corrupt) ReportDrawingError();
}

void DrawAllIcons(double originX, double originY, const MapNode* root) {
  PixelMapping map(originX, originY);
  map.Tabulate(WorkWidth, WorkHeight, IconMargin());
  IconStrokeCache cache;
  // The strokes of many cells go out together: every one is drawn in the same colour and
  // style, so the order in which their pixels are set changes nothing.
  constexpr std::size_t kBatch = 4096;
  LineBatch lines;
  const auto flush = [&] {
    Lines(lines.begin(), lines.count);
    lines.count = 0;
  };
  bool inWorkArea = false;
  const CullWindow view(originX, originY, WorkWidth, WorkHeight);
  ForEachCellPreOrder(root, [&](const MapCell& cell) {
    const int column = KeyColumn(cell.key);
    const int cx = CellCentreX(column), cy = CellCentreY(column, KeyRow(cell.key));
    if (!view.Contains(cx, cy)) return;
    if (!inWorkArea) WorkAreaView();
    inWorkArea = true;
    switch (AppendCellIconLines(cell, cache, map, lines)) {
      case CellIconResult::Missing:
        DrawMissingMark(map, cx, cy);
        break;
      case CellIconResult::Corrupt:
        flush();
        ReportDrawingError();
        break;
      case CellIconResult::Drawn:
        break;
    }
    if (lines.count >= kBatch) flush();
  });
  if (inWorkArea) flush();
}
