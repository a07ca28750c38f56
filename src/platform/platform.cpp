#include "platform/platform.h"

#include <getopt.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "base/memory.h"
#include "platform/backend.h"
#include "platform/dos_services.h"
#include "platform/graphics.h"
#include "platform/headless_backend.h"
#include "platform/key_script.h"
#include "platform/printer.h"
#include "platform/screenshot.h"
#include "platform/text_font.h"
#include "platform/text_screen.h"
#if PLOTWYN_HAVE_WINDOW
#include "platform/window_backend.h"
#endif

namespace {

constexpr const char* kVersion = "Plotwyn 1.0";

constexpr const char* kUsage =
    "Usage: plotwyn [options] [B] [FILE ...]\n"
    "  --script FILE   run headless, reading keys from FILE\n"
    "  --shots DIR     where --script writes screenshots and logs (default: .)\n"
    "  --printer DEST  LPT1 destination: a file or device path, or |command\n"
    "                  (default: LPT1.PRN)\n"
    "  --heap BYTES    program heap budget in bytes\n"
    "  -h, --help      show this help\n"
    "  -V, --version   show the version\n"
    "The parameter B starts with the black-and-white banner. A map file and an icon file\n"
    "named after it (told apart by their first lines) are loaded at start in place of the\n"
    "files that PLOTWY.CFG names; where the current folder has none, a map named takes\n"
    "the one beside it. With neither, an installed Plotwyn works in $XDG_DATA_HOME/plotwyn\n"
    "(~/.local/share/plotwyn), made on the first start with a copy of the examples.\n"
    "\n"
    "   or: plotwyn export [options] MAP OUTPUT\n"
    "Renders a map to PCX, PNG, SVG, PDF or a Tiled map without the editor, a PDF at true\n"
    "scale as a poster over several sheets; plotwyn export --help lists its options.\n"
    "   or: plotwyn import [options] IN.tmx OUT.MAP\n"
    "Reads a Tiled map that the export wrote back into a map file; plotwyn import --help\n"
    "lists its options.\n";

enum class Backends { None, Headless, Window };
// Set only after a start succeeded, so after a failed start StopPlatform finds None and stops no
// backend.
Backends started = Backends::None;
std::string shotsFolder;

// Takes decimal digits alone: a sign, a blank or a suffix such as 64K fails. After a failure bytes
// may hold the part read so far.
bool ParseBytes(std::string_view text, std::size_t& bytes) {
  if (text.empty()) return false;
  bytes = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const std::size_t digit = static_cast<std::size_t>(c - '0');
    // Tested before the multiplication, which would wrap silently. If SIZE_MAX were 255, 25
    // followed by 5 would pass, as (255 - 5) / 10 is 25, but 25 followed by 6 would fail, as 249 /
    // 10 is 24.
    if (bytes > (SIZE_MAX - digit) / 10) return false;
    bytes = bytes * 10 + digit;
  }
  return true;
}

// Lets a parser set its message and fail in one statement. An empty message means that the user
// has already been told.
bool Bad(std::string& error, std::string message) {
  error = std::move(message);
  return false;
}

// The long options that take a value have no letter; their codes lie above any character.
enum OptionCode { kScript = 256, kShots, kPrinter, kHeap };

// clang-format off
constexpr option kOptions[] = {
  {"script",  required_argument, nullptr, kScript},
  {"shots",   required_argument, nullptr, kShots},
  {"printer", required_argument, nullptr, kPrinter},
  {"heap",    required_argument, nullptr, kHeap},
  {"help",    no_argument,       nullptr, 'h'},
  {"version", no_argument,       nullptr, 'V'},
  {nullptr,   0,                 nullptr, 0},
};
// clang-format on

