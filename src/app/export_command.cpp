#include "app/export_command.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "base/dos_files.h"
#include "config/config_file.h"
#include "icons/icon_file.h"
#include "map/cell_tree.h"
#include "map/map_file.h"
#include "output/map_picture.h"
#include "output/pcx_writer.h"
#include "output/png_export.h"
#include "output/tmx_export.h"
#include "platform/batch_console.h"
#include "ui/io_error.h"
#include "ui/safe_save.h"

const char kExportUsage[] =
    "Usage: plotwyn export [options] MAP OUTPUT\n"
    "Renders the map MAP to OUTPUT without the editor, in the format of OUTPUT's extension\n"
    "(.pcx, .png, .svg, .pdf, .tmx) unless --format says otherwise. A Tiled map (.tmx)\n"
    "comes with its tileset beside it: OUTPUT.tsx and OUTPUT-icons.png.\n"
    "  --icons FILE          the icon library (default: the one named in a PLOTWY.CFG\n"
    "                        beside the map, if there is one)\n"
    "  --format F            pcx, png, svg, pdf or tmx\n"
    "  --scale S             pixels per map unit, 0 < S < 10 (pcx, png, tmx; default 3)\n"
    "  --aspect A            vertical correction, 0 < A < 10 (default 1)\n"
    "  --no-grid             leave out the hexagon grid\n"
    "  --no-icons            leave out the placed icons\n"
    "  --inverse             white ink on black\n"
    "  --hex-size MM         svg, pdf: true scale, MM the height of one hexagon; without\n"
    "                        it the picture fits one page\n"
    "  --paper P             svg, pdf: a4, letter, a3 or legal (default a4)\n"
    "  --margin MM           svg, pdf: the margin of each sheet (default 10)\n"
    "  --overlap MM          pdf: what neighbouring poster sheets share (default 10)\n"
    "A PDF at true scale larger than one sheet is printed as a poster over several sheets,\n"
    "each with cut marks and its row and column. Exit status: 0 done, 1 bad input (a file\n"
    "that is missing, unreadable or not a map or icon file, a value out of range), 2 bad\n"
    "usage. OUTPUT is replaced only once the new file is complete.\n";

namespace {

constexpr double kMinPrintableMm = 20;
constexpr double kMaxHexSizeMm = 1000;
constexpr int kMaxSheets = 10000;
constexpr double kProgressDelaySeconds = 0.5;  // a quicker export shows no bar
constexpr int kProgressWidth = 40;

template <typename T>
struct Named {
  std::string_view name;
  T value;
};
// clang-format off
constexpr Named<ExportFormat> kFormats[] = {
  {"pcx", ExportFormat::Pcx}, {"png", ExportFormat::Png},
  {"svg", ExportFormat::Svg}, {"pdf", ExportFormat::Pdf}, {"tmx", ExportFormat::Tmx},
};
constexpr Named<Paper> kPapers[] = {
  {"a4", Paper::A4}, {"letter", Paper::Letter}, {"a3", Paper::A3}, {"legal", Paper::Legal},
};
// clang-format on

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The value that Table names Name, in either case.
template <typename T, std::size_t N>
bool FindNamed(const Named<T> (&table)[N], std::string_view name, T& value) {
  const std::string lower = Lower(name);
  for (const Named<T>& entry : table)
    if (entry.name == lower) {
      value = entry.value;
      return true;
    }
  return false;
}

// A whole word that is a finite number, with nothing before or after it.
bool ParseNumber(const std::string& text, double& value) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(value);
}

bool IsVectorFormat(ExportFormat format) {
  return format == ExportFormat::Svg || format == ExportFormat::Pdf;
}

struct GivenOptions {
  bool format = false, scale = false, vectorOnly = false;
  std::string vectorOnlyName;
};

