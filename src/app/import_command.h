#pragma once
// plotwyn import: a Tiled map (TMX) that the export wrote, and that Tiled may have changed
// and saved, read back into a map file. Messages go to standard error, one line each; the
// map file is written only when the whole Tiled map was read, through a temporary file that
// replaces it once complete.

#include <string>
#include <vector>

struct ImportRequest {
  std::string tmxFile;
  std::string mapFile;
  std::string iconFile;  // empty: the one named in a PLOTWY.CFG beside the map, if any
  bool strict = false;   // a warning fails the import
};

extern const char kImportUsage[];

enum class ImportParse { Run, Help, BadUsage };
ImportParse ParseImportArguments(const std::vector<std::string>& words, ImportRequest& request,
                                 std::string& error);

// The whole command; Words are the arguments after "import". Returns the exit status: 0
// done, 1 bad input, 2 bad usage.
int RunImportCommand(const std::vector<std::string>& words);
