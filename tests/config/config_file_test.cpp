/*
 * Checks ReadConfigFile on files written to a temporary directory. The table pairs each content
 * with the expected error, I/O code and three strings. After an exact header line the reader takes
 * the graphics, icon and map lines in that order, and a line that is absent gives an empty string.
 * When the file can't be opened or its header is wrong, all three strings stay empty.
 */
#include "config/config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/dos_files.h"
#include "support/test_support.h"

namespace {

struct ConfigCase {
  const char* what;
  const char* content;  // null: no file; "/": a directory
  ConfigError error;
  // Set only when the open fails: 2 is the DOS code for file not found, 5 for access denied. A
  // wrong header leaves it 0, because the file did open.
  int ioCode;
  // The whole line, not just its leading digit: "6 and more" comes back unchanged.
  const char* graphics;
  const char* iconFile;
  const char* mapFile;
};

// What start-up and the batch export each read from a configuration: start-up the graphics
// choice and both names, the export the icon file's name.
// clang-format off
const ConfigCase kConfigCases[] = {
  {"the examples'",        "HEXMAPED1.0\r\n6\r\nTERRAIN.ICO\r\nSAMPLE.MAP\r\n",
                           ConfigError::None, 0, "6", "TERRAIN.ICO", "SAMPLE.MAP"},
  {"line feeds only",      "HEXMAPED1.0\n4\n\n\n", ConfigError::None, 0, "4", "", ""},
  {"empty names",          "HEXMAPED1.0\r\n4\r\n\r\n\r\n", ConfigError::None, 0, "4", "", ""},
  {"a long choice line",   "HEXMAPED1.0\r\n6 and more\r\nA.ICO\r\n", ConfigError::None, 0,
                           "6 and more", "A.ICO", ""},
  {"no icon line",         "HEXMAPED1.0\r\n3 EGA please\r\n\r\nMAP.MAP\r\n", ConfigError::None, 0,
                           "3 EGA please", "", "MAP.MAP"},
  {"no final line end",    "HEXMAPED1.0\n9\nICONS.ICO", ConfigError::None, 0, "9", "ICONS.ICO", ""},
  {"the header alone",     "HEXMAPED1.0", ConfigError::None, 0, "", "", ""},
  {"a blank after header", "HEXMAPED1.0 \r\n6\r\nA\r\nB\r\n", ConfigError::NotAConfig, 0, "", "", ""},
  {"lower case",           "hexmaped1.0\r\n4\r\nA\r\nB\r\n", ConfigError::NotAConfig, 0, "", "", ""},
  {"an empty file",        "", ConfigError::NotAConfig, 0, "", "", ""},
  {"a map file",           "HEXMAPVER1.0\r\n10\r\n8\r\n", ConfigError::NotAConfig, 0, "", "", ""},
  {"no file",              nullptr, ConfigError::NotOpened, 2, "", "", ""},
  {"a directory",          "/", ConfigError::NotOpened, 5, "", "", ""},
};
// clang-format on

TEST(ConfigFile, ReadsWhatStartUpAndTheExportTake) {
  for (const ConfigCase& c : kConfigCases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case, so the "no file" case can't find a file written by the one before.
    TempDir dir;
    const std::string path = dir.file("PLOTWY.CFG");
    // The null test comes first because a std::string can't be built from a null pointer.
    if (c.content != nullptr && std::string(c.content) == "/")
      std::filesystem::create_directory(path);
    else if (c.content != nullptr)
      WriteWholeFile(path, c.content);
    const ConfigFile config = ReadConfigFile(path);
    EXPECT_EQ(config.error, c.error);
    EXPECT_EQ(config.ioCode, c.ioCode);
    EXPECT_EQ(config.line, 0);
    EXPECT_EQ(config.graphics, c.graphics);
    EXPECT_EQ(config.iconFile, c.iconFile);
    EXPECT_EQ(config.mapFile, c.mapFile);
    EXPECT_EQ(IOResult(), 0) << "nothing is left pending";
  }
}

TEST(ConfigFile, LinesAreCutTo255Characters) {
  TempDir dir;
  const std::string path = dir.file("PLOTWY.CFG");
  const std::string name(300, 'N');
  WriteWholeFile(path, "HEXMAPED1.0\r\n6\r\n" + name + "\r\n" + name + ".MAP\r\n");
  const ConfigFile config = ReadConfigFile(path);
  EXPECT_EQ(config.error, ConfigError::None);
  // The other 45 characters must be skipped, or they would be read as the map line. That line has
  // 304 characters, so its ".MAP" is cut off and both names are 255 times N.
  EXPECT_EQ(config.iconFile, name.substr(0, 255));
  EXPECT_EQ(config.mapFile, name.substr(0, 255));
}

}  // namespace
