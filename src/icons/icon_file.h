#pragma once
// The icon file and its dialogs. The file is text, one item per line, lines ended by CR LF
// (read with CR LF or LF alone):
//   ICONVER1.0
//   then per icon, in library order: ICON, the name, one line per command text, ENDICON
// Only the command texts are stored; the codes are rebuilt by ParseCommand on reading.
// Loading merges into the library: an icon whose name is already present is skipped.
// Saving replaces the old file only once the new one is complete (ui/safe_save.h).

#include <string>
#include <string_view>
#include <vector>

#include "icons/icon_library.h"

// The first line of every icon file.
inline constexpr std::string_view kIconFileHeader = "ICONVER1.0";

// Writes the whole library to the named file, after asking "File exists! Overwrite(Y)?"
// when it exists. True when the file was written completely. An empty name fails silently.
bool WriteIconFile(IconLibrary library, std::string_view name);
// Adds the icons of the named file to the library, with the messages for skipped icons,
// bad commands and a missing keyword. True when the file opened, its first line is the
// header and it closed without an I/O error; IconsChanged is then false.
bool ReadIconFile(IconLibrary& library, std::string_view name);
// The same reading without the screen, for the batch export: nothing is drawn and nothing
// waits. False when the file cannot be opened or read, or is not an icon file; Problem then
// says why in a few words. What the load goes past (bad commands, skipped icons, a missing
// keyword that ends the icons) is added to Warnings, one line each.
bool ReadIconFileQuietly(IconLibrary& library, std::string_view name, std::string& problem,
                         std::vector<std::string>& warnings);

// Asks for the file name (CurrentIconFile, F1 for a directory) and saves; on success
// IconsChanged is false.
void SaveIconsDialog(IconLibrary library);
// Asks about unsaved changes, then for the file name, and loads.
void LoadIconsDialog(IconLibrary& library);
// The question about unsaved icon changes. True when the caller may go on (nothing to save,
// saved, or declined); false when the user pressed Esc or the save did not happen.
bool AskSaveIconChanges(IconLibrary library);
