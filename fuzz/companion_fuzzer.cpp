// The companion file reader: any content gives either extras whose cells all lie on the
// map, written back byte for byte as read, or a result that names a line within the input
// and says why, with no extras left. Extras written anew read back to the same text.

#include <string>

#include "fuzz_support.h"
#include "map/companion_file.h"

namespace {

bool OnMap(CellKey key, const HexMap& map) {
  return CellOnMap(KeyColumn(key), KeyRow(key), map.width, map.length);
}

bool AllOnMap(const HexMap& map) {
  for (const MapPath& path : map.extras.paths)
    for (CellKey cell : path.cells)
      if (!OnMap(cell, map)) return false;
  for (const MapSide& side : map.extras.sides)
    if (!OnMap(side.cell, map)) return false;
  for (const MapLabel& label : map.extras.labels)
    if (!OnMap(label.cell, map)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HexMap map;
  map.width = 10;
  map.length = 12;
  DosFile file = OpenInput(data, size);
  const CompanionReadResult result = ReadCompanionFile(file, map);
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (result.error == CompanionError::None) {
    if (!AllOnMap(map) || CompanionText(map.extras) != input) abort();
    // Every item written anew (as after an edit) reads back to the same text.
    map.extras.readText.clear();
    const std::string written = CompanionText(map.extras);
    HexMap again;
    again.width = map.width;
    again.length = map.length;
    DosFile back;
    OpenReadBytes(back, written);
    if (ReadCompanionFile(back, again).error != CompanionError::None) abort();
    again.extras.readText.clear();
    if (CompanionText(again.extras) != written) abort();
    ClearExtras(again.extras);
  } else if (HasExtras(map.extras) || result.line < 0 || result.line > InputLines(data, size) ||
             CompanionProblem(result, "X.MPX").empty()) {
    abort();
  }
  ClearExtras(map.extras);
  return 0;
}
