/*
 * Turns the words after "export" into an ExportRequest, and writes the option help for the
 * terminal and for the manual page, all driven by kOptions. ParseExportArguments looks up each
 * option word with FindOption and lets that row's handler store the value in the request,
 * collecting file names and used options on the way. Checks that depend on several words wait
 * until the last one is read. TakeFiles comes first among them because it settles the format,
 * which CheckOptionsApply and SettleAspectAndScale both depend on. The first problem found ends
 * the parse with BadUsage and its message.
 */
#include "app/export_options.h"

#include <algorithm>
#include <cstddef>

#include "app/command_words.h"
#include "base/ascii.h"
#include "base/numbers.h"

namespace {

// The aspect of regular hexagons: the map's cells are as high as they are wide, corner to
// corner, so a regular one is Sqrt(3) / 2 as high.
constexpr double kRegularAspect = 0.86602540378443864676;

// Governs the option list only: kUsageHead and kUsageTail carry their own line breaks and are not
// wrapped.
constexpr std::size_t kUsageWidth = 80;
constexpr std::size_t kHelpColumn = 24;  // where the usage's help texts start

const char kUsageHead[] =
    "Usage: plotwyn export [options] MAP OUTPUT\n"
    "Renders the map MAP to OUTPUT without the editor, in the format of OUTPUT's extension\n"
    "(.pcx, .png, .svg, .pdf, .tmx) unless --format says otherwise. A Tiled map (.tmx)\n"
    "comes with its tileset beside it: for board.tmx, board.tsx and board-icons.png.\n";
const char kUsageTail[] =
    "A PDF at true scale larger than one sheet is printed as a poster over several sheets,\n"
    "each with cut marks and its row and column. Exit status: 0 done, 1 bad input (a file\n"
    "that is missing, unreadable or not a map or icon file, a value out of range), 2 bad\n"
    "usage. OUTPUT is replaced only once the new file is complete. OUTPUT - writes the\n"
    "picture to standard output (with --format; not tmx) and MAP - reads the map from\n"
    "standard input.\n";

template <typename T>
struct Named {
  // Must be in lower case in the tables, since FindNamed lowers the name it looks for but not this
  // one.
  std::string_view name;
  T value;
};
// A list of layers such as 1,3-5: each 1 to 9, a range from low to high.
std::string LayerList(const std::string& value, ExtrasChoice& choice) {
  // Layers are collected here first, so a rejected list leaves the choice as it was. Index 0 is
  // unused; digit yields up to 9, so kLastLayer must not be less than 9.
  bool wanted[kLastLayer + 1] = {};
  std::size_t at = 0;
  // Reads one character from 1 to 9 and steps past it; at the end of the text or on another
  // character it fails without moving.
  const auto digit = [&](int& n) {
    if (at >= value.size() || value[at] < '1' || value[at] > '9') return false;
    n = value[at++] - '0';
    return true;
  };
  do {
    int low = 0, high = 0;
    if (!digit(low)) return "not a list of layers 1 to 9: " + value;
    // A single number is a range of one, so 1,3-5 marks 1 to 1 and then 3 to 5.
    high = low;
    if (at < value.size() && value[at] == '-') {
      ++at;
      // A missing upper end (3-) and a falling range (5-3) are both refused; 4-4 is accepted and
      // means layer 4.
      if (!digit(high) || high < low) return "not a list of layers 1 to 9: " + value;
    }
    for (int layer = low; layer <= high; ++layer) wanted[layer] = true;
  } while (at < value.size() && value[at++] == ',');
  if (at != value.size() || value.empty() || value.back() == ',')
    return "not a list of layers 1 to 9: " + value;
  // Every layer is assigned, the unwanted ones to false, so a second --layers replaces the first
  // instead of adding to it.
  for (int layer = 1; layer <= kLastLayer; ++layer) choice.layers[layer] = wanted[layer];
  return {};
}

// clang-format off
constexpr Named<ExportFormat> kFormats[] = {
  {"pcx", ExportFormat::Pcx}, {"png", ExportFormat::Png},
  {"svg", ExportFormat::Svg}, {"pdf", ExportFormat::Pdf}, {"tmx", ExportFormat::Tmx},
};
constexpr Named<Paper> kPapers[] = {
  {"a4", Paper::A4}, {"letter", Paper::Letter}, {"a3", Paper::A3}, {"legal", Paper::Legal},
};
// clang-format on

// The value that Table names Name, in either case.
template <typename T, std::size_t N>
bool FindNamed(const Named<T> (&table)[N], std::string_view name, T& value) {
  // Value is written only on a match; after a failed search it still holds what the caller had in
  // it.
  const std::string lower = AsciiLowerCase(name);
  for (const Named<T>& entry : table)
    if (entry.name == lower) {
      value = entry.value;
      return true;
    }
  return false;
}

// The words of a list separated by blanks.
std::vector<std::string_view> Words(std::string_view list) {
  // The words are views into the list's own characters, so that text must outlive the result.
  std::vector<std::string_view> words;
  while (!list.empty()) {
    const std::size_t blank = list.find(' ');
    // A blank at position 0 comes from a leading or doubled blank and gives no empty word. Without
    // a blank, substr takes all that is left.
    if (blank != 0) words.push_back(list.substr(0, blank));
    // This must come before remove_prefix: npos + 1 wraps to 0, so nothing would be removed and
    // the loop would never end.
    if (blank == std::string_view::npos) break;
    list.remove_prefix(blank + 1);
  }
  return words;
}

// "svg pdf png" as "svg, pdf and png" (Last "and") or "svg, pdf, png" (Last ", ").
std::string JoinedList(std::string_view list, std::string_view last) {
  const std::vector<std::string_view> words = Words(list);
  std::string joined;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The separator goes in front of each word but the first, so a single word stays bare and two
    // words get only Last: "svg and pdf".
    if (i > 0) joined += i + 1 == words.size() ? last : ", ";
    joined += words[i];
  }
  return joined;
}

