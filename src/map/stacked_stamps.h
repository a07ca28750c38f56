#pragma once
// The icons that a map's layers 2 to 9 hold on one cell, set as one stamp. With every layer
// filled, each cell holds a stack of eight small icons at the same centre pixel; a map
// holds a few icons and their stamps (map/icon_stamps.h) take a dozen shapes in each
// direction, so that thousands of cells hold the same stack of stamps. The union of a
// stack's pixels is made once per walk and set as one stamp: the same pixels as setting
// the stamps one after the other, since all of them are set in one colour.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "map/cell_icons.h"
#include "map/cell_tree.h"
#include "map/icon_stamps.h"

// The stamps of the stacks met in one walk.
class StackedStampCache {
 public:
  static constexpr int kMostStacked = 8;  // layers 2 to 9

  // The union of the stamps of those Numbers (of Stamps; Count of them, 2 or more), made
  // the first time the stack is met. Hash: StackHash over the numbers.
  IconStamp Find(const IconStampCache& stamps, const std::int32_t* numbers, int count,
                 std::uint64_t hash);

  static std::uint64_t StackHash(std::uint64_t hash, std::int32_t number) {
    return (hash ^ static_cast<std::uint32_t>(number)) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
  }

 private:
  struct Made {
    std::uint64_t hash;
    std::size_t numbers;  // its stack's place in numbers_
    int count;
    std::size_t first;  // its masks' place in masks_
    int words, left, top, right, bottom;
  };
  std::vector<Made> made_;
  std::vector<std::int32_t> numbers_;
  std::vector<std::uint64_t> masks_;
  std::vector<std::int32_t> slots_;  // open addressing by hash, a power of two long; -1: free
  std::vector<std::uint8_t> scratch_;

  std::int32_t Make(const IconStampCache& stamps, const std::int32_t* numbers, int count,
                    std::uint64_t hash);
  void Grow();
};

// What one walk of the layers gathers for a cell: its stack of stamps and the centre pixel.
struct StackedCell {
  std::uint64_t hash;
  std::int32_t numbers[StackedStampCache::kMostStacked];
  int count;
  int x, y;
};

// The icons of the names met last in one walk, in front of the walk's cache: the layers of
// a map hold a few icons, met over and over.
class RecentIcons {
 public:
  // Met(name, icon), when given, hears of every name looked up in the library: each name
  // met at least once.
  template <typename Met>
  const DecodedIcon* Find(IconStrokeCache& icons, const IconName& name, Met&& met) {
    std::uint64_t chars;
    static_assert(sizeof name.chars == sizeof chars);
    std::memcpy(&chars, name.chars, sizeof chars);
    if (name.length < sizeof chars) chars &= (std::uint64_t{1} << (8 * name.length)) - 1;
    Entry& entry = entries_[((chars ^ name.length) * 0x9E3779B97F4A7C15ull) >> 60];
    if (!entry.used || entry.chars != chars || entry.length != name.length) {
      entry = Entry{chars, name.length, true, icons.Find(name)};
      met(name, entry.icon);
    }
    return entry.icon;
  }

 private:
  struct Entry {
    std::uint64_t chars = 0;
    std::uint8_t length = 0;
    bool used = false;
    const DecodedIcon* icon = nullptr;
  };
  Entry entries_[16];
};

// The cells gathered by one walk of the layers, kept from walk to walk so that a redraw
// allocates nothing once the first has run.
struct StackedCells {
  std::vector<StackedCell> cells;
  std::vector<MapCell> others;
  // A cell key is 16 bits: each key's place in Cells, valid while its walk number is the
  // walk's.
  std::vector<std::int32_t> placeOf = std::vector<std::int32_t>(1 << 16);
  std::vector<std::uint32_t> walkOf = std::vector<std::uint32_t>(1 << 16, 0);
  std::uint32_t walk = 0;

