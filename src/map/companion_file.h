#pragma once
// The companion file beside a map file (SAMPLE.MAP -> SAMPLE.MPX): the map's extras
// (map/map_extras.h) as text that a person can read, write by hand and diff. Lines end in
// CR LF (read with CR LF or LF alone); the first is PLOTWYNMPX1.0, then one item a line:
//
//   # a comment (a blank line is kept too)
//   layer N "NAME"                        names layer N, 2 to 9
//   icon N C,R ICONNAME                   an icon on layer N at column C, row R
//   path KIND C,R C,R ... ["NAME"]        river, road or trail through the cells' centres
//   side KIND C,R EDGE ...                border or river along edges N NE SE S SW NW
//   label C,R "TEXT" [small|medium|large] [above|centre|below]
//   numbering "FORMAT" [first-column N] [first-row N] [rows-from top|bottom]
//             [position top|centre|bottom]    the map's hex numbers (map/hex_numbering.h)
//   reveal C,R C,R ...                    cells revealed to the players
//
// Texts are in double quotes with \" and \\; an icon name may be quoted too. A file read
// and written again without a change is the same byte for byte; after a change every item
// keeps its place, the icons of a layer written together where its first icon stood.
//
// A file with a bad line is not taken at all: the result names the line and why, and the
// map keeps no extras (the map itself is not touched). Reading and writing report results;
// the screens and the batch export turn them into messages.

#include <string>
#include <string_view>

#include "base/dos_files.h"
#include "map/cell_tree.h"

inline constexpr std::string_view kCompanionHeader = "PLOTWYNMPX1.0";

// The companion of a map file: its extension replaced by MPX in the extension's case
// (SAMPLE.MAP -> SAMPLE.MPX, island.map -> island.mpx), ".mpx" appended to a name without
// one (or one that is itself an MPX name).
std::string CompanionFileName(std::string_view mapFileName);

enum class CompanionError {
  None,
  NotACompanion,  // the first line is not the header
  BadLine,        // a line that cannot be read; Problem says why
  Io,             // a file operation failed with ioCode
  OutOfMemory,    // an icon found no room in the heap
};

struct CompanionReadResult {
  CompanionError error = CompanionError::None;
  int ioCode = 0;
  long line = 0;        // the line reading failed on, from 1; 0 when none
  std::string problem;  // for BadLine: e.g. "cell 31,4 is off the map"
};

// Discards the map's extras and reads the companion from File, open for reading, which is
// closed afterwards. Cells are checked against the map's width and length. On failure the
// map holds no extras. The map's cells and changed flag are left alone.
CompanionReadResult ReadCompanionFile(DosFile& file, HexMap& map);
// The same for the companion of a map file that was just read: no companion file is no
// extras and no error.
CompanionReadResult ReadCompanionOf(std::string_view mapFileName, HexMap& map);

// The same for companion text held in memory (its header first), as a Tiled map's
// properties carry some of its lines.
CompanionReadResult ReadCompanionFromText(std::string_view text, HexMap& map);

// The words of the scheme's numbering line after "numbering", e.g. "%C%1r" rows-from top.
std::string NumberingWords(const NumberingScheme& scheme);

// Writes the extras to File, open for writing; stops at the first failure and leaves its
// code pending.
void WriteCompanionFile(DosFile& file, const MapExtras& extras);
// The text WriteCompanionFile writes (lines ended by CR LF).
std::string CompanionText(const MapExtras& extras);

// A failed read in one line naming the file and the line, e.g. "SAMPLE.MPX line 4: unknown
// path kind "lake""; empty for a read that succeeded.
std::string CompanionProblem(const CompanionReadResult& result, std::string_view fileName);