// The help as both texts show it: the formats first, when the option is for some only.
std::string HelpText(const ExportOption& option) {
  if (option.formats.empty()) return std::string(option.help);
  // For --dpi this gives "png: the picture's resolution; ...".
  return JoinedList(option.formats, ", ") + ": " + std::string(option.help);
}

// A number as the editor's number fields read it, into Number.
std::string Number(const std::string& value, double& number) {
  // Only the form of the number is judged here, not its range, so a handler can accept a value
  // that is too large for its option.
  return ReadNumber(value, false, number) ? std::string() : value + " is not a number";
}

// A whole number of a numbering scheme into Number; NumberingProblem checks its range.
std::string WholeNumber(const std::string& value, int& number) {
  double read = 0;
  if (!ReadNumber(value, true, read)) return value + " is not a whole number";
  // Converting a double that int cannot hold is undefined, so the value is limited first. The
  // limits lie well outside the 0 to 9999 of the help, so a value read as 1e20 becomes 1000000 and
  // is still out of range.
  number = static_cast<int>(std::clamp(read, -1e6, 1e6));
  return {};
}

// clang-format off
constexpr ExportOption kOptions[] = {
  {"--icons", "FILE", "",
   "the icon library (default: the one named in a PLOTWY.CFG beside the map, if there is "
   "one)",
   [](const std::string& v, ExportRequest& r) { r.iconFile = v; return std::string(); }},
  {"--format", "F", "", "pcx, png, svg, pdf or tmx",
   [](const std::string& v, ExportRequest& r) {
     // Makes ChooseFormat ignore the extension, and is what lets TakeFiles accept - as OUTPUT.
     r.formatGiven = true;
     if (FindNamed(kFormats, v, r.format)) return std::string();
     return "unknown format " + v + " (pcx, png, svg, pdf or tmx)";
   }},
  {"--scale", "S", "pcx png tmx", "pixels per map unit, 0 < S < 10, in a PNG 0 < S < 100 (default 3)",
   [](const std::string& v, ExportRequest& r) {
     // The start value 3 could also be typed by the user, so this flag is what
     // SettleAspectAndScale uses to detect a scale that conflicts with --hex-size and --dpi.
     r.scaleGiven = true;
     return Number(v, r.scale);
   }},
  {"--aspect", "A", "",
   "vertical correction, 0 < A < 10 (default 1; with --hex-size 0.866, regular hexagons)",
   [](const std::string& v, ExportRequest& r) {
     // Keeps --hex-size from choosing regular hexagons, and makes --regular a contradiction.
     r.aspectGiven = true;
     return Number(v, r.aspect);
   }},
  {"--regular", "", "", "regular hexagons (aspect 0.866) in any format",
   [](const std::string&, ExportRequest& r) { r.regular = true; return std::string(); }},
  {"--no-grid", "", "", "leave out the hexagon grid",
   [](const std::string&, ExportRequest& r) { r.grid = false; return std::string(); }},
  {"--no-icons", "", "", "leave out the placed icons",
   [](const std::string&, ExportRequest& r) { r.icons = false; return std::string(); }},
  {"--layers", "LIST", "",
   "only these layers, e.g. 1,3-5 (default every layer, 1 to 9; 1 is the map file's)",
   [](const std::string& v, ExportRequest& r) { return LayerList(v, r.extras); }},
  {"--no-paths", "", "", "leave out the rivers, roads and trails and the sides (borders, rivers)",
   [](const std::string&, ExportRequest& r) { r.extras.paths = false; return std::string(); }},
  {"--no-labels", "", "", "leave out the labels",
   [](const std::string&, ExportRequest& r) { r.extras.labels = false; return std::string(); }},
  {"--inverse", "", "", "white ink on black",
   [](const std::string&, ExportRequest& r) { r.inverse = true; return std::string(); }},
  {"--jobs", "N", "pcx png",
   "draw on N threads, 1 to 256 (default: one per core, at most 16); the file is the same "
   "whatever N is",
   [](const std::string& v, ExportRequest& r) {
     r.jobsGiven = true;
     return Number(v, r.jobs);
   }},
  {"--heap", "BYTES", "", "the program heap's budget (default 16777216)",
   [](const std::string& v, ExportRequest& r) {
     r.heapGiven = true;
     return Number(v, r.heapBudget);
   }},
  {"--numbers", "", "",
   "each cell's column and row (CCRR, three digits each on maps that need them) under its "
   "top edge; real text in SVG and PDF, a text layer in a Tiled map",
   [](const std::string&, ExportRequest& r) { r.numbers = true; return std::string(); }},
  {"--number-format", "FMT", "",
   "what the hex numbers hold (implies --numbers): %c and %r the column and the row, "
   "zero-padded to the digits the map needs and at least two; %1c to %9c and %1r to %9r "
   "padded to that many and no more (%1r: no leading zeros); %C and %R as letters, A to "
   "Z, AA, AB and on; %% a percent sign; any other character itself (default %c%r)",
   [](const std::string& v, ExportRequest& r) {
     // Plain --numbers sets only the first of these flags; the options that change the scheme set
     // both.
     r.numbers = r.numberingGiven = true;
     // Stored unchecked; ParseExportArguments has NumberingProblem judge the scheme once all
     // options are in.
     r.numbering.format = v;
     return std::string();
   }},
  {"--first-column", "N", "", "the number of the leftmost column, 0 to 9999 (default 1; "
   "implies --numbers)",
   [](const std::string& v, ExportRequest& r) {
     r.numbers = r.numberingGiven = true;
     return WholeNumber(v, r.numbering.firstColumn);
   }},
  {"--first-row", "N", "", "the number of the first row, 0 to 9999 (default 1; implies "
   "--numbers)",
   [](const std::string& v, ExportRequest& r) {
     r.numbers = r.numberingGiven = true;
     return WholeNumber(v, r.numbering.firstRow);
   }},
  {"--rows-from", "top|bottom", "",
   "where the first row is: the bottom, as the editor counts (the default), or the top "
   "(implies --numbers)",
   [](const std::string& v, ExportRequest& r) {
     r.numbers = r.numberingGiven = true;
     const std::string lower = AsciiLowerCase(v);
     if (lower != "top" && lower != "bottom") return "unknown side " + v + " (top or bottom)";
     // Assigned for bottom as well as top, so that the last --rows-from given wins.
     r.numbering.rowsFromTop = lower == "top";
     return std::string();
   }},
  {"--number-position", "P", "",
   "where in the hexagon the numbers go: top (under the top edge, the default), centre or "
   "bottom (implies --numbers)",
   [](const std::string& v, ExportRequest& r) {
     r.numbers = r.numberingGiven = true;
     if (FindNumberPosition(AsciiLowerCase(v), r.numbering.position)) return std::string();
     return "unknown position " + v + " (top, centre or bottom)";
   }},
  {"--player", "", "",
   "a player map: only the cells revealed to the players (the companion's reveal lines) "
   "with their icons, paths, sides, labels and numbers; the others are left blank",
   [](const std::string&, ExportRequest& r) { r.player = true; return std::string(); }},
  {"--hidden", "blank|hatched", "",
   "how a player map shows the cells not revealed: blank (the default) or hatched "
   "(implies --player)",
   [](const std::string& v, ExportRequest& r) {
     r.player = true;
     const std::string lower = AsciiLowerCase(v);
     if (lower != "blank" && lower != "hatched") return "unknown way " + v + " (blank or hatched)";
     // An explicit blank resets an earlier hatched; the player map stays on in either case.
     r.hatchHidden = lower == "hatched";
     return std::string();
   }},
  {"--strict", "", "",
   "a warning (such as icons the library lacks, or a problem in the icon file) fails the "
   "export: nothing is written",
   [](const std::string&, ExportRequest& r) { r.strict = true; return std::string(); }},
  {"--hex-size", "MM", "svg pdf png",
   "true scale, MM the height of one hexagon (flat side to flat side), regular hexagons "
   "unless --aspect is given; without it a vector picture fits one page. In a PNG it sets "
   "the physical size",
   [](const std::string& v, ExportRequest& r) {
     // Has two effects in SettleAspectAndScale: regular hexagons unless --aspect is given, and,
     // together with --dpi, a PNG's scale.
     r.hexSizeGiven = true;
     return Number(v, r.hexSizeMm);
   }},
  {"--dpi", "D", "png", "the picture's resolution; with --hex-size it sets the scale",
   [](const std::string& v, ExportRequest& r) {
     r.dpiGiven = true;
     return Number(v, r.dpi);
   }},
  {"--background", "B", "svg", "white or none (default none, transparent)",
   [](const std::string& v, ExportRequest& r) {
     const std::string lower = AsciiLowerCase(v);
     if (lower != "white" && lower != "none")
       return "unknown background " + v + " (white or none)";
     r.whiteBackground = lower == "white";
     return std::string();
   }},
  {"--paper", "P", "svg pdf", "a4, letter, a3 or legal (default a4)",
   [](const std::string& v, ExportRequest& r) {
     // FindNamed ignores case, so A4 and a4 are the same paper.
     if (FindNamed(kPapers, v, r.paper)) return std::string();
     return "unknown paper " + v + " (a4, letter, a3 or legal)";
   }},
  {"--margin", "MM", "svg pdf", "the margin of each sheet (default 10)",
   [](const std::string& v, ExportRequest& r) { return Number(v, r.marginMm); }},
  {"--overlap", "MM", "svg pdf", "what neighbouring poster sheets share (default 10)",
   [](const std::string& v, ExportRequest& r) { return Number(v, r.overlapMm); }},
  {"--help", "", "", "show this help", nullptr},
};
// clang-format on

