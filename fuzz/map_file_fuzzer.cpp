// The map file reader: any content gives either a map of a size the program can draw, or
// a result that says why not and an empty map; a loaded map saves back to a file that loads
// into the same tree.

#include <string>

#include "base/safe_save.h"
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HexMap map;
  DosFile file = OpenInput(data, size);
  const MapReadResult result = ReadMapFile(file, map);
  if (result.line < 0 || result.line > InputLines(data, size)) abort();
  if (result.error == MapFileError::None) {
    if (map.width < kMinMapWidth || map.width > kMaxMapWidth) abort();
    if (map.length < kMinMapLength || map.length > kMaxMapLength) abort();
    if (map.root != nullptr) {
      const std::string shape = Shape(map.root);
      // Saved as the program saves it: a new file renamed over the last one.
      const std::string again = ScratchPath("again.map");
      const bool written = WriteThroughSafeSave(again, [&map](DosFile& out) {
                             WriteMapFile(out, map);
                             return true;
                           }).written;
      if (!written) abort();
      HexMap reread;
      if (ReadMapFile(again, reread).error != MapFileError::None || Shape(reread.root) != shape)
        abort();
      ClearMap(reread.root);
    }
  } else if (map.root != nullptr || MapReadProblem(result).empty() ||
             (result.error == MapFileError::Io) != (result.ioCode != 0)) {
    abort();
  }
  ClearMap(map.root);
  return 0;
}
