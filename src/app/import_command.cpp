/*
 * Turns the words after the import command into a map file on disk. The words become a request,
 * the Tiled map and its tilesets are read whole into memory, and the global Map is filled from
 * them while warnings are gathered. The icons are then checked against a library, if one is known.
 * Only after that does the save begin, so a failure before it leaves OUT.MAP as it was. A step
 * that fails reports on standard error and ends the command with one of the export's status codes.
 */
#include "app/import_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/command_words.h"
#include "app/export_command.h"
#include "base/dos_files.h"
#include "base/paths.h"
#include "base/safe_save.h"
#include "config/config_file.h"
#include "icons/icon_file.h"
#include "map/cell_tree.h"
#include "map/companion_file.h"
#include "map/map_file.h"
#include "map/tmx_import.h"
#include "map/tmx_reader.h"
#include "platform/batch_console.h"
#include "ui/io_error.h"

const char kImportUsage[] =
    "Usage: plotwyn import [options] IN.tmx OUT.MAP\n"
    "Reads a Tiled map that plotwyn export wrote, and that Tiled may have changed and saved\n"
    "since, back into the map file OUT.MAP: the map's size, and each cell's icon from the\n"
    "\"icon\" property of its tile in the first tile layer. The further tile layers, the\n"
    "polylines of the classes river, road, trail, border and river-side, the text objects\n"
    "and the map's properties numbering and revealed go into the companion beside OUT.MAP\n"
    "(OUT.MPX), each point snapped to the nearest cell centre or edge. Layer data in CSV,\n"
    "XML or base64 (plain, gzip or zlib) and tilesets embedded or in files of their own are\n"
    "all read. OUT.MAP is written only when the whole Tiled map was read, and replaced only\n"
    "once the new file is complete. Its cells come in an order of the import's own, the\n"
    "middle one first, which keeps the map's tree shallow.\n"
    "  --icons FILE   the icon library the map's icons are checked against (default: the\n"
    "                 one named in a PLOTWY.CFG beside OUT.MAP, if there is one)\n"
    "  --strict       a warning (such as icons the library lacks) fails the import\n"
    "Exit status: 0 done, 1 bad input (a Tiled map that is missing, not well-formed, not\n"
    "laid out as the export lays one out, larger than 100 x 100 cells, or with a tile\n"
    "outside its tilesets or without an icon), 2 bad usage.\n";

namespace {

constexpr std::size_t kMostTmxBytes = 64u << 20;  // a full 100 x 100 map in XML tiles is ~0.5 MB

void Report(const std::string& subject, const std::string& problem) {
  std::fprintf(stderr, "plotwyn import: %s: %s\n", subject.c_str(), problem.c_str());
}

// Words the errno left by a failed ReadWholeFile, so it must be called before another library call
// can change it. EFBIG gets a text of its own, which names the limit in terms of a Tiled map.
std::string ReadError() {
  return errno == EFBIG ? std::string("too large for a Tiled map") : std::strerror(errno);
}

// The icon file to check against: --icons, else the one named in a PLOTWY.CFG beside the
// map file; empty when there is none.
std::string ChooseIconFile(const ImportRequest& request) {
  if (!request.iconFile.empty()) return request.iconFile;
  const std::string directory = DirectoryOf(request.mapFile);
  const std::string configuration = PathBeside(directory, kConfigFileName);
  if (!FileExists(configuration)) return {};
  // The library's name counts from the map's folder, not the current one: for maps/a.map, a
  // configured city.ico is looked for as maps/city.ico.
  const std::string icons = ReadConfigFile(configuration).iconFile;
  return icons.empty() ? std::string() : PathBeside(directory, icons);
}

// The names of the icons of the map's layers that Library lacks, each once, in one line; empty if
// none.
std::string MissingIcons(const HexMap& map, IconLibrary library) {
  std::vector<std::string> missing;
  // A name goes in the first time it is met, so the list keeps the order of the walk, layer 1
  // first.
  for (int layer = 1; layer <= kLastLayer; ++layer)
    ForEachCellPreOrder(LayerRoot(map, layer), [&](const MapCell& cell) {
      const std::string name = cell.iconName.str();
      if (!IconExists(library, cell.iconName) &&
          std::find(missing.begin(), missing.end(), name) == missing.end())
        missing.push_back(name);
    });
  std::string line;
  for (const std::string& name : missing) line += (line.empty() ? "" : ", ") + name;
  return line;
}

// The map file, with its companion when the Tiled map had extras: both new or both old. A
// companion left from an earlier map of that name goes once the new map is written, so
// that it is not read with a map it does not belong to.
bool WriteMap(const ImportRequest& request, const HexMap& map) {
  const std::string companion = CompanionFileName(request.mapFile);
  EraseSavesOnInterrupt(true);
  // Both kinds of save give the same result type, so one check below serves them. In the group
  // save, i follows the order of the names in the list: 0 is the map, 1 the companion.
  const SafeSaveResult save =
      HasExtras(map.extras) ? WriteGroupThroughSafeSave({request.mapFile, companion},
                                                        [&map](std::size_t i, DosFile& file) {
                                                          if (i == 0)
                                                            WriteMapFile(file, map);
                                                          else
                                                            WriteCompanionFile(file, map.extras);
                                                          return true;
                                                        })
                            : WriteThroughSafeSave(request.mapFile, [&map](DosFile& file) {
                                WriteMapFile(file, map);
                                return true;
                              });
  // Switched off before the result is looked at, so that neither return leaves it on.
  EraseSavesOnInterrupt(false);
  if (!save.written) {
    Report(request.mapFile, SystemErrorTextFor(request.mapFile, save.ioError));
    return false;
  }
  // Tested only after the save has succeeded. The map is in place by then, so a companion that
  // cannot be erased costs a warning and not the import.
  if (!HasExtras(map.extras) && FileExists(companion)) {
    EraseFile(companion);
    if (const int code = IOResult(); code != 0)
      Report(companion, "warning: the old companion could not be removed: " +
                            SystemErrorTextFor(companion, code));
  }
  return true;
}

}  // namespace

