#pragma once
// The options of plotwyn export and what they ask for. One table holds every option: its
// name, its value, the formats it applies to, its help and its handling. The parser reads
// the command line through it, and the usage text and the manual page's list of options
// are written from it, so the three cannot disagree. An option is one row of the table
// plus the field of ExportRequest that its handling sets.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "map/hex_numbering.h"
#include "output/extras_drawing.h"
#include "output/vector_writer.h"

enum class ExportFormat { Pcx, Png, Svg, Pdf, Tmx };

struct ExportRequest {
  std::string mapFile;
  std::string outputFile;
  std::string iconFile;  // empty: the one named in a PLOTWY.CFG beside the map, if any
  ExportFormat format = ExportFormat::Png;
  bool formatGiven = false;  // --format: otherwise OUTPUT's extension names it
  double scale = 3.0;        // the PCX options' start values
  bool scaleGiven = false;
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
  bool numbers = false;          // --numbers: each cell's label
  NumberingScheme numbering;     // --number-format and the others: what the labels hold
  bool numberingGiven = false;   // one of them was given: the companion's scheme is not used
  bool player = false;           // --player: only the revealed cells
  bool hatchHidden = false;      // --hidden hatched
  bool whiteBackground = false;  // --background white (svg)
  bool dpiGiven = false;
  double dpi = 0;          // --dpi (png)
  bool strict = false;     // --strict: a warning fails the export
  bool jobsGiven = false;  // without it the strips are drawn on one worker per core
  double jobs = 1;         // pcx, png: workers that draw the strips
  bool heapGiven = false;  // without it the program heap keeps its default budget
  double heapBudget = 0;
  // Each option's value as the user wrote it ("--scale" -> "1e20"), so that a message
  // echoes it rather than the number read from it.
  std::map<std::string, std::string, std::less<>> written;
  ExtrasChoice extras;  // --layers, --no-paths, --no-labels: which of the map's extras
};

struct ExportOption {
  std::string_view name;     // "--scale"
  std::string_view value;    // what its value is called in the help ("S"); empty: no value
  std::string_view formats;  // the formats it applies to ("pcx png tmx"); empty: every one
  std::string_view help;     // one text for the usage and the manual page
  // Takes the value (empty for an option without one) into Request; returns what is wrong
  // with the value, empty when it is taken. Null for --help.
  std::string (*handle)(const std::string& value, ExportRequest& request);
};

// Every option, in the order the help lists them.
std::span<const ExportOption> ExportOptions();

// The words after "export". Run: Request is filled. Help: --help was asked. BadUsage: an
// unknown option or format, a missing or malformed value or argument, an option the format
// does not use; Error says which.
enum class ExportParse { Run, Help, BadUsage };
ExportParse ParseExportArguments(const std::vector<std::string>& words, ExportRequest& request,
                                 std::string& error);

// What --help prints.
std::string ExportUsage();

// The manual page's list of the options, in the page's markup (one .TP paragraph each).
std::string ExportManualOptions();