const ExportOption* FindOption(std::string_view name) {
  // The match is exact, case included, and abbreviations are not found. The pointer refers to the
  // static table and stays valid, so the parser can keep it in its list of used options.
  for (const ExportOption& option : kOptions)
    if (option.name == name) return &option;
  return nullptr;
}

// The first option given that the chosen format does not use; empty when all apply.
std::string CheckOptionsApply(const ExportRequest& request,
                              const std::vector<const ExportOption*>& used) {
  // Needs the final format, so it can only run after TakeFiles. With an SVG output, --dpi gives
  // "--dpi applies to png only".
  for (const ExportOption* option : used) {
    if (option->formats.empty()) continue;
    bool applies = false;
    for (std::string_view word : Words(option->formats)) {
      ExportFormat format{};
      // The table's format words are turned back into enum values through kFormats; a word missing
      // there would never match, and the option would be refused for that format.
      applies = applies || (FindNamed(kFormats, word, format) && format == request.format);
    }
    if (!applies)
      return std::string(option->name) + " applies to " + JoinedList(option->formats, " and ") +
             " only";
  }
  return {};
}

// The aspect and scale that the options imply together: --regular, or --hex-size without
// --aspect, makes the hexagons regular; a PNG with both --hex-size and --dpi gets the scale
// that makes a hexagon that many dots high. Empty, or why the options contradict.
std::string SettleAspectAndScale(ExportRequest& request) {
  if (request.regular && request.aspectGiven) return "--regular and --aspect both set the aspect";
  // The aspect has to be settled before the scale below, which divides by it.
  if (request.regular || (request.hexSizeGiven && !request.aspectGiven))
    request.aspect = kRegularAspect;
  if (request.format == ExportFormat::Png && request.hexSizeGiven && request.dpiGiven) {
    // Any two of the three fix the third, so a given scale could contradict the computed one.
    if (request.scaleGiven) return "--scale with both --hex-size and --dpi: give two of the three";
    // Dots per millimetre times the hexagon's height in millimetres gives its height in dots;
    // dividing by its height in map units gives pixels per unit. At 254 dpi and 10 mm that is 100
    // dots, and with the regular aspect 100 / 17.32, about 5.77.
    request.scale = request.dpi / 25.4 * request.hexSizeMm / (20 * request.aspect);
  }
  return {};
}