// One option with its value; false with Error set when the value is not one it takes.
bool SetValueOption(std::string_view name, const std::string& value, ExportRequest& request,
                    GivenOptions& given, std::string& error) {
  double number = 0;
  if (name == "--icons") {
    request.iconFile = value;
    return true;
  }
  if (name == "--format") {
    given.format = true;
    if (FindNamed(kFormats, value, request.format)) return true;
    error = "--format: unknown format " + value + " (pcx, png, svg, pdf or tmx)";
    return false;
  }
  if (name == "--paper") {
    given.vectorOnly = true;
    given.vectorOnlyName = "--paper";
    if (FindNamed(kPapers, value, request.paper)) return true;
    error = "--paper: unknown paper " + value + " (a4, letter, a3 or legal)";
    return false;
  }
  if (!ParseNumber(value, number)) {
    error = std::string(name) + ": " + value + " is not a number";
    return false;
  }
  if (name == "--scale") {
    given.scale = true;
    request.scale = number;
    return true;
  }
  if (name == "--aspect") {
    request.aspect = number;
    return true;
  }
  given.vectorOnly = true;
  given.vectorOnlyName = std::string(name);
  if (name == "--hex-size") {
    request.hexSizeGiven = true;
    request.hexSizeMm = number;
  } else if (name == "--margin") {
    request.marginMm = number;
  } else {
    request.overlapMm = number;
  }
  return true;
}

bool TakesValue(std::string_view name) {
  constexpr std::string_view kValueOptions[] = {"--icons",    "--format", "--scale",  "--aspect",
                                                "--hex-size", "--paper",  "--margin", "--overlap"};
  return std::find(std::begin(kValueOptions), std::end(kValueOptions), name) !=
         std::end(kValueOptions);
}

// The format: --format's, else OUTPUT's extension.
bool ChooseFormat(ExportRequest& request, const GivenOptions& given, std::string& error) {
  if (given.format) return true;
  const std::size_t dot = request.outputFile.rfind('.');
  const std::size_t slash = request.outputFile.rfind('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
      FindNamed(kFormats, std::string_view(request.outputFile).substr(dot + 1), request.format))
    return true;
  error = request.outputFile +
          ": cannot tell the format from the extension; use --format pcx|png|svg|pdf|tmx";
  return false;
}

// The icon file named in a PLOTWY.CFG beside the map, taken relative to the map; empty
// when there is no such file or it names none.
std::string ConfiguredIconFile(const std::string& mapFile, std::string& configuration) {
  const std::string directory = DirectoryOf(mapFile);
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
  bool terminal = StandardErrorIsTerminal();
  double start = MonotonicSeconds();
  bool shown = false;
  int percent = -1;  // as last drawn

  void Update(int done, int total) {
    if (!terminal || total <= 0 || done * 100 / total == percent) return;
    if (!shown && MonotonicSeconds() - start < kProgressDelaySeconds) return;
    shown = true;
    percent = done * 100 / total;
    const int filled = done * kProgressWidth / total;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kProgressWidth - filled), '.');
    std::fprintf(stderr, "\rplotwyn export [%s] %3d%%", bar.c_str(), percent);
    std::fflush(stderr);
  }
  void Finish() {
    if (!shown) return;
    std::fprintf(stderr, "\r%*s\r", kProgressWidth + 25, "");
    std::fflush(stderr);
  }
};

PcxOptions RasterOptions(const ExportRequest& request) {
  PcxOptions options;
  options.Hexagons = request.grid;
  options.Icons = request.icons;
  options.Inverse = request.inverse;
  options.Scale = request.scale;
  options.Aspect = request.aspect;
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
    const long sheets = static_cast<long>(layout.columns) * layout.rows;
    if (sheets > kMaxSheets)
      return "the poster would need " + std::to_string(sheets) + " sheets (at most " +
             std::to_string(kMaxSheets) + "); choose a smaller --hex-size";
    return {};
  }
  const PictureGeometry g =
      PcxPictureGeometry(map.width, map.length, request.scale, request.aspect);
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
  if (!request.icons) return {};
  if (!request.iconFile.empty()) return request.iconFile;
  const std::string iconFile = ConfiguredIconFile(request.mapFile, configuration);
  if (!iconFile.empty()) origin = " (named in " + configuration + ")";
  return iconFile;
}

