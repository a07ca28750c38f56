#include "app/export_command.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "base/dos_files.h"
#include "base/memory.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/safe_save.h"
#include "config/config_file.h"
#include "icons/icon_file.h"
#include "map/cell_icons.h"
#include "map/cell_tree.h"
#include "map/companion_file.h"
#include "map/map_file.h"
#include "output/map_picture.h"
#include "output/pcx_writer.h"
#include "output/player_map.h"
#include "output/png_writer.h"
#include "output/strip_pipeline.h"
#include "output/svg_writer.h"
#include "output/tmx_writer.h"
#if PLOTWYN_HAVE_CAIRO
#include "output/vector_writer.h"
#endif
#include "platform/batch_console.h"
#include "platform/program_folders.h"
#include "ui/io_error.h"

namespace {

constexpr double kMinPrintableMm = 20;
constexpr double kMaxHexSizeMm = 1000;
constexpr double kMaxDpi = 10000;
constexpr int kMaxSheets = 10000;
constexpr double kProgressDelaySeconds = 0.5;  // a quicker export shows no bar
constexpr int kProgressWidth = 40;
constexpr int kMaxJobs = 256;
constexpr double kMaxScale = 10;  // the editor's Save PCX dialog takes up to 10
constexpr double kMaxPngScale = 100;

bool IsVectorFormat(ExportFormat format) {
  return format == ExportFormat::Svg || format == ExportFormat::Pdf;
}

// Why this build cannot write Format, empty when it can. The web page's build has neither
// zlib (PNG, and the Tiled map's tile picture) nor cairo (PDF); PCX and SVG need nothing.
std::string FormatLeftOut([[maybe_unused]] ExportFormat format) {
  const std::string others = " is not in this build; it writes pcx and svg";
#if !PLOTWYN_HAVE_ZLIB
  if (format == ExportFormat::Png) return "png (zlib)" + others;
  if (format == ExportFormat::Tmx) return "tmx (zlib)" + others;
#endif
#if !PLOTWYN_HAVE_CAIRO
  if (format == ExportFormat::Pdf) return "pdf (cairo)" + others;
#endif
  return {};
}

// The icon file named in a PLOTWY.CFG beside the map, taken relative to the map; empty
// when there is no such file or it names none.
std::string ConfiguredIconFile(const std::string& mapFile, std::string& configuration) {
  const std::string directory = DirectoryOf(mapFile);
  // Set even when the file turns out not to exist, because the caller uses the path for its
  // message and for the check that the output is not an input.
  configuration = PathBeside(directory, kConfigFileName);
  if (!FileExists(configuration)) return {};
  // Any failure up to the icon line leaves it empty.
  const std::string icons = ReadConfigFile(configuration).iconFile;
  return icons.empty() ? std::string() : PathBeside(directory, icons);
}

void Report(const std::string& subject, const std::string& problem) {
  std::fprintf(stderr, "plotwyn export: %s: %s\n", subject.c_str(), problem.c_str());
}

// A bar on standard error, drawn only when it is a terminal and the export has taken more
// than a moment.
struct ProgressBar {
  // Both initialisers run when the bar is created, so the delay is counted from the start of
  // writing and not from the start of the program.
  bool terminal = StandardErrorIsTerminal();
  double start = MonotonicSeconds();
  bool shown = false;
  int percent = -1;  // as last drawn

  void Update(int done, int total) {
    // Skips calls that would draw the same percentage again, and a total of zero, which would
    // otherwise be a division by zero.
    if (!terminal || total <= 0 || done * 100 / total == percent) return;
    // Returning here leaves percent unset, so a later call with the same percentage can still draw
    // the bar once the delay is over.
    if (!shown && MonotonicSeconds() - start < kProgressDelaySeconds) return;
    shown = true;
    percent = done * 100 / total;
    // Integer division rounds down: 37 of 100 gives 37 * 40 / 100 = 14 marks and 26 dots. Done
    // must not exceed total, or the number of dots would go below zero and turn into a huge size.
    const int filled = done * kProgressWidth / total;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kProgressWidth - filled), '.');
    std::fprintf(stderr, "\rplotwyn export [%s] %3d%%", bar.c_str(), percent);
    std::fflush(stderr);
  }
  void Finish() {
    if (!shown) return;
    // Overwrites the line with blanks and returns to its start. The bar's line is 62 characters
    // long, 40 for the bar and 22 around it, so the 65 blanks cover it.
    std::fprintf(stderr, "\r%*s\r", kProgressWidth + 25, "");
    std::fflush(stderr);
  }
};

