// The Tiled map reader and the import after it: any content gives either a map the program
// can draw, with every layer as large as the map and every path, side and label on its
// cells (a path from neighbour to neighbour), or a problem that says why not. An external
// tileset named "board.tsx" reads as a small fixed one, any other as missing.

#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "map/map_extras.h"
#include "map/map_file.h"
#include "map/tmx_import.h"
#include "map/tmx_reader.h"

namespace {

bool OnMap(const HexMap& map, CellKey key) {
  return CellOnMap(KeyColumn(key), KeyRow(key), map.width, map.length);
}

// Every path, side and label of the map on its cells, a path's cells neighbours in turn.
void CheckExtras(const HexMap& map) {
  for (const MapPath& path : map.extras.paths) {
    if (path.cells.size() < 2) abort();
    for (std::size_t i = 0; i < path.cells.size(); ++i) {
      HexEdge edge = HexEdge::N;
      if (!OnMap(map, path.cells[i]) ||
          (i > 0 && !EdgeBetween(path.cells[i - 1], path.cells[i], edge)))
        abort();
    }
  }
  for (const MapSide& side : map.extras.sides)
    if (!OnMap(map, side.cell) || side.edges.empty()) abort();
  for (const MapLabel& label : map.extras.labels)
    if (!OnMap(map, label.cell) || label.text.empty()) abort();
}

const char kTileset[] =
    "<tileset name=\"t\" tilewidth=\"60\" tileheight=\"60\" tilecount=\"3\" columns=\"3\">"
    "<tile id=\"0\"><properties><property name=\"icon\" value=\"FOREST\"/></properties></tile>"
    "<tile id=\"1\"><properties><property name=\"icon\" value=\"HILL\"/></properties></tile>"
    "</tileset>";

bool LoadTileset(const std::string& source, std::string& bytes, std::string& problem) {
  if (source != "board.tsx") {
    problem = "No such file or directory";
    return false;
  }
  bytes = kTileset;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TmxMapData tmx;
  std::string problem;
  const std::string_view document(reinterpret_cast<const char*>(data), size);
  if (!ReadTmxMap(document, LoadTileset, tmx, problem)) {
    if (problem.empty()) abort();
    return 0;
  }
  if (tmx.columns < 1 || tmx.columns > kMostTmxCells || tmx.rows < 1 || tmx.rows > kMostTmxCells ||
      tmx.layers.empty())
    abort();
  for (const TmxTileLayer& layer : tmx.layers)
    if (layer.cells.size() != static_cast<std::size_t>(tmx.columns * tmx.rows)) abort();
  HexMap map;
  std::vector<std::string> warnings;
  problem.clear();
  if (MapFromTmx(tmx, map, problem, warnings)) {
    if (map.width < kMinMapWidth || map.width > kMaxMapWidth || map.length < kMinMapLength ||
        map.length > kMaxMapLength)
      abort();
    ForEachCellPreOrder(map.root, [&](const MapCell& cell) {
      if (KeyColumn(cell.key) < 1 || KeyColumn(cell.key) > 2 * map.width || KeyRow(cell.key) < 1 ||
          KeyRow(cell.key) > map.length || cell.iconName.empty())
        abort();
    });
    problem.clear();
    if (ExtrasFromTmx(tmx, map, problem, warnings))
      CheckExtras(map);
    else if (problem.empty() || HasExtras(map.extras))
      abort();
    ClearExtras(map.extras);
    ClearMap(map.root);
  } else if (problem.empty() || map.root != nullptr) {
    abort();
  }
  return 0;
}