// Loads the map and the icons into the program's one map and library. False after the
// message.
bool LoadInputs(const ExportRequest& request, const std::string& iconFile,
                const std::string& origin) {
  std::string problem;
  if (!ReadMapQuietly(request.mapFile, Map, problem)) {
    Report(request.mapFile, problem);
    return false;
  }
  if (iconFile.empty()) {
    if (request.icons && Map.root != nullptr)
      Report(request.mapFile,
             "warning: no icon file (no --icons, no PLOTWY.CFG naming one beside the map); "
             "placed icons show as missing");
    return true;
  }
  std::vector<std::string> warnings;
  const bool loaded = ReadIconFileQuietly(Icons, iconFile, problem, warnings);
  for (const std::string& warning : warnings) Report(iconFile, "warning: " + warning);
  if (!loaded) Report(iconFile + origin, problem);
  return loaded;
}

// The output; false after the message.
bool WriteOutput(const ExportRequest& request) {
  ProgressBar bar;
  std::string problem;
  int code = 0;
  EraseOnInterrupt(SafeSaveTemporaryName(request.outputFile));
  switch (request.format) {
    case ExportFormat::Pcx: {
      PcxStripHooks hooks;
      const int strips =
          StripCount(PcxPictureGeometry(Map.width, Map.length, request.scale, request.aspect));
      hooks.afterStrip = [&bar, strips](int strip) {
        bar.Update(strip + 1, strips);
        return true;
      };
      const PcxFileResult result =
          WritePcxFile(Map, RasterOptions(request), request.outputFile, hooks);
      code = result.ioError;
      if (code == 0 && result.run.end != PcxEnd::Completed) {
        code = -1;
        problem = result.run.end == PcxEnd::NoBlock ? "not enough memory" : "picture too large";
      }
      break;
    }
    case ExportFormat::Png: {
      const PngFileResult result =
          WritePngFile(Map, RasterOptions(request), request.outputFile,
                       [&bar](int done, int total) { bar.Update(done, total); });
      code = result.ioError;
      if (code == 0 && result.end != PngEnd::Completed) {
        code = -1;
        problem = result.end == PngEnd::NoBlock    ? "not enough memory"
                  : result.end == PngEnd::TooLarge ? "picture too large"
                                                   : "the PNG encoder failed";
      }
      break;
    }
    case ExportFormat::Tmx: {
      const TmxFileResult result =
          WriteTmxFiles(Map, Icons, request.scale, request.aspect, request.outputFile);
      code = result.ioError;
      if (code == 0 && !result.written) {
        code = -1;
        problem = result.problem;
      }
      if (result.written && result.cellsOffTheMap > 0)
        Report(request.mapFile, "warning: " + std::to_string(result.cellsOffTheMap) +
                                    " cells lie off the map and are not in the Tiled layer");
      break;
    }
    case ExportFormat::Svg:
    case ExportFormat::Pdf: {
      const VectorFileResult result = WriteVectorFile(
          Map, VectorOptionsOf(request), request.format == ExportFormat::Pdf, request.outputFile,
          [&bar](int done, int total) { bar.Update(done, total); });
      code = result.ioError;
      if (code == 0 && !result.written) {
        code = -1;
        problem = result.problem;
      }
      break;
    }
  }
  EraseOnInterrupt("");
  bar.Finish();
  if (code == 0) return true;
  Report(request.outputFile, code > 0 ? SystemErrorText(code) : problem);
  return false;
}

}  // namespace