// The format: --format's, else OUTPUT's extension.
bool ChooseFormat(ExportRequest& request, std::string& error) {
  if (request.formatGiven) return true;
  const std::size_t dot = request.outputFile.rfind('.');
  const std::size_t slash = request.outputFile.rfind('/');
  // The dot must come after the last slash, so a directory such as maps.svg/board lends no format
  // to its file. Case does not matter: board.PNG is a PNG.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
      FindNamed(kFormats, std::string_view(request.outputFile).substr(dot + 1), request.format))
    return true;
  error = request.outputFile +
          ": cannot tell the format from the extension; use --format pcx|png|svg|pdf|tmx";
  return false;
}

// The files after the options: MAP and OUTPUT, and what they require of the format.
bool TakeFiles(const std::vector<std::string>& files, ExportRequest& request, std::string& error) {
  if (files.size() < 2) {
    error = files.empty() ? "missing the MAP and OUTPUT arguments" : "missing the OUTPUT argument";
    return false;
  }
  if (files.size() > 2) {
    error = "one MAP and one OUTPUT, not also " + files[2];
    return false;
  }
  // Both names are stored before the format is chosen, because ChooseFormat reads the output name
  // from the request.
  request.mapFile = files[0];
  request.outputFile = files[1];
  // Tested ahead of ChooseFormat, which would otherwise complain about the extension of "-".
  if (request.outputFile == "-" && !request.formatGiven) {
    error = "OUTPUT - (standard output) needs --format";
    return false;
  }
  if (!ChooseFormat(request, error)) return false;
  // Has to follow ChooseFormat, which settles the format; for "-" it is the one given with
  // --format.
  if (request.outputFile == "-" && request.format == ExportFormat::Tmx) {
    error = "a Tiled map is three files and cannot go to standard output";
    return false;
  }
  return true;
}

