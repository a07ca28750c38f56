// The map file reader: any content gives either a map of a size the program can draw, or
// a result that says why not and an empty map; a loaded map saves back to a file that loads
// into the same tree.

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

long LineCount(const std::uint8_t* data, std::size_t size) {
  long lines = 1;
  for (std::size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterScratchDirectory();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteInput("input.map", data, size);
  HexMap map;
  const MapReadResult result = ReadMapFile("input.map", map);
  if (result.line < 0 || result.line > LineCount(data, size)) abort();
  if (result.error == MapFileError::None) {
    if (map.width < kMinMapWidth || map.width > kMaxMapWidth) abort();
    if (map.length < kMinMapLength || map.length > kMaxMapLength) abort();
    if (map.root != nullptr) {
      const std::string shape = Shape(map.root);
      DosFile file;
      unlink("again.map");
      Rewrite(file, "again.map");
      WriteMapFile(file, map);
      Close(file);
      if (IOResult() != 0) abort();
      HexMap again;
      if (ReadMapFile("again.map", again).error != MapFileError::None || Shape(again.root) != shape)
        abort();
      ClearMap(again.root);
    }
  } else if (map.root != nullptr || MapReadProblem(result).empty() ||
             (result.error == MapFileError::Io) != (result.ioCode != 0)) {
    abort();
  }
  ClearMap(map.root);
  return 0;
}