// Goes through the words from left to right and stops at the first error or the first --help,
// whichever comes earlier. The two file names reach request only on Run, but strict and iconFile
// may already be set when another result comes back.
ImportParse ParseImportArguments(const std::vector<std::string>& words, ImportRequest& request,
                                 std::string& error) {
  std::vector<std::string> files;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (TakeFileWord(word, optionsEnd, files)) continue;
    if (word == "--help") {
      return ImportParse::Help;
    } else if (word == "--strict") {
      request.strict = true;
    } else if (word == "--icons" || word.rfind("--icons=", 0) == 0) {
      // --icons has 7 characters and --icons= has 8. So --icons=a.ico, 13 long, carries its value
      // from position 8 on, while the bare option takes the next word and moves i past it. An
      // --icons= with nothing after it gives an empty value, refused below. When the option is
      // repeated, the last value holds.
      const bool inlineValue = word.size() > 7;
      if (!inlineValue && i + 1 >= words.size()) {
        error = "--icons needs a value";
        return ImportParse::BadUsage;
      }
      request.iconFile = inlineValue ? word.substr(8) : words[++i];
      if (request.iconFile.empty()) {
        error = "--icons needs a value";
        return ImportParse::BadUsage;
      }
    } else {
      error = "unknown option " + word;
      return ImportParse::BadUsage;
    }
  }
  if (files.size() != 2) {
    error = files.size() < 2 ? (files.empty() ? "missing the IN.tmx and OUT.MAP arguments"
                                              : "missing the OUT.MAP argument")
                             : "one IN.tmx and one OUT.MAP, not also " + files[2];
    return ImportParse::BadUsage;
  }
  request.tmxFile = files[0];
  request.mapFile = files[1];
  return ImportParse::Run;
}

int RunImportCommand(const std::vector<std::string>& words) {
  ImportRequest request;
  std::string error;
  switch (ParseImportArguments(words, request, error)) {
    case ImportParse::Help:
      std::fputs(kImportUsage, stdout);
      return kExportDone;
    case ImportParse::BadUsage:
      std::fprintf(stderr, "plotwyn import: %s\n", error.c_str());
      return kExportBadUsage;
    case ImportParse::Run:
      break;
  }
  // The map's temporary file never replaces anything, so the Tiled map is safe from it.
  if (SameFile(request.tmxFile, request.mapFile)) {
    Report(request.mapFile, "is the Tiled map itself; choose another OUT.MAP");
    return kExportBadUsage;
  }
  std::string document;
  if (!ReadWholeFile(request.tmxFile, kMostTmxBytes, document)) {
    Report(request.tmxFile, ReadError());
    return kExportBadInput;
  }
  const std::string directory = DirectoryOf(request.tmxFile);
  std::vector<std::string> tilesets;  // read, so never to be written over
  // Handed to ReadTmxMap to fetch a tileset's bytes; source counts from the Tiled map's folder.
  // The path is noted before the read, for the check against OUT.MAP further down.
  const TmxTilesetLoader loadTileset = [&](const std::string& source, std::string& bytes,
                                           std::string& problem) {
    tilesets.push_back(PathBeside(directory, source));
    if (ReadWholeFile(tilesets.back(), kMostTmxBytes, bytes)) return true;
    problem = ReadError();
    return false;
  };
  TmxMapData data;
  std::vector<std::string> warnings;
  HexMap& map = Map;
  // Each step works on what the one before it made, and the || stops at the first that fails, so
  // error holds that step's message. Whatever Map holds by then, the command returns without
  // saving it.
  if (!ReadTmxMap(document, loadTileset, data, error) || !MapFromTmx(data, map, error, warnings) ||
      !ExtrasFromTmx(data, map, error, warnings)) {
    Report(request.tmxFile, error);
    return kExportBadInput;
  }
  warnings.insert(warnings.begin(), data.warnings.begin(), data.warnings.end());
  const std::string iconFile = ChooseIconFile(request);
  // The tilesets and the icon file are read as the Tiled map is: the map may replace none.
  std::vector<std::string> inputs = tilesets;
  inputs.push_back(iconFile);
  // This check has to wait until here: the tilesets' names come out of the read, and the icon file
  // may come from a PLOTWY.CFG. An empty name means that no icon file was chosen.
  for (const std::string& input : inputs)
    if (!input.empty() && SameFile(input, request.mapFile)) {
      Report(request.mapFile, "is an input file; choose another OUT.MAP");
      return kExportBadUsage;
    }
  if (!iconFile.empty()) {
    std::vector<std::string> iconWarnings;
    if (!ReadIconFileQuietly(Icons, iconFile, error, iconWarnings)) {
      Report(iconFile, error);
      return kExportBadInput;
    }
    // All missing icons share one warning, so three of them still count as 1 in the --strict
    // message.
    if (const std::string missing = MissingIcons(map, Icons); !missing.empty())
      warnings.push_back("icons not in " + FileNameOf(iconFile) + ": " + missing);
  }
  // Printed before the --strict test, so that a refused import still shows what it was refused
  // for.
  for (const std::string& warning : warnings) Report(request.tmxFile, "warning: " + warning);
  if (request.strict && !warnings.empty()) {
    std::fprintf(stderr, "plotwyn import: --strict: %zu warning%s; nothing written\n",
                 warnings.size(), warnings.size() == 1 ? "" : "s");
    return kExportBadInput;
  }
  return WriteMap(request, map) ? kExportDone : kExportBadInput;
}
