#pragma once
// Names of files taken apart and put together, and whether two names are one file.

#include <string>
#include <string_view>

// True when both paths exist and name one file (through links or different spellings).
bool SameFile(std::string_view a, std::string_view b);
// The directory part of Path, "." when it has none.
std::string DirectoryOf(std::string_view path);
// The name after the last slash of Path: Path itself when it has none.
std::string FileNameOf(std::string_view path);
// Name taken relative to Directory, unless it is absolute.
std::string PathBeside(std::string_view directory, std::string_view name);
