#pragma once
// Helpers shared by the test suites: scratch directories, files, running the program
// headless, and reading back its screenshots.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A fresh directory under /tmp, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& content);
bool PathExists(const std::string& path);
bool IsSymbolicLink(const std::string& path);  // the entry itself, not what it leads to
// The temporary files and second names a save under Path leaves beside the file Path's
// links lead to (NAME.$$$, NAME.1.$$$, NAME.$$~ ...): none after any save has ended.
std::vector<std::string> SaveLeftovers(const std::string& path);

// Runs the program in Dir with the given key script and extra arguments; screenshots
// and logs go to Dir. Returns the exit status (or -1 when it did not exit normally).
int RunPlotwyn(const std::string& dir, const std::string& script,
               const std::vector<std::string>& extraArgs = {});

// How long code that must not block may take in a test before it counts as blocked: far
// beyond what it needs even in the sanitizer build on a busy machine, since a blocked
// open or read never ends at all.
inline constexpr unsigned kNoBlockSeconds = 10;

// RunPlotwyn, but the program is ended after Seconds (and -1 returned) should it block.
int RunPlotwynWithin(unsigned seconds, const std::string& dir, const std::string& script,
                     const std::vector<std::string>& extraArgs = {});

// Runs the program in Dir with Args after its name. Seconds other than 0 end it after that
// long; with an ErrorsPath its standard error goes to that file. Returns the exit status
// (or -1 when it did not exit normally).
int RunPlotwynWithArgs(const std::string& dir, const std::vector<std::string>& args,
                       unsigned seconds = 0, const std::string& errorsPath = "");

// Something at a path that is not a regular file, as a hostile or careless name may give:
// a FIFO nobody writes to, a link to the endless device /dev/zero, a listening socket
// (open while the object lives), a directory.
enum class SpecialKind { Fifo, Device, Socket, Directory };
const char* SpecialKindName(SpecialKind kind);
inline constexpr SpecialKind kSpecialKinds[] = {SpecialKind::Fifo, SpecialKind::Device,
                                                SpecialKind::Socket, SpecialKind::Directory};
class SpecialFile {
 public:
  SpecialFile(SpecialKind kind, const std::string& path);
  ~SpecialFile();
  SpecialFile(const SpecialFile&) = delete;
  SpecialFile& operator=(const SpecialFile&) = delete;
  bool made() const { return made_; }

 private:
  int socket_ = -1;
  bool made_ = false;
};

// Ends the test process with SIGALRM unless it is gone within Seconds: for code that
// must not block.
class AlarmWithin {
 public:
  explicit AlarmWithin(unsigned seconds);
  ~AlarmWithin();
  AlarmWithin(const AlarmWithin&) = delete;
  AlarmWithin& operator=(const AlarmWithin&) = delete;
};

// Runs Body in a child process that has dropped root for the user nobody (uid and gid
// 65534); true when the child got there and Body returned true.
bool AsNobody(const std::function<bool()>& body);

// An RGB picture read from a PNG file: pixel (x, y) is rgb[y * width + x] as 0xRRGGBB.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};
bool LoadPng(const std::string& path, RgbImage& image);
// Compares the picture in Png pixel for pixel with the committed reference NAME.png in
// app_data/golden/ (zero tolerance). Without a reference it writes Png there as a candidate
// and fails (a human looks at it before it is committed); when the two differ, in size or
// in any pixel, it writes Png beside the reference as NAME-actual.png and fails.
void ExpectSameAsGolden(const std::string& png, const std::string& name);
// Expects a window outline from (x1, y1) to (x2, y2) in screen pixels: white corners and
// bottom edge, black just outside its left, right and bottom sides.
void ExpectWindowOutline(const RgbImage& image, int x1, int y1, int x2, int y2);
// The number of palette entries of an indexed PNG, 0 when it has none.
int PngPaletteSize(const std::string& path);

// One line of the headless backend's text.log: a string drawn on the graphics screen.
struct LoggedText {
  int x = 0, y = 0, colour = 0;
  std::string text;
};
std::vector<LoggedText> ReadTextLog(const std::string& path);
// The logged strings equal to Text, in order.
std::vector<LoggedText> FindLogged(const std::vector<LoggedText>& log, const std::string& text);
// The characters drawn one by one at y from x on, 8 pixels apart, as fixed-pitch text is;
// the last drawn wins and a place where none was drawn is '?'.
std::string FixedTextAt(const std::vector<LoggedText>& log, int x, int y, int length);

// The rows of a text-mode screenshot (NAME.txt), 1-based: row(1) is the top line.
struct TextShot {
  std::vector<std::u32string> rows;
  std::u32string row(int n) const {
    return n >= 1 && n <= static_cast<int>(rows.size()) ? rows[n - 1] : U"";
  }
};
bool LoadTextShot(const std::string& path, TextShot& shot);
