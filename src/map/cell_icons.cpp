/*
 * Decides which cells of a map can show in a view and turns icon commands into strokes that can be
 * reused at any cell. The cull window is worked out from the view and then tested against cell
 * centres, either directly or over a list sorted by height. The stroke cache looks each name up
 * once, decodes its icon around a centre of 0,0 and hands out pointers that stay valid as long as
 * the cache does.
 */
#include "map/cell_icons.h"

#include <algorithm>
#include <cstring>

CullWindow::CullWindow(const MapView& view) {
  const double s = view.scale, a = view.aspect;
  const double areaWidth = view.right, areaHeight = view.bottom;
  // Dividing by the scale turns the 20 pixels into map units: at scale 2 the margin is 10 + 20 =
  // 30 units.
  left = view.originX - 20 / s - 20;
  right = view.originX + (areaWidth + 20) / s + 20;
  // Map y grows upwards while pixels count downwards, so top is the larger limit and bottom is
  // reached by subtracting.
  top = view.originY + 20 / (s * a) + 20;
  bottom = view.originY - (areaHeight + 20) / (s * a) - 20;
}

void SortCellsByHeight(const MapNode* root, const MapView& strip, CellsByHeight& sorted) {
  sorted.entries.clear();
  const CullWindow window(strip);
  ForEachCellPreOrder(root, [&](const MapCell& cell) {
    const int column = KeyColumn(cell.key);
    const int cx = CellCentreX(column);
    // Only x is tested here; y is left to the searches for each strip.
    if (cx < window.left || cx > window.right) return;
    sorted.entries.push_back({CellCentreY(column, KeyRow(cell.key)), cell});
  });
  // Those searches need cy ascending, and the stable sort keeps equal heights in pre-order.
  std::stable_sort(sorted.entries.begin(), sorted.entries.end(),
                   [](const auto& a, const auto& b) { return a.cy < b.cy; });
}

// With the origin at the top left and scale 1, a picture 300 units wide takes centres with x from
// -40 to 340.
CullWindow WholeMapCullWindow(int width, int length) {
  const double wide = MapUnitsWide(width), high = MapUnitsHigh(length);
  return CullWindow(
      MapView{0, high, 1, 1, width, length, static_cast<int>(wide), static_cast<int>(high)});
}

int CellsOutside(const CullWindow& window, const MapNode* root) {
  int outside = 0;
  ForEachCellPreOrder(root, [&](const MapCell& cell) {
    const int column = KeyColumn(cell.key);
    outside += !window.Contains(CellCentreX(column), CellCentreY(column, KeyRow(cell.key)));
  });
  return outside;
}

// Works the limits out anew on each call; a walk over many cells should keep one CullWindow
// instead.
bool CellIconInView(int cx, int cy, const MapView& view) {
  return CullWindow(view).Contains(cx, cy);
}

void DecodeIconStrokes(const IconDef& icon, DecodedIcon& decoded) {
  decoded = DecodedIcon{};
  // Strokes met before a bad command word stay in the list, with corrupt set.
  decoded.corrupt = !DrawCommandList(
      icon.Commands, PenPoint{0, 0}, +1, [](PenPoint p) { return p; },
      [&](PenPoint from, PenPoint to) {
        decoded.strokes.push_back({from.x, from.y, to.x, to.y});
      });
  // The extremes let AppendCellIconLines check once per icon, not per stroke, that its end points
  // lie within the pixel tables.
  for (const IconStroke& s : decoded.strokes) {
    decoded.lowX = std::min({decoded.lowX, int{s.x1}, int{s.x2}});
    decoded.highX = std::max({decoded.highX, int{s.x1}, int{s.x2}});
    decoded.lowY = std::min({decoded.lowY, int{s.y1}, int{s.y2}});
    decoded.highY = std::max({decoded.highY, int{s.y1}, int{s.y2}});
  }
}

namespace {

// The length must not exceed the 8 bytes of the word; bytes beyond it stay zero, so equal names
// give equal words.
std::uint64_t NameChars(const IconName& name) {
  std::uint64_t chars = 0;
  std::memcpy(&chars, name.chars, name.length);
  return chars;
}

std::size_t SlotHash(std::uint64_t chars, std::uint8_t length) {
  // The multiplication comes before the shift, so the upper half of the product is used: its low
  // bits, which the mask keeps, depend on more of the name.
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
  // With 64 slots the check first holds at 32 used, as 2 * 33 > 64, and the table doubles. A free
  // slot therefore always remains to end the probing.
  if (2 * (usedSlots_ + 1) > slots_.size()) {  // at most half full
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
    for (const Slot& slot : old) {
      if (!slot.used) continue;
      // The mask has changed with the size, so each entry's place is worked out again.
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
    // A missing name keeps its slot with a null icon, so the library is not searched for it again.
    if (const IconDef* icon = FindIcon(library_, name)) {
      DecodeIconStrokes(*icon, icons_.emplace_back());
      icons_.back().index = icons_.size() - 1;
      slot.icon = &icons_.back();
    }
  }
  // Stored as an index after any growth, so it fits the current table.
  last_ = i;
  return &slot;
}
