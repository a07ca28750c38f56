// PLOTWY.CFG: any content gives a result and three lines of bounded length, all empty unless
// the file is a configuration.

#include "config/config_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  DosFile file = OpenInput(data, size);
  const ConfigFile config = ReadConfigFile(file);
  if (config.error != ConfigError::None && config.error != ConfigError::NotAConfig) abort();
  for (const std::string* line : {&config.graphics, &config.iconFile, &config.mapFile}) {
    if (line->size() > 255) abort();
    if (config.error != ConfigError::None && !line->empty()) abort();
  }
  return 0;
}
