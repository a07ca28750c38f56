#include "config/config_file.h"

#include "base/dos_files.h"

namespace {

// Reads the next line into Text; false, with Text empty and the failure noted, when the read
// fails.
bool ReadConfigLine(DosFile& file, std::string& text, ConfigFile& config) {
  const long line = file.line;
  ReadLine(file, text);
  if (PeekIOResult() == 0) return true;
  text.clear();
  config.error = ConfigError::Io;
  config.line = line;
  return false;
}

}  // namespace

ConfigFile ReadConfigFile(std::string_view path) {
  ConfigFile config;
  DosFile file;
  OpenRead(file, path);
  if (PeekIOResult() == 0) return ReadConfigFile(file);
  config.error = ConfigError::NotOpened;
  config.ioCode = IOResult();
  return config;
}

ConfigFile ReadConfigFile(DosFile& file) {
  ConfigFile config;
  std::string header;
  if (ReadConfigLine(file, header, config)) {
    if (header != kConfigFileHeader) {
      config.error = ConfigError::NotAConfig;
    } else if (ReadConfigLine(file, config.graphics, config) &&
               ReadConfigLine(file, config.iconFile, config)) {
      ReadConfigLine(file, config.mapFile, config);
    }
  }
  config.ioCode = IOResult();
  Close(file);
  IOResult();  // closing a file that was read reports nothing of use
  return config;
}
