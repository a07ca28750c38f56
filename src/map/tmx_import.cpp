#include "map/tmx_import.h"

#include <algorithm>
#include <deque>
#include <utility>

#include "map/map_file.h"

namespace {

// Layer 1's occupied cells in ascending key order: column by column, each from row 1 up.
std::vector<MapCell> CellsOf(const TmxTileLayer& layer, int columns, int rows,
                             std::vector<std::string>& longNames) {
  std::vector<MapCell> cells;
  for (int column = 1; column <= columns; ++column)
    for (int row = 1; row <= rows; ++row) {
      const std::string& icon =
          layer.cells[static_cast<std::size_t>(rows - row) * static_cast<std::size_t>(columns) +
                      static_cast<std::size_t>(column - 1)];
      if (icon.empty()) continue;
      if (icon.size() > IconName::kCapacity &&
          std::find(longNames.begin(), longNames.end(), icon) == longNames.end())
        longNames.push_back(icon);
      cells.push_back({MakeCellKey(column, row), IconName(icon)});
    }
  return cells;
}

}  // namespace

std::vector<MapCell> ShallowInsertionOrder(const std::vector<MapCell>& cells) {
  std::vector<MapCell> order;
  order.reserve(cells.size());
  // Breadth first, so that every key's parent is in the tree before it. An equal key goes
  // right in the tree, so a range's middle is its first key of a run of equal keys.
  std::deque<std::pair<std::size_t, std::size_t>> ranges{{0, cells.size()}};
  while (!ranges.empty()) {
    const auto [low, high] = ranges.front();
    ranges.pop_front();
    if (low >= high) continue;
    std::size_t middle = low + (high - low) / 2;
    while (middle > low && cells[middle - 1].key == cells[middle].key) --middle;
    order.push_back(cells[middle]);
    ranges.emplace_back(low, middle);
    ranges.emplace_back(middle + 1, high);
  }
  return order;
}

bool MapFromTmx(const TmxMapData& data, HexMap& map, std::string& problem,
                std::vector<std::string>& warnings) {
  if (data.columns % 2 != 0) {
    problem = "an odd number of columns (" + std::to_string(data.columns) +
              "); a Plotwyn map has two for each unit of its width";
    return false;
  }
  const int width = data.columns / 2, length = data.rows;
  if (width < kMinMapWidth || width > kMaxMapWidth || length < kMinMapLength ||
      length > kMaxMapLength) {
    problem = "a map of " + std::to_string(data.columns) + " x " + std::to_string(data.rows) +
              " cells; Plotwyn's maps have " + std::to_string(2 * kMinMapWidth) + " to " +
              std::to_string(2 * kMaxMapWidth) + " columns and " + std::to_string(kMinMapLength) +
              " to " + std::to_string(kMaxMapLength) + " rows";
    return false;
  }
  if (data.layers.empty()) {
    problem = "a map without a tile layer";
    return false;
  }
  std::vector<std::string> longNames;
  const std::vector<MapCell> cells =
      CellsOf(data.layers.front(), data.columns, data.rows, longNames);
  ClearMap(map.root);
  map.width = static_cast<std::int16_t>(width);
  map.length = static_cast<std::int16_t>(length);
  for (const MapCell& cell : ShallowInsertionOrder(cells))
    if (!InsertCell(cell, map.root)) {
      ClearMap(map.root);
      problem = "not enough memory";
      return false;
    }
  for (const std::string& name : longNames)
    warnings.push_back("icon name \"" + name + "\" is longer than 8 characters; cut to \"" +
                       name.substr(0, IconName::kCapacity) + "\"");
  map.changed = false;
  return true;
}