#if PLOTWYN_HAVE_ZLIB
// The PNG's resolution: --dpi's, else what --hex-size makes of the scale; 0 for none.
double PngDotsPerInch(const ExportRequest& request) {
  if (request.dpiGiven) return request.dpi;
  if (!request.hexSizeGiven) return 0;
  return 20 * request.scale * request.aspect / request.hexSizeMm * 25.4;
}
#endif

PcxOptions RasterOptions(const ExportRequest& request) {
  PcxOptions options;
  options.Hexagons = request.grid;
  options.Icons = request.icons;
  options.Inverse = request.inverse;
  options.Scale = request.scale;
  options.Aspect = request.aspect;
  options.Numbers = request.numbers;
  options.Numbering = request.numbering;
  options.Player = request.player;
  options.HatchHidden = request.hatchHidden;
  options.Revealed = Map.extras.revealed;
  options.Extras = request.extras;
  return options;
}

VectorOptions VectorOptionsOf(const ExportRequest& request) {
  VectorOptions options;
  options.grid = request.grid;
  options.icons = request.icons;
  options.inverse = request.inverse;
  options.aspect = request.aspect;
  options.hexSizeMm = request.hexSizeMm;
  options.paper = request.paper;
  options.marginMm = request.marginMm;
  options.overlapMm = request.overlapMm;
  options.numbers = request.numbers;
  options.numbering = request.numbering;
  options.player = request.player;
  options.hatchHidden = request.hatchHidden;
  options.revealed = Map.extras.revealed;
  options.extras = request.extras;
  options.whiteBackground = request.whiteBackground;
  options.title = request.mapFile == "-" ? "standard input" : FileNameOf(request.mapFile);
  return options;
}

// Checks that need the map's size: the raster must fit the band, a poster a sane number
// of sheets, a vector picture a sane size. Empty when fine.
std::string CheckPictureSize(const ExportRequest& request, const HexMap& map) {
  if (request.format == ExportFormat::Tmx) return {};  // Tiled draws the cells; tiles are small
  if (IsVectorFormat(request.format)) {
    const VectorLayout layout = LayOutVectorPicture(map.width, map.length, VectorOptionsOf(request),
                                                    request.format == ExportFormat::Pdf);
    // The size first: past it the sheets are no longer counted to the last one.
    if (const std::string problem = VectorLayoutProblem(layout); !problem.empty())
      return problem + "; choose a smaller --hex-size or an --aspect nearer 1";
    // One factor is widened before multiplying, so the product is computed as a long and not as an
    // int.
    const long sheets = static_cast<long>(layout.columns) * layout.rows;
    if (sheets > kMaxSheets)
      return "the poster would need " + std::to_string(sheets) + " sheets (at most " +
             std::to_string(kMaxSheets) + "); choose a smaller --hex-size";
    return {};
  }
  const PictureGeometry g =
      PcxPictureGeometry(map.width, map.length, request.scale, request.aspect);
  // PCX and PNG have separate limits, so a picture too large for one may be accepted for the
  // other.
  const bool fits = request.format == ExportFormat::Pcx ? PcxPictureFits(g) : PictureFitsBand(g);
  if (!fits)
    return "the picture of " + std::to_string(g.X + 1) + " x " + std::to_string(g.Y + 1) +
           " pixels is too large; choose a smaller --scale or --aspect";
  return {};
}

// The icon file to read: --icons, else the one named in a PLOTWY.CFG beside the map;
// Origin says where a configured one was named and Configuration is that PLOTWY.CFG (it
// was read, so it is an input too). Empty when there is none or no icon is drawn: then no
// icon file is read at all, not even one that --icons names.
std::string ChooseIconFile(const ExportRequest& request, std::string& origin,
                           std::string& configuration) {
  // Leaves Configuration empty too, so a PLOTWY.CFG that was not read is not treated as an input
  // that the output must avoid.
  if (!request.icons) return {};
  if (!request.iconFile.empty()) return request.iconFile;
  const std::string iconFile = ConfiguredIconFile(request.mapFile, configuration);
  if (!iconFile.empty()) origin = " (named in " + configuration + ")";
  return iconFile;
}