ExportParse ParseExportArguments(const std::vector<std::string>& words, ExportRequest& request,
                                 std::string& error) {
  GivenOptions given;
  std::vector<std::string> files;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (optionsEnd || word.size() < 2 || word.compare(0, 2, "--") != 0) {
      files.push_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnd = true;
      continue;
    }
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const bool inlineValue = equals != std::string::npos;
    if (name == "--help" || name == "--no-grid" || name == "--no-icons" || name == "--inverse") {
      if (inlineValue) {
        error = name + " takes no value";
        return ExportParse::BadUsage;
      }
      if (name == "--help") return ExportParse::Help;
      if (name == "--no-grid") request.grid = false;
      if (name == "--no-icons") request.icons = false;
      if (name == "--inverse") request.inverse = true;
      continue;
    }
    if (!TakesValue(name)) {
      error = "unknown option " + word;
      return ExportParse::BadUsage;
    }
    if (!inlineValue && i + 1 >= words.size()) {
      error = name + " needs a value";
      return ExportParse::BadUsage;
    }
    const std::string value = inlineValue ? word.substr(equals + 1) : words[++i];
    if (value.empty()) {
      error = name + " needs a value";
      return ExportParse::BadUsage;
    }
    if (!SetValueOption(name, value, request, given, error)) return ExportParse::BadUsage;
  }
  if (files.size() < 2) {
    error = files.empty() ? "missing the MAP and OUTPUT arguments" : "missing the OUTPUT argument";
    return ExportParse::BadUsage;
  }
  if (files.size() > 2) {
    error = "one MAP and one OUTPUT, not also " + files[2];
    return ExportParse::BadUsage;
  }
  request.mapFile = files[0];
  request.outputFile = files[1];
  if (!ChooseFormat(request, given, error)) return ExportParse::BadUsage;
  if (IsVectorFormat(request.format) && given.scale) {
    error = "--scale applies to pcx and png only";
    return ExportParse::BadUsage;
  }
  if (!IsVectorFormat(request.format) && given.vectorOnly) {
    error = given.vectorOnlyName + " applies to svg and pdf only";
    return ExportParse::BadUsage;
  }
  return ExportParse::Run;
}

std::string CheckExportRanges(const ExportRequest& r) {
  auto number = [](double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return std::string(text);
  };
  if (!(r.scale > 0 && r.scale < 10))
    return "--scale: " + number(r.scale) + " is out of range (0 < S < 10)";
  if (!(r.aspect > 0 && r.aspect < 10))
    return "--aspect: " + number(r.aspect) + " is out of range (0 < A < 10)";
  if (r.hexSizeGiven && !(r.hexSizeMm > 0 && r.hexSizeMm <= kMaxHexSizeMm))
    return "--hex-size: " + number(r.hexSizeMm) +
           " is out of range (0 < MM <= " + number(kMaxHexSizeMm) + ")";
  const PaperSize paper = PaperDimensions(r.paper);
  const double shortSide = std::min(paper.width, paper.height);
  const double maxMargin = (shortSide - kMinPrintableMm) / 2;
  if (!(r.marginMm >= 0 && r.marginMm <= maxMargin))
    return "--margin: " + number(r.marginMm) + " is out of range (0 to " + number(maxMargin) +
           " mm on this paper)";
  const double maxOverlap = (shortSide - 2 * r.marginMm) / 2;
  if (!(r.overlapMm >= 0 && r.overlapMm <= maxOverlap))
    return "--overlap: " + number(r.overlapMm) + " is out of range (0 to " + number(maxOverlap) +
           " mm, half the printable width)";
  return {};
}

int RunExportCommand(const std::vector<std::string>& words) {
  ExportRequest request;
  std::string error;
  switch (ParseExportArguments(words, request, error)) {
    case ExportParse::Help:
      std::fputs(kExportUsage, stdout);
      return kExportDone;
    case ExportParse::BadUsage:
      std::fprintf(stderr, "plotwyn export: %s\n", error.c_str());
      return kExportBadUsage;
    case ExportParse::Run:
      break;
  }
  if (const std::string range = CheckExportRanges(request); !range.empty()) {
    std::fprintf(stderr, "plotwyn export: %s\n", range.c_str());
    return kExportBadInput;
  }
  std::string origin, configuration;
  const std::string iconFile = ChooseIconFile(request, origin, configuration);
  // Writing over an input would destroy it, and so would the temporary file that is
  // written first and then renamed to OUTPUT.
  const std::string temporary = SafeSaveTemporaryName(request.outputFile);
  for (const std::string& input : {request.mapFile, iconFile, configuration}) {
    if (!input.empty() && (SameFile(input, request.outputFile) || SameFile(input, temporary))) {
      Report(request.outputFile, "is an input file; choose another OUTPUT");
      return kExportBadUsage;
    }
  }
  if (!LoadInputs(request, iconFile, origin)) return kExportBadInput;
  if (const std::string size = CheckPictureSize(request, Map); !size.empty()) {
    Report(request.mapFile, size);
    return kExportBadInput;
  }
  return WriteOutput(request) ? kExportDone : kExportBadInput;
}
