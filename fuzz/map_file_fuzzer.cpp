// The map file reader: any content gives either a map of a size the program can draw, or
// an empty map; a loaded map saves back to a file that loads into the same tree.

#include <string>

#include "fuzz_support.h"
#include "map/map_file.h"

namespace {

std::string Shape(const MapNode* root) {
  std::string out;
  ForEachCellPreOrder(root, [&](const MapCell& cell) {
    out += std::to_string(cell.key) + ':' + cell.iconName.str() + '\n';
  });
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteInput("input.map", data, size);
  HexMap map;
  if (LoadMap(map, "input.map")) {
    if (map.width < kMinMapWidth || map.width > kMaxMapWidth) abort();
    if (map.length < kMinMapLength || map.length > kMaxMapLength) abort();
    if (map.root != nullptr) {
      const std::string shape = Shape(map.root);
      DosFile file;
      Rewrite(file, "again.map");
      WriteMapFile(file, map);
      Close(file);
      if (IOResult() != 0) abort();
      HexMap again;
      if (!LoadMap(again, "again.map") || Shape(again.root) != shape) abort();
      ClearMap(again.root);
    }
  } else if (map.root != nullptr) {
    abort();
  }
  ClearMap(map.root);
  ClearKeyQueue();
  return 0;
}