  // Emptied for the next walk, by the thread that walks.
  static StackedCells& Reused() {
    thread_local StackedCells gathered;
    gathered.cells.clear();
    gathered.others.clear();
    if (++gathered.walk == 0) {
      std::fill(gathered.walkOf.begin(), gathered.walkOf.end(), 0);
      gathered.walk = 1;
    }
    return gathered;
  }
  StackedCell& Of(CellKey key, int x, int y) {
    if (walkOf[key] != walk) {
      walkOf[key] = walk;
      placeOf[key] = static_cast<std::int32_t>(cells.size());
      cells.push_back(StackedCell{0, {}, 0, x, y});
    }
    return cells[static_cast<std::size_t>(placeOf[key])];
  }
};

// The icons of the trees Roots[0 .. Count - 1] (Count at most kMostStacked; the layers in
// order) through a sink that takes stamps (SinkTakesStamps in map/cell_icons.h) whose
// stamps set their lines' pixels: every cell's small icons as one stamp of its stack, the
// other icons (too large for a stamp, missing from the library) as WalkVisibleIcons draws
// them. False, with nothing drawn, when the sink cannot take stamps or an icon is corrupt:
// the caller then walks the layers one by one, which reports the fault after the layer
// that holds it. A sink with MetIcon(name, icon) hears of every icon name the walk looks up
// (map/kept_layer_picture.h keeps them).
template <typename Sink>
bool WalkStackedLayers(IconWalkState& state, const MapNode* const* roots, int count, Sink& sink) {
  if constexpr (!SinkTakesStamps<Sink>) {
    return false;
  } else {
    if (count > StackedStampCache::kMostStacked || !sink.StampsSetLinePixels()) return false;
    IconStampCache& stamps = state.stamps;
    StackedCells& gathered = StackedCells::Reused();
    std::vector<StackedCell>& cells = gathered.cells;
    std::vector<MapCell>& others = gathered.others;  // not stamped; drawn as WalkVisibleIcons does
    RecentIcons recent;
    bool corrupt = false;
    for (int layer = 0; layer < count && !corrupt; ++layer)
      ForEachCellPreOrder(roots[layer], [&](const MapCell& cell) {
        const int column = KeyColumn(cell.key);
        const int cx = CellCentreX(column), cy = CellCentreY(column, KeyRow(cell.key));
        if (!state.window.Contains(cx, cy)) return true;
        const DecodedIcon* icon = recent.Find(
            state.icons, cell.iconName, [&sink](const IconName& name, const DecodedIcon* met) {
              if constexpr (requires { sink.MetIcon(name, met); }) sink.MetIcon(name, met);
            });
        if (icon != nullptr && icon->corrupt) {
          corrupt = true;
          return false;
        }
        int x = 0, y = 0;
        const std::int32_t number = icon != nullptr ? stamps.FindNumber(*icon, cx, cy, x, y) : -1;
        if (number < 0) {
          others.push_back(cell);
          return true;
        }
        StackedCell& stacked = gathered.Of(cell.key, x, y);
        if (stacked.count == StackedStampCache::kMostStacked) {
          // A tree may hold a key twice (a hand-written companion file can): the icons
          // beyond a full stack are drawn on their own.
          others.push_back(cell);
          return true;
        }
        stacked.numbers[stacked.count++] = number;
        stacked.hash = StackedStampCache::StackHash(stacked.hash, number);
        return true;
      });
    if (corrupt) return false;
    if (!others.empty()) {
      // Their lines and circles set pixels of the same colour as the stamps, in any order.
      WalkIconsOfCells(
          state,
          [&others](auto&& visit) {
            for (const MapCell& cell : others) visit(cell);
          },
          sink);
    }
    StackedStampCache stacks;
    for (const StackedCell& cell : cells)
      sink.Stamp(cell.x, cell.y,
                 cell.count == 1 ? stamps.Stamp(cell.numbers[0])
                                 : stacks.Find(stamps, cell.numbers, cell.count, cell.hash));
    return true;
  }
}
