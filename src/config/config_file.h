#pragma once
// PLOTWY.CFG, the configuration the program reads at start and the batch export reads beside
// a map; nothing writes it. Four text lines, ended by CR LF or LF alone: HEXMAPED1.0, the
// graphics choice (its first character counts), the icon library file and the map file.
// Reading reports a result; start-up and the export decide what it means to them.

#include <string>
#include <string_view>

#include "base/dos_files.h"

inline constexpr std::string_view kConfigFileName = "PLOTWY.CFG";
inline constexpr std::string_view kConfigFileHeader = "HEXMAPED1.0";

enum class ConfigError {
  None,
  NotOpened,   // the file could not be opened, with ioCode (2: there is none)
  NotAConfig,  // the first line is not the header
  Io,          // a read failed, with ioCode, on line
};

struct ConfigFile {
  ConfigError error = ConfigError::None;
  int ioCode = 0;
  long line = 0;  // the line a read failed on, counted from 1; 0 when none did
  // Lines 2 to 4, each up to 255 characters. Empty when the file is not a configuration, and
  // from the line a read failed on to the end: a line is taken only when read whole.
  std::string graphics, iconFile, mapFile;
};

ConfigFile ReadConfigFile(std::string_view path);
// The same from File, open for reading, which is closed afterwards.
ConfigFile ReadConfigFile(DosFile& file);