// Text wrapped at Width columns, the first line starting at column First and the others
// indented to Indent.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t first,
                    std::size_t width) {
  std::string out;
  std::size_t column = first;
  bool lineStart = true;
  for (std::string_view word : Words(text)) {
    // The 1 is the blank before the word. With a width of 80 and column 70, a word of 9 characters
    // just fits and one of 10 moves to the next line. A word longer than a whole line is still
    // written when it is the first on its line, and then overruns the width.
    if (!lineStart && column + 1 + word.size() > width) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
      lineStart = true;
    }
    if (!lineStart) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    lineStart = false;
  }
  return out;
}

// Text in the manual page's markup: hyphens as minus signs (so that options can be searched
// and copied), backslashes escaped, and a line that would start with a control character
// kept as text.
std::string Troff(std::string_view text) {
  // Only the start of the text is guarded, so the text must be a single line; a line break inside
  // it could put a control character first on a line.
  std::string out = !text.empty() && (text[0] == '.' || text[0] == '\'') ? "\\&" : "";
  for (char c : text) {
    if (c == '-')
      out += "\\-";
    else if (c == '\\')
      out += "\\e";
    else
      out += c;
  }
  return out;
}

}  // namespace

// The span views the static table, so callers may keep it and the pointers into it.
std::span<const ExportOption> ExportOptions() { return kOptions; }