// The options, and the program's own parameters (after the program name); false with a
// message for a bad option. Options and parameters may come in any order; after "--"
// everything is a parameter. getopt_long itself reports an unknown option, a missing
// value or a value given to an option that takes none, under the name "plotwyn".
bool ParseOptions(int argc, char** argv, PlatformOptions& options, bool& help, bool& version,
                  bool& heapGiven, std::vector<const char*>& parameters, std::string& error) {
  // getopt_long starts its own messages with the first argument, so this name replaces whatever
  // path the program was started by. It is an array because the argument list wants writable
  // strings.
  char programName[] = "plotwyn";
  std::vector<char*> args = {programName};
  // The scan works on a copy of the list because glibc reorders it, moving parameters behind the
  // options; argv itself keeps its order.
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  // The closing null is part of the array but not of the count, as with argv.
  const int count = static_cast<int>(args.size()) - 1;
  optind = 0;  // 0, not 1: glibc starts its scan afresh, as every call must
  opterr = 1;
  for (;;) {
    const int code = getopt_long(count, args.data(), "hV", kOptions, nullptr);
    if (code == -1) break;
    // getopt_long has printed its own message, so the caller adds only the usage.
    if (code == '?') return Bad(error, "");
    if (code == 'h' || code == 'V') {
      (code == 'h' ? help : version) = true;
      continue;
    }
    // Only the options that require a value get this far, so optarg is set.
    const std::string value = optarg;
    // Needs the first four rows of kOptions in the order of OptionCode: kPrinter is 258, so row 2
    // gives "--printer". The name comes from the table because the user may have typed a shortened
    // form.
    const std::string name = std::string("--") + kOptions[code - kScript].name;
    // getopt_long accepts "--script=" as a value of no characters. Refusing it here lets an empty
    // scriptPath mean that no script was asked for.
    if (value.empty()) return Bad(error, name + " needs a value");
    if (code == kScript) options.scriptPath = value;
    if (code == kShots) options.shotsDir = value;
    if (code == kPrinter) options.printer = value;
    if (code == kHeap) {
      if (!ParseBytes(value, options.heapBudget))
        return Bad(error, "--heap needs a number of bytes, not " + value);
      heapGiven = true;
    }
  }
  // The parameters now stand together from optind on: "A --heap 5 B" has become "--heap 5 A B",
  // with optind at 3. The pointers still lead to the strings of argv.
  for (int i = optind; i < count; ++i) parameters.push_back(args[i]);
  return true;
}

// False with the reason when the script cannot be read. A directory opens as a stream that
// reads as nothing and a device such as /dev/zero never ends, so only a regular file or a
// pipe (a script written by another program as it runs) is read.
bool ReadScript(const std::string& path, std::string& text, std::string& reason) {
  struct stat st {};
  // A path that stat cannot find passes this test and fails at the open below.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    reason = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a file or a pipe";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (in) {
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    // An empty file sets the fail bit of content, not of in, so it counts as a script with no
    // text.
    if (!in.bad()) return true;
  }
  reason = std::strerror(errno);
  return false;
}

PlatformStart StartHeadless(const PlatformOptions& options) {
  std::string text, reason;
  if (!ReadScript(options.scriptPath, text, reason)) {
    std::fprintf(stderr, "plotwyn: cannot read the key script %s: %s\n", options.scriptPath.c_str(),
                 reason.c_str());
    return PlatformStart::ExitError;
  }
  std::vector<ScriptItem> items;
  ScriptError scriptError;
  if (!ParseKeyScript(text, items, scriptError)) {
    std::fprintf(stderr, "plotwyn: %s:%d: %s\n", options.scriptPath.c_str(), scriptError.line,
                 scriptError.message.c_str());
    return PlatformStart::ExitError;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.shotsDir, ec);
  if (ec) {
    std::fprintf(stderr, "plotwyn: cannot create the shots folder %s: %s\n",
                 options.shotsDir.c_str(), ec.message().c_str());
    return PlatformStart::ExitError;
  }
  // Absolute, since the program may change its folder before the first shot.
  const std::string shots = std::filesystem::absolute(options.shotsDir, ec).string();
  std::string error;
  Backend* backend = StartHeadlessBackend(std::move(items), ec ? options.shotsDir : shots, error);
  if (backend == nullptr) {
    std::fprintf(stderr, "plotwyn: %s\n", error.c_str());
    return PlatformStart::ExitError;
  }
  SetBackend(backend);
  started = Backends::Headless;
  shotsFolder = ec ? options.shotsDir : shots;
  return PlatformStart::Run;
}

