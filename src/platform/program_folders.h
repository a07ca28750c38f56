#pragma once
// The folders an installed program finds around it: the user's own data folder for the
// program and the data installed beside the program, and the few folder operations that
// setting up the first lets the program do.

#include <string>
#include <string_view>

// $XDG_DATA_HOME/plotwyn, or $HOME/.local/share/plotwyn when XDG_DATA_HOME is not set (or
// not an absolute path); empty when neither tells where the user's data goes.
std::string UserDataFolder();

// The examples installed with the program: $PLOTWYN_EXAMPLES when it is set (./run.sh
// sets it to the source tree's examples), else share/plotwyn/examples beside the bin
// folder of the running program. Empty when that is no folder.
std::string InstalledExamplesFolder();

bool IsFolder(std::string_view path);
// True when Path is a folder with a file of its own in it (subfolders do not count).
bool FolderHoldsFiles(std::string_view path);
// Each of these returns false with the system's words for the failure in Error.
bool MakeFolder(std::string_view path, std::string& error);  // and the folders above it
// Copies every regular file of From (not those of its subfolders) into To.
bool CopyFolderFiles(std::string_view from, std::string_view to, std::string& error);
bool ChangeFolder(std::string_view path, std::string& error);
