#include "map/map_file.h"

#include <cstdint>
#include <string>

#include "base/dos_errors.h"

namespace {

constexpr std::size_t kMagicLineLength = 255;
constexpr std::size_t kNameLineLength = 8;

// A file being read and where its reading failed.
struct MapReader {
  DosFile& file;
  MapReadResult result;

  // Notes a failure on the current line; the I/O code, if any, stays pending.
  bool Fail(MapFileError error, long line) {
    result.error = error;
    result.line = line;
    return false;
  }
  // A failed file operation on Line; false when one is pending.
  bool Check(long line) { return PeekIOResult() == 0 || Fail(MapFileError::Io, line); }

  // A whole number free-format, then the rest of its line skipped. Line: the number's.
  bool ReadNumberLine(std::int32_t& value, long& line) {
    ReadInteger(file, value);
    line = file.line;  // the delimiter after the number is still unread
    if (!Check(line)) return false;
    SkipLine(file);
    return Check(line);
  }
  bool ReadTextLine(std::string& text, std::size_t maxLength) {
    const long line = file.line;
    ReadLine(file, text, maxLength);
    return Check(line);
  }
  // An icon name follows its key whatever it holds: the end-of-file mark counts only where a
  // key could begin, so that a name made of a lone Ctrl-Z comes back as written.
  bool ReadNameLine(std::string& text) {
    const long line = file.line;
    ReadDataLine(file, text, kNameLineLength);
    return Check(line);
  }
};

bool InRange(std::int32_t value, int low, int high) { return value >= low && value <= high; }

// The width and length lines. A size the program cannot draw or export is refused; the
// map's size then stays as it was, as for a file that is not a map.
bool ReadMapSize(MapReader& reader, HexMap& map) {
  std::int32_t width = 0, length = 0;
  long line = 0;
  if (!reader.ReadNumberLine(width, line)) return false;
  if (!InRange(width, kMinMapWidth, kMaxMapWidth)) return reader.Fail(MapFileError::BadSize, line);
  if (!reader.ReadNumberLine(length, line)) {
    map.width = static_cast<std::int16_t>(width);  // a width read before a failure stays
    return false;
  }
  if (!InRange(length, kMinMapLength, kMaxMapLength))
    return reader.Fail(MapFileError::BadSize, line);
  map.width = static_cast<std::int16_t>(width);
  map.length = static_cast<std::int16_t>(length);
  return true;
}

// The cells to the end of the file, inserted in the file's order.
bool ReadCells(MapReader& reader, HexMap& map) {
  std::string name;
  CellRun run;
  while (!Eof(reader.file)) {
    std::int32_t key = 0;
    long line = 0;
    if (!reader.ReadNumberLine(key, line) || !reader.ReadNameLine(name)) return false;
    MapCell cell;
    cell.key = static_cast<CellKey>(static_cast<std::uint32_t>(key) & 0xFFFF);
    cell.iconName = name;
    if (!InsertCellInRun(cell, map.root, run)) return reader.Fail(MapFileError::OutOfMemory, line);
  }
  return true;
}

bool ReadMapLines(MapReader& reader, HexMap& map) {
  std::string magic;
  if (!reader.ReadTextLine(magic, kMagicLineLength)) return false;
  if (magic != kMapFileHeader) return reader.Fail(MapFileError::NotAMap, 1);
  return ReadMapSize(reader, map) && ReadCells(reader, map);
}

}  // namespace

MapReadResult ReadMapFile(std::string_view fileName, HexMap& map) {
  DosFile file;
  OpenRead(file, fileName);
  if (PeekIOResult() == 0) return ReadMapFile(file, map);
  ClearMap(map.root);
  return MapReadResult{MapFileError::Io, IOResult(), 0};
}

MapReadResult ReadMapFile(DosFile& file, HexMap& map) {
  ClearMap(map.root);
  MapReader reader{file, MapReadResult{}};
  // A read error that the end-of-file test met fails the read too, on the line it was on.
  if (ReadMapLines(reader, map)) reader.Check(file.line);
  reader.result.ioCode = IOResult();
  Close(file);
  const int closeCode = IOResult();
  if (reader.result.error == MapFileError::None && closeCode != 0)
    reader.result = MapReadResult{MapFileError::Io, closeCode, 0};
  if (reader.result.error == MapFileError::None)
    map.changed = false;
  else
    ClearMap(map.root);  // a partly read map is discarded
  return reader.result;
}

void WriteMapFile(DosFile& file, const HexMap& map) {
  WriteLine(file, kMapFileHeader);
  WriteLine(file, std::to_string(map.width));
  WriteLine(file, std::to_string(map.length));
  ForEachCellPreOrder(map.root, [&file](const MapCell& cell) {
    WriteLine(file, std::to_string(cell.key));
    WriteLine(file, cell.iconName.view());
    return PeekIOResult() == 0;
  });
}

std::string MapReadProblem(const MapReadResult& result) {
  switch (result.error) {
    case MapFileError::None:
      break;
    case MapFileError::NotAMap:
      return "not a hex map (its first line is not " + std::string(kMapFileHeader) + ")";
    case MapFileError::BadSize:
      return "map size out of range (width " + std::to_string(kMinMapWidth) + " to " +
             std::to_string(kMaxMapWidth) + ", length " + std::to_string(kMinMapLength) + " to " +
             std::to_string(kMaxMapLength) + ")";
    case MapFileError::Io:
      return SystemErrorText(result.ioCode);
    case MapFileError::OutOfMemory:
      return "not enough memory";
  }
  return {};
}

bool ReadMapQuietly(std::string_view fileName, HexMap& map, std::string& problem) {
  const MapReadResult result = ReadMapFile(fileName, map);
  problem = MapReadProblem(result);
  return result.error == MapFileError::None;
}
