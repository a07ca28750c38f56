#pragma once
// plotwyn export: the map rendered to PCX, PNG, SVG, PDF or TMX without the editor. It reads the
// map and icon files with the editor's readers, draws with the editor's grid and icon
// drawing, and writes through a temporary file that replaces OUTPUT only when complete. It
// never opens a window or reads a key; messages go to standard error, one line each.

#include <string>
#include <vector>

#include "output/vector_export.h"

enum class ExportFormat { Pcx, Png, Svg, Pdf, Tmx };

struct ExportRequest {
  std::string mapFile;
  std::string outputFile;
  std::string iconFile;  // empty: the one named in a PLOTWY.CFG beside the map, if any
  ExportFormat format = ExportFormat::Png;
  double scale = 3.0;  // the PCX options' start values
  double aspect = 1.0;
  bool grid = true;
  bool icons = true;
  bool inverse = false;
  bool hexSizeGiven = false;  // without it the vector picture fits one page
  double hexSizeMm = 0;
  Paper paper = Paper::A4;
  double marginMm = 10;
  double overlapMm = 10;
  bool aspectGiven = false;      // --aspect: otherwise --regular or --hex-size may choose it
  bool regular = false;          // --regular: regular hexagons
  bool numbers = false;          // --numbers: each cell's column and row
  bool whiteBackground = false;  // --background white (svg)
  bool dpiGiven = false;
  double dpi = 0;          // --dpi (png)
  bool strict = false;     // --strict: a warning fails the export
  bool jobsGiven = false;  // without it the strips are drawn on one worker per core
  double jobs = 1;         // pcx, png: workers that draw the strips
  bool heapGiven = false;  // without it the program heap keeps its default budget
  double heapBudget = 0;
};

// The aspect of regular hexagons: the map's cells are as high as they are wide, corner to
// corner, so a regular one is Sqrt(3) / 2 as high.
inline constexpr double kRegularAspect = 0.86602540378443864676;

// Exit statuses.
inline constexpr int kExportDone = 0;
inline constexpr int kExportBadInput = 1;
inline constexpr int kExportBadUsage = 2;

extern const char kExportUsage[];

// The words after "export". Run: Request is filled. Help: --help was asked. BadUsage: an
// unknown option or format, a missing or malformed value or argument; Error says which.
enum class ExportParse { Run, Help, BadUsage };
ExportParse ParseExportArguments(const std::vector<std::string>& words, ExportRequest& request,
                                 std::string& error);

// Values out of range (exit status 1); empty when all are fine.
std::string CheckExportRanges(const ExportRequest& request);

// The whole command; Words are the arguments after "export". Returns the exit status.
int RunExportCommand(const std::vector<std::string>& words);
