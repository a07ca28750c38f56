#pragma once
// What a batch command of the program needs of its surroundings beyond the DOS-style
// files: whether standard error is a terminal (for a progress bar), a clock, paths, and a
// temporary file that an interrupt must not leave behind.

#include <string>
#include <string_view>

bool StandardErrorIsTerminal();
double MonotonicSeconds();  // seconds from an arbitrary start, never going back

// True when both paths exist and name one file (through links or different spellings).
bool SameFile(std::string_view a, std::string_view b);
// The directory part of Path, "." when it has none.
std::string DirectoryOf(std::string_view path);
// Name taken relative to Directory, unless it is absolute.
std::string PathBeside(std::string_view directory, std::string_view name);

// While set, an interrupt or termination signal erases this file before the process ends
// (with the signal's usual status). Empty clears it.
void EraseOnInterrupt(const std::string& path);