PlatformStart StartWindow() {
#if PLOTWYN_HAVE_WINDOW
  std::string error;
  Backend* backend = StartWindowBackend(error);
  if (backend != nullptr) {
    SetBackend(backend);
    started = Backends::Window;
    return PlatformStart::Run;
  }
  std::fprintf(stderr,
               "plotwyn: cannot open a window: %s\n(use --script FILE to run without one)\n",
               error.c_str());
#else
  std::fprintf(stderr, "plotwyn: built without a window; use --script FILE\n");
#endif
  return PlatformStart::ExitError;
}

// A printer file or device named on the command line counts from the folder the program
// was started in, as the files named there do, even when it then works in another one. The
// default LPT1.PRN stays in the folder the program works in.
std::string PrinterPathFromHere(const std::string& destination) {
  if (destination == PlatformOptions{}.printer || destination.empty() || destination[0] == '|')
    return destination;
  std::error_code ec;
  const std::filesystem::path path = std::filesystem::absolute(destination, ec);
  return ec ? destination : path.string();
}

// Rows and columns count from 1. Each row is converted as a whole with its trailing blanks kept.
bool WriteText(const std::string& path) {
  std::string text;
  for (int row = 1; row <= kTextRows; ++row) {
    std::string line;
    for (int column = 1; column <= kTextColumns; ++column)
      line += static_cast<char>(TextCellAt(column, row).character);
    text += Cp437ToUtf8(line) + "\n";
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Closing comes first so that the file is closed after a short write too. Its result counts
  // because buffered bytes may only fail to reach the disk at this point.
  return std::fclose(file) == 0 && written;
}

}  // namespace

PlatformStart StartPlatform(int argc, char** argv) {
  PlatformOptions options;
  bool help = false, version = false, heapGiven = false;
  std::vector<const char*> parameters = {argc > 0 ? argv[0] : "plotwyn"};
  std::string error;
  if (!ParseOptions(argc, argv, options, help, version, heapGiven, parameters, error)) {
    if (!error.empty()) std::fprintf(stderr, "plotwyn: %s\n", error.c_str());
    std::fputs(kUsage, stderr);
    return PlatformStart::ExitError;
  }
  if (help || version) {
    std::fputs(help ? kUsage : kVersion, stdout);
    if (!help) std::fputs("\n", stdout);
    return PlatformStart::ExitOk;
  }
  SetProgramArguments(static_cast<int>(parameters.size()), parameters.data());
  if (heapGiven) SetHeapBudget(options.heapBudget);
  SetPrinterDestination(PrinterPathFromHere(options.printer));
  return options.scriptPath.empty() ? StartWindow() : StartHeadless(options);
}

void StopPlatform() {
  PrinterClose();
  // A program that ended by itself leaves its last screen too, as one whose script ran out.
  if (started == Backends::Headless) {
    WriteScreenshot(shotsFolder + "/final.png", shotsFolder + "/final.txt");
    StopHeadlessBackend();
  }
#if PLOTWYN_HAVE_WINDOW
  if (started == Backends::Window) StopWindowBackend();
#endif
  // Cleared so that a second call neither stops the backend twice nor writes final.png again.
  started = Backends::None;
  SetBackend(nullptr);
}

bool WriteScreenshot(const std::string& pngPath, const std::string& textPath) {
  IndexedPicture picture;
  CaptureScreen(picture);
  bool ok = WriteScreenshotFile(picture, pngPath);
  if (!GraphicsActive() && !textPath.empty()) ok = WriteText(textPath) && ok;
  return ok;
}
