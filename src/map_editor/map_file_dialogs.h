#pragma once
// The map's save and load dialogs and the unsaved-changes question, on the map file's reader
// and writer (map/map_file.h). Saving replaces the old file only once the new one is
// complete (base/safe_save.h).

#include <string>
#include <string_view>

#include "map/cell_tree.h"
#include "ui/save_dialog.h"

// The name offered by the map save and load dialogs; the one the user entered last.
extern std::string CurrentMapFile;
// The file the map was last loaded from or saved to, which Ctrl+S saves to and the window's
// title names; empty for a new map and after a load that failed.
extern std::string MapFileName;

// True when the caller may go on and discard the map: nothing changed, the map was saved,
// or the user declined to save. False when the user pressed Esc or the save did not happen.
bool AskSaveChanges(HexMap& map);
// Asks for the file name (CurrentMapFile, F1 for a directory) and saves; on success the
// map's changed is false.
void SaveMapDialog(HexMap& map);
// Ctrl+S: the map saved to MapFileName at once (QuickSave of ui/save_dialog.h).
QuickSaveResult QuickSaveMap(HexMap& map);
// Asks about unsaved changes, then for the file name, and loads.
void LoadMapDialog(HexMap& map);
// Discards the map and reads the named file into it. False for an empty name (nothing else
// happens then), and for any file that is not a readable map, after its message; the map
// is then empty. When it fails, Problem (if given) gets the reason in a line of text.
bool LoadMap(HexMap& map, std::string_view fileName, std::string* problem = nullptr);
