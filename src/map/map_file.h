#pragma once
// The hex map file. The file is text, lines ended by CR LF (read with CR LF or LF alone):
// HEXMAPVER1.0, the width, the length, then per occupied cell its CellKey and on the next
// line its icon name, in pre-order of the map tree, so that reading the file back rebuilds
// the same tree. An empty map is never written. Reading and writing report results; the
// screens (map_editor/map_file_dialogs.h) and the batch export turn them into messages.

#include <string>
#include <string_view>

#include "base/dos_files.h"
#include "map/cell_tree.h"

// The first line of every map file.
inline constexpr std::string_view kMapFileHeader = "HEXMAPVER1.0";

// The sizes the width and length dialogs allow, and so all that drawing and output handle.
inline constexpr int kMinMapWidth = 5, kMaxMapWidth = 50;
inline constexpr int kMinMapLength = 5, kMaxMapLength = 100;

enum class MapFileError {
  None,
  NotAMap,      // the first line is not the magic line
  BadSize,      // a width or length the program cannot draw or export
  Io,           // a file operation failed with ioCode
  OutOfMemory,  // a cell found no room in the heap (the heap's hook was called)
};

struct MapReadResult {
  MapFileError error = MapFileError::None;
  int ioCode = 0;  // the DOS code of the failed operation, for Io
  // The line reading failed on, counted from 1; 0 when the file could not be opened or
  // closed, or nothing failed.
  long line = 0;
};

// Discards the map's cells and reads the named file into it; nothing is shown and nothing
// waits. On success the map is unchanged (changed is false). On failure it holds no cell;
// its width and length are the ones read before the failure (a size out of range is not
// taken, nor is a width whose length is out of range).
MapReadResult ReadMapFile(std::string_view fileName, HexMap& map);
// The same from File, open for reading, which is closed afterwards.
MapReadResult ReadMapFile(DosFile& file, HexMap& map);

// Writes the map's lines to File, which is open for writing; stops at the first failure
// and leaves its code pending.
void WriteMapFile(DosFile& file, const HexMap& map);

// A failed read in a few words for a line of text, e.g. "map size out of range (width 5 to
// 50, length 5 to 100)"; empty for a read that succeeded.
std::string MapReadProblem(const MapReadResult& result);

// Reads the named file as ReadMapFile does, for the batch export. False for a file that is
// not a readable map of a size in range, with Problem saying why (MapReadProblem).
bool ReadMapQuietly(std::string_view fileName, HexMap& map, std::string& problem);