// What the export met that it can go past: each goes to standard error as it is found, and
// with --strict any of them fails the export before anything is written.
struct Warnings {
  int count = 0;
  void Add(const std::string& subject, const std::string& warning) {
    Report(subject, "warning: " + warning);
    ++count;
  }
};

// Cells whose icon names the library lacks, in one line: how many cells, and each name with
// its cells, the most used first.
void WarnOfMissingIcons(const std::string& mapName, const std::string& iconFile,
                        Warnings& warnings) {
  // A list searched from the start for each cell that lacks its icon; the cost grows with the
  // number of different missing names, not with the size of the library.
  std::vector<std::pair<std::string, int>> missing;
  int cells = 0;
  ForEachCellPreOrder(Map.root, [&](const MapCell& cell) {
    // Reads the shared Map and Icons, so both must be loaded before this function is called.
    if (IconExists(Icons, cell.iconName)) return;
    ++cells;
    const std::string name(cell.iconName.view());
    const auto at = std::find_if(missing.begin(), missing.end(),
                                 [&](const auto& entry) { return entry.first == name; });
    if (at == missing.end())
      missing.emplace_back(name, 1);
    else
      ++at->second;
  });
  if (cells == 0) return;
  std::stable_sort(missing.begin(), missing.end(), [](const auto& a, const auto& b) {
    // More cells first, then by name. With oak missing in three cells and elm and ash in one each,
    // the line lists oak (3), ash (1), elm (1) after "5 cells name icons not in".
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  std::string line = std::to_string(cells) + (cells == 1 ? " cell names" : " cells name") +
                     (missing.size() == 1 ? " an icon" : " icons") + " not in " +
                     FileNameOf(iconFile) + ":";
  for (std::size_t i = 0; i < missing.size(); ++i)
    line +=
        (i == 0 ? " " : ", ") + missing[i].first + " (" + std::to_string(missing[i].second) + ")";
  warnings.Add(mapName, line);
}

// The files refuse a folder as access denied, and find no file at the end of links that go
// round in a loop, as DOS did; the system's own words for them are that it is a directory
// and that there are too many levels of links.
std::string InFolderWords(const std::string& path, const std::string& problem) {
  if (IsFolder(path)) return std::strerror(EISDIR);
  return FollowLinks(path).empty() ? std::strerror(ELOOP) : problem;
}

// Loads the map and the icons into the program's one map and library. False after the
// message.
bool LoadInputs(const ExportRequest& request, const std::string& mapFile,
                const std::string& iconFile, const std::string& origin, Warnings& warnings) {
  const std::string mapName = request.mapFile == "-" ? "standard input" : request.mapFile;
  std::string problem;
  if (!ReadMapQuietly(mapFile, Map, problem)) {
    Report(mapName, InFolderWords(mapFile, problem));
    return false;
  }
  // A companion that cannot be read leaves the map without its extras, as in the editor.
  if (request.mapFile != "-") {
    const CompanionReadResult extras = ReadCompanionOf(mapFile, Map);
    if (extras.error != CompanionError::None)
      warnings.Add(mapName, CompanionProblem(extras, CompanionFileName(mapFile)) +
                                "; the map is drawn without its extras");
  }
  if (iconFile.empty()) {
    if (request.icons && Map.root != nullptr)
      warnings.Add(mapName,
                   "no icon file (no --icons, no PLOTWY.CFG naming one beside the map); "
                   "placed icons show as missing");
    return true;
  }
  std::vector<std::string> iconWarnings;
  const bool loaded = ReadIconFileQuietly(Icons, iconFile, problem, iconWarnings);
  for (const std::string& warning : iconWarnings) warnings.Add(iconFile, warning);
  if (!loaded) {
    Report(iconFile + origin, InFolderWords(iconFile, problem));
    return false;
  }
  WarnOfMissingIcons(mapName, iconFile, warnings);
  const auto warnOffTheMap = [&](int off, const char* outOf) {
    if (off > 0)
      warnings.Add(mapName, std::to_string(off) +
                                (off == 1 ? " cell lies off the map and is"
                                          : " cells lie off the map and are") +
                                " left out of the " + outOf);
  };
#if PLOTWYN_HAVE_ZLIB
  if (request.format == ExportFormat::Tmx) warnOffTheMap(TmxCellsOffTheMap(Map), "Tiled layer");
#endif
  if ((request.format == ExportFormat::Svg || request.format == ExportFormat::Pdf) && request.icons)
    warnOffTheMap(CellsOutside(WholeMapCullWindow(Map.width, Map.length), Map.root), "picture");
  return true;
}

// The workers asked for: --jobs, or one per core. The writers use as many as the heap holds.
int Jobs(const ExportRequest& request) {
  // The cast is exact because CheckExportRanges has already limited a given number to whole values
  // from 1 to 256.
  return request.jobsGiven ? static_cast<int>(request.jobs) : DefaultStripJobs();
}

// One picture to Sink; Problem says why when it could not be written for a reason of its
// own (the sink's failures are the caller's to tell).
bool WritePicture(const ExportRequest& request, const ByteSink& sink, ProgressBar& bar,
                  std::string& problem) {
  const auto progress = [&bar](int done, int total) { bar.Update(done, total); };
  switch (request.format) {
    case ExportFormat::Pcx: {
      PcxStripHooks hooks;
      const int strips =
          StripCount(PcxPictureGeometry(Map.width, Map.length, request.scale, request.aspect));
      hooks.afterStrip = [&bar, strips](int strip) {
        bar.Update(strip + 1, strips);
        return true;
      };
      const PcxEnd end =
          WritePcxPicture(Map, Icons, RasterOptions(request), sink, hooks, Jobs(request)).end;
      if (end == PcxEnd::NoBlock) problem = "not enough memory";
      if (end == PcxEnd::TooLarge) problem = "picture too large";
      return end == PcxEnd::Completed;
    }
    case ExportFormat::Png: {
#if PLOTWYN_HAVE_ZLIB
      const PngEnd end = WritePngPicture(Map, Icons, RasterOptions(request), sink, progress,
                                         PngDotsPerInch(request), Jobs(request));
      if (end == PngEnd::NoBlock) problem = "not enough memory";
      if (end == PngEnd::TooLarge) problem = "picture too large";
      return end == PngEnd::Completed;
#else
      break;  // refused before: FormatLeftOut
#endif
    }
    case ExportFormat::Svg:
      if (!WriteCheckedSvgPicture(Map, Icons, VectorOptionsOf(request), sink, problem))
        return false;
      progress(1, 1);
      return true;
    case ExportFormat::Pdf:
#if PLOTWYN_HAVE_CAIRO
      return WriteVectorPicture(Map, Icons, VectorOptionsOf(request), true, sink, progress,
                                problem);
#else
      break;  // refused before: FormatLeftOut
#endif
    case ExportFormat::Tmx:
      break;  // three files: WriteTiledMap
  }
  return false;
}

// What --layers, --no-paths and --no-labels leave out of a Tiled map, set aside in Map while
// its files are written and put back afterwards.
struct ExtrasSetAside {
  const ExtrasChoice& choice;
  MapExtras aside;
  MapNode* layerOne = nullptr;
  void Swap() {
    MapExtras& e = Map.extras;
    if (!choice.paths) std::swap(e.paths, aside.paths), std::swap(e.sides, aside.sides);
    if (!choice.labels) std::swap(e.labels, aside.labels);
    for (int layer = kFirstExtraLayer; layer <= kLastLayer; ++layer)
      if (!choice.layers[layer]) std::swap(e.layers[layer].root, aside.layers[layer].root);
    if (!choice.layers[1]) std::swap(Map.root, layerOne);
  }
};

bool WriteTiledMap([[maybe_unused]] const ExportRequest& request) {
#if PLOTWYN_HAVE_ZLIB
  // Without icons the layer is empty (Tiled draws its own grid).
  HexMap empty;
  empty.width = Map.width;
  empty.length = Map.length;
  ExtrasSetAside setAside{request.extras, {}, nullptr};
  setAside.Swap();
  const TmxFileResult result = WriteTmxFiles(
      request.icons ? Map : empty, Icons, request.scale, request.aspect, request.numbers,
      request.outputFile, request.numbering, request.player ? &Map.extras.revealed : nullptr);
  setAside.Swap();
  if (result.written) return true;
  Report(request.outputFile, result.ioError != 0
                                 ? SystemErrorTextFor(request.outputFile, result.ioError)
                                 : result.problem);
#endif
  return false;
}

// The picture to standard output, as it is drawn.
bool WriteToStandardOutput(const ExportRequest& request, ProgressBar& bar) {
  bool failed = false;
  const ByteSink sink = [&failed](const std::uint8_t* data, std::size_t size) {
    // Once a write has failed, no later block is tried. Continuing after a gap would produce a
    // damaged stream.
    failed = failed || !WriteStandardOutput(data, size);
    return !failed;
  };
  std::string problem;
  const bool written = WritePicture(request, sink, bar, problem);
  // The flush comes before the verdict, since buffered output may fail only when it is finally
  // sent. It stands first in the condition so that it runs even after a failed write.
  if (!FlushStandardOutput() || failed) {
    Report("standard output", std::strerror(errno));
    return false;
  }
  if (!written) Report("standard output", problem);
  return written;
}

// The picture through a temporary file beside OUTPUT, which replaces it only when complete.
bool WriteToFile(const ExportRequest& request, ProgressBar& bar) {
  std::string problem;
  const SafeSaveResult save = WriteThroughSafeSave(request.outputFile, [&](DosFile& file) {
    return WritePicture(request, FileSink(file), bar, problem);
  });
  if (save.written) return true;
  Report(request.outputFile,
         InFolderWords(
             request.outputFile,
             save.ioError != 0 ? SystemErrorTextFor(request.outputFile, save.ioError) : problem));
  return false;
}

// The output; false after the message.
bool WriteOutput(const ExportRequest& request) {
  ProgressBar bar;
  EraseSavesOnInterrupt(true);
  const bool written = request.format == ExportFormat::Tmx ? WriteTiledMap(request)
                       : request.outputFile == "-"         ? WriteToStandardOutput(request, bar)
                                                           : WriteToFile(request, bar);
  EraseSavesOnInterrupt(false);
  bar.Finish();
  return written;
}

}  // namespace

std::string CheckExportRanges(const ExportRequest& r) {
  auto number = [](double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return std::string(text);
  };
  // An option's value as the user wrote it; a value the export worked out, as a number.
  auto given = [&r, &number](std::string_view option, double value) {
    const auto typed = r.written.find(option);
    return typed != r.written.end() ? typed->second : number(value);
  };
  if (r.jobsGiven && !(r.jobs >= 1 && r.jobs <= kMaxJobs && r.jobs == std::floor(r.jobs)))
    return "--jobs: " + given("--jobs", r.jobs) + " is out of range (a whole number, 1 to 256)";
  if (r.heapGiven &&
      !(r.heapBudget >= 0 && r.heapBudget <= 1e15 && r.heapBudget == std::floor(r.heapBudget)))
    return "--heap: " + given("--heap", r.heapBudget) +
           " is out of range (a whole number of bytes)";
  if (r.dpiGiven && !(r.dpi > 0 && r.dpi <= kMaxDpi))
    return "--dpi: " + given("--dpi", r.dpi) + " is out of range (0 < D <= " + number(kMaxDpi) +
           ")";
  if (r.hexSizeGiven && !(r.hexSizeMm > 0 && r.hexSizeMm <= kMaxHexSizeMm))
    return "--hex-size: " + given("--hex-size", r.hexSizeMm) +
           " is out of range (0 < MM <= " + number(kMaxHexSizeMm) + ")";
  if (!(r.aspect > 0 && r.aspect < 10))
    return "--aspect: " + given("--aspect", r.aspect) + " is out of range (0 < A < 10)";
  // A PNG prints true-scale boards (25.4 mm hexagons at 600 dpi take a scale of 34.6); the
  // band's 16-bit fields then bound its size, and so its memory and time.
  const double maxScale = r.format == ExportFormat::Png ? kMaxPngScale : kMaxScale;
  if (!(r.scale > 0 && r.scale < maxScale)) {
    const std::string range = ", out of range (0 < S < " + number(maxScale) + ")";
    if (r.dpiGiven && r.hexSizeGiven && r.format == ExportFormat::Png)
      return "--hex-size and --dpi give a scale of " + number(r.scale) + range;
    return "--scale: " + given("--scale", r.scale) + " is" + range.substr(1);
  }
  const PaperSize paper = PaperDimensions(r.paper);
  const double shortSide = std::min(paper.width, paper.height);
  const double maxMargin = (shortSide - kMinPrintableMm) / 2;
  if (!(r.marginMm >= 0 && r.marginMm <= maxMargin))
    return "--margin: " + given("--margin", r.marginMm) + " is out of range (0 to " +
           number(maxMargin) + " mm on this paper)";
  const double maxOverlap = (shortSide - 2 * r.marginMm) / 2;
  if (!(r.overlapMm >= 0 && r.overlapMm <= maxOverlap))
    return "--overlap: " + given("--overlap", r.overlapMm) + " is out of range (0 to " +
           number(maxOverlap) + " mm, half the printable width)";
  return {};
}

int RunExportCommand(const std::vector<std::string>& words) {
  ExportRequest request;
  std::string error;
  switch (ParseExportArguments(words, request, error)) {
    case ExportParse::Help:
      std::fputs(ExportUsage().c_str(), stdout);
      return kExportDone;
    case ExportParse::BadUsage:
      std::fprintf(stderr, "plotwyn export: %s\n", error.c_str());
      return kExportBadUsage;
    case ExportParse::Run:
      break;
  }
  if (const std::string missing = FormatLeftOut(request.format); !missing.empty()) {
    std::fprintf(stderr, "plotwyn export: %s\n", missing.c_str());
    return kExportBadUsage;
  }
  if (const std::string range = CheckExportRanges(request); !range.empty()) {
    std::fprintf(stderr, "plotwyn export: %s\n", range.c_str());
    return kExportBadInput;
  }
  if (request.outputFile == "-" && StandardOutputIsTerminal()) {
    std::fprintf(stderr,
                 "plotwyn export: standard output is a terminal; redirect it or name "
                 "an OUTPUT file\n");
    return kExportBadUsage;
  }
  std::string origin, configuration;
  const std::string iconFile = ChooseIconFile(request, origin, configuration);
  // Writing over an input would destroy it: every file the export writes is checked (a
  // Tiled map writes three). Their temporary files never replace anything.
  std::vector<std::string> written = {request.outputFile};
#if PLOTWYN_HAVE_ZLIB
  if (request.format == ExportFormat::Tmx) {
    const TmxFileNames names = TmxFilesWritten(request.outputFile);
    written = {names.map, names.tileset, names.image};
  }
#endif
  // The map's companion beside it is read too.
  const std::string companion = request.mapFile == "-" ? "" : CompanionFileName(request.mapFile);
  for (const std::string& input : {request.mapFile, companion, iconFile, configuration})
    for (const std::string& output : written)
      if (!input.empty() && input != "-" && output != "-" && SameFile(input, output)) {
        Report(output, "is an input file; choose another OUTPUT");
        return kExportBadUsage;
      }
  // A map on standard input is read from a copy, as the reader reads files by name.
  std::string mapFile = request.mapFile;
  if (mapFile == "-") {
    mapFile = CopyStandardInputToFile();
    if (mapFile.empty()) {
      Report("standard input", std::strerror(errno));
      return kExportBadInput;
    }
  }
  if (request.heapGiven) SetHeapBudget(static_cast<std::size_t>(request.heapBudget));
  Warnings warnings;
  const bool loaded = LoadInputs(request, mapFile, iconFile, origin, warnings);
  if (request.mapFile == "-") EraseInputCopy(mapFile);
  if (!loaded) return kExportBadInput;
  // The map's own scheme, unless the options give one.
  if (!request.numberingGiven && Map.extras.hasNumbering) request.numbering = Map.extras.numbering;
  if (request.player) {
    if (Map.extras.revealed == nullptr)
      warnings.Add(request.mapFile, "--player: no cell is revealed (no reveal line in " +
                                        CompanionFileName(mapFile) + "); every cell is hidden");
    KeepOnlyRevealed(Map);
  }
  if (request.strict && warnings.count > 0) {
    std::fprintf(stderr, "plotwyn export: --strict: %d warning%s; nothing written\n",
                 warnings.count, warnings.count == 1 ? "" : "s");
    return kExportBadInput;
  }
  if (const std::string size = CheckPictureSize(request, Map); !size.empty()) {
    Report(request.mapFile, size);
    return kExportBadInput;
  }
  return WriteOutput(request) ? kExportDone : kExportBadInput;
}