// Handlers only overwrite fields, so the request should arrive with its start values. After
// BadUsage or Help it may be partly filled and should not be used.
ExportParse ParseExportArguments(const std::vector<std::string>& words, ExportRequest& request,
                                 std::string& error) {
  std::vector<const ExportOption*> used;  // in the order given
  std::vector<std::string> files;
  bool optionsEnd = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    // File words are taken out before the option lookup; optionsEnd is kept outside the loop
    // because it carries over from one word to the next.
    if (TakeFileWord(word, optionsEnd, files)) continue;
    // The first equals sign splits the word, so --number-format=a=b has the value a=b. Without
    // one, npos makes substr return the whole word as the name.
    const std::size_t equals = word.find('=');
    const std::string name = word.substr(0, equals);
    const bool inlineValue = equals != std::string::npos;
    const ExportOption* option = FindOption(name);
    if (option == nullptr) {
      error = "unknown option " + word;
      return ExportParse::BadUsage;
    }
    used.push_back(option);
    std::string value;
    if (option->value.empty()) {
      // Tests for the sign and not for a value, so --strict= is refused too.
      if (inlineValue) {
        error = name + " takes no value";
        return ExportParse::BadUsage;
      }
      // Only --help has no handler, so this return must come before the call below. It ends the
      // parse at once: a bad word before --help is still reported, one after it is never read.
      if (option->handle == nullptr) return ExportParse::Help;
    } else {
      if (inlineValue)
        value = word.substr(equals + 1);
      else if (i + 1 < words.size())
        value = words[++i];
      // Catches a missing last word, --scale= and an empty argument alike, so handlers of options
      // with a value never receive an empty one.
      if (value.empty()) {
        error = name + " needs a value";
        return ExportParse::BadUsage;
      }
    }
    // Handlers run in the order of the command line, so when an option is repeated its last value
    // stands.
    if (const std::string problem = option->handle(value, request); !problem.empty()) {
      error = name + ": " + problem;
      return ExportParse::BadUsage;
    }
    // Options without a value are not recorded; a repeated option keeps its last text, matching
    // the value in the request.
    if (!value.empty()) request.written[std::string(option->name)] = value;
  }
  if (!TakeFiles(files, request, error)) return ExportParse::BadUsage;
  error = CheckOptionsApply(request, used);
  if (error.empty()) error = SettleAspectAndScale(request);
  // Each option that changes the scheme also turns the numbers on, so a scheme set by the user is
  // always checked here. Waiting until now lets the settings be judged together, whatever their
  // order.
  if (error.empty() && request.numbers)
    if (const std::string problem = NumberingProblem(request.numbering); !problem.empty())
      error = "the numbering scheme cannot be drawn: " + problem;
  return error.empty() ? ExportParse::Run : ExportParse::BadUsage;
}

std::string ExportUsage() {
  std::string usage = kUsageHead;
  for (const ExportOption& option : kOptions) {
    std::string head = "  " + std::string(option.name);
    if (!option.value.empty()) head += " " + std::string(option.value);
    // Pads to the help column but leaves at least one blank: "  --icons FILE" grows from 14 to 24
    // characters, while "  --rows-from top|bottom" already has 24 and becomes 25. Wrapped is given
    // the resulting length, so the first line breaks correctly in both cases.
    head.resize(std::max(head.size() + 1, kHelpColumn), ' ');
    usage += head + Wrapped(HelpText(option), kHelpColumn, head.size(), kUsageWidth) + "\n";
  }
  return usage + kUsageTail;
}

std::string ExportManualOptions() {
  std::string page;
  for (const ExportOption& option : kOptions) {
    // In the man macros .TP takes the next line as the paragraph's tag, so the option's name must
    // follow directly and its help after that.
    page += ".TP\n";
    if (option.value.empty())
      page += ".B " + Troff(option.name) + "\n";
    else
      page += ".BI " + Troff(option.name) + " \" " + std::string(option.value) + "\"\n";
    // The full stop is added here, so the help texts in the table end without one.
    page += Troff(HelpText(option)) + ".\n";
  }
  return page;
}
