#pragma once
// The hex map file and its dialogs. The file is text, lines ended by CR LF (read with CR LF
// or LF alone): HEXMAPVER1.0, the width, the length, then per occupied cell its CellKey and
// on the next line its icon name, in pre-order of the map tree, so that reading the file
// back rebuilds the same tree. An empty map is never written. Saving replaces the old file
// only once the new one is complete (ui/safe_save.h).

#include <string>
#include <string_view>

#include "base/dos_files.h"
#include "map/cell_tree.h"

// The first line of every map file.
inline constexpr std::string_view kMapFileHeader = "HEXMAPVER1.0";

// The name offered by the map save and load dialogs; the one the user entered last.
extern std::string CurrentMapFile;

// The sizes the width and length dialogs allow, and so all that drawing and output handle.
inline constexpr int kMinMapWidth = 5, kMaxMapWidth = 50;
inline constexpr int kMinMapLength = 5, kMaxMapLength = 100;

// Writes the map's lines to File, which is open for writing; stops at the first failure
// and leaves its code pending.
void WriteMapFile(DosFile& file, const HexMap& map);

// True when the caller may go on and discard the map: nothing changed, the map was saved,
// or the user declined to save. False when the user pressed Esc or the save did not happen.
bool AskSaveChanges(HexMap& map);
// Asks for the file name (CurrentMapFile, F1 for a directory) and saves; on success the
// map's changed is false.
void SaveMapDialog(HexMap& map);
// Asks about unsaved changes, then for the file name, and loads.
void LoadMapDialog(HexMap& map);
// Discards the map and reads the named file into it. False for an empty name (nothing else
// happens then), and for any file that is not a readable map, after its message; the map
// is then empty.
bool LoadMap(HexMap& map, std::string_view fileName);

// The same reading without the screen, for the batch export: discards the map and reads the
// named file into it. False for a file that is not a readable map of a size in range, with
// Problem saying why in a few words (the map is then empty).
bool ReadMapQuietly(std::string_view fileName, HexMap& map, std::string& problem);
