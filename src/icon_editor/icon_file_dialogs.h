#pragma once
// The icon library's save and load dialogs and the unsaved-changes question, on the icon
// file's reader and writer (icons/icon_file.h). Saving replaces the old file only once the
// new one is complete (base/safe_save.h).

#include <string_view>

#include "icons/icon_library.h"
#include "ui/save_dialog.h"

// Writes the whole library to the named file, after asking "File exists! Overwrite(Y)?"
// when it exists. True when the file was written completely. An empty name fails silently.
bool SaveIconFile(IconLibrary library, std::string_view name);
// Adds the icons of the named file to the library, with the messages for skipped icons,
// bad commands and a missing keyword as the reading meets them. True when the file opened,
// its first line is the header and it closed without an I/O error (a read error among the
// icons is shown and ends them, but keeps what was read); IconsChanged is then false. When
// it fails, Problem (if given) gets the reason in a line of text, for standard error.
bool LoadIconFile(IconLibrary& library, std::string_view name, std::string* problem = nullptr);

// Asks for the file name (CurrentIconFile, F1 for a directory) and saves; on success
// IconsChanged is false.
void SaveIconsDialog(IconLibrary library);
// Asks about unsaved changes, then for the file name, and loads.
void LoadIconsDialog(IconLibrary& library);
// The question about unsaved icon changes. True when the caller may go on (nothing to save,
// saved, or declined); false when the user pressed Esc or the save did not happen.
bool AskSaveIconChanges(IconLibrary library);

// The file the library was last loaded from or saved to (the last of several loads); empty
// for a new library. Ctrl+S in the Icon Editor menu saves to it (QuickSave).
extern std::string IconFileName;
QuickSaveResult QuickSaveIcons(IconLibrary library);
