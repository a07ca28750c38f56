/*
 * Gives tests scratch directories and files, runs the built program as a child process, and turns
 * the pictures and logs it leaves into values that can be compared. RunPlotwyn passes through
 * RunPlotwynWithin, which writes the key script, to RunPlotwynWithArgs, which forks, executes and
 * waits. ReadTextLog feeds FindLogged and FixedTextAt, while LoadPng feeds the golden comparison
 * and the outline check. SpecialFile, AlarmWithin and AsNobody set up conditions ordinary files do
 * not give: odd file types, a time limit and a user without root's rights.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/dos_files.h"

TempDir::TempDir() {
  char pattern[] = "/tmp/plotwyn-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  path_ = made ? made : "/tmp";
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The constructor falls back to the shared /tmp itself when mkdtemp fails, and that must not be
  // deleted. The error code keeps a failed removal from throwing out of a destructor.
  if (path_ != "/tmp") std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened gives an empty string, the same as an empty file, so a caller that
// must tell them apart checks PathExists first, as LoadTextShot does.
std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteWholeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

// Links are followed here, so a link whose target is gone counts as absent.
bool PathExists(const std::string& path) { return std::filesystem::exists(path); }

std::vector<std::string> SaveLeftovers(const std::string& path) {
  std::string file = FollowLinks(path);
  if (file.empty()) file = path;
  const std::filesystem::path target(file);
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  const std::string stem = target.filename().string() + ".";
  std::vector<std::string> found;
  std::error_code error;
  // With the error code, a folder that cannot be opened yields no entries and thus an empty
  // result.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // The stem ends in the dot that also begins the four-character ending, so only three more
    // characters are required: for A the stem is "A." and the shortest match, "A.$$$", has 2 + 3 =
    // 5.
    const bool ours = name.size() >= stem.size() + 3 && name.compare(0, stem.size(), stem) == 0;
    const std::string end = name.size() >= 4 ? name.substr(name.size() - 4) : "";
    if (ours && (end == ".$$$" || end == ".$$~")) found.push_back(entry.path().string());
  }
  return found;
}

bool IsSymbolicLink(const std::string& path) { return std::filesystem::is_symlink(path); }

int RunPlotwyn(const std::string& dir, const std::string& script,
               const std::vector<std::string>& extraArgs) {
  return RunPlotwynWithin(0, dir, script, extraArgs);  // an alarm of 0 is none
}

int RunPlotwynWithin(unsigned seconds, const std::string& dir, const std::string& script,
                     const std::vector<std::string>& extraArgs) {
  // The script has a fixed name in the directory, so a second run there replaces the first one's
  // script.
  const std::string scriptPath = dir + "/keys.script";
  WriteWholeFile(scriptPath, script);
  std::vector<std::string> args = {"--script", scriptPath, "--shots", dir};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  return RunPlotwynWithArgs(dir, args, seconds);
}

int RunPlotwynWithArgs(const std::string& dir, const std::vector<std::string>& args,
                       unsigned seconds, const std::string& errorsPath) {
  pid_t child = fork();
  if (child == 0) {
    // The directory changes before the errors file is opened and the program started, so relative
    // paths in either are taken from dir. Setup failures exit with 126 and a failed exec with 127;
    // both reach the caller as ordinary exit statuses.
    if (chdir(dir.c_str()) != 0) _exit(126);
    alarm(seconds);  // kept across exec: a blocked program is ended by the signal
    if (!errorsPath.empty()) {
      const int fd = open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, 2) < 0) _exit(126);
    }
    std::vector<std::string> all = {PLOTWYN_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of all, so that vector must be complete before they are
    // taken: growing it later could move the strings.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(PLOTWYN_BINARY, argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and buffered output the child
    // copied from the test process.
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  // A child ended by a signal, the alarm's included, has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const char* SpecialKindName(SpecialKind kind) {
  switch (kind) {
    case SpecialKind::Fifo:
      return "FIFO";
    case SpecialKind::Device:
      return "link to /dev/zero";
    case SpecialKind::Socket:
      return "socket";
    case SpecialKind::Directory:
      return "directory";
  }
  return "?";
}

SpecialFile::SpecialFile(SpecialKind kind, const std::string& path) {
  switch (kind) {
    case SpecialKind::Fifo:
      made_ = mkfifo(path.c_str(), 0666) == 0;
      break;
    case SpecialKind::Device:
      made_ = symlink("/dev/zero", path.c_str()) == 0;
      break;
    case SpecialKind::Directory:
      made_ = mkdir(path.c_str(), 0777) == 0;
      break;
    case SpecialKind::Socket: {
      socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // A path that does not fit with its closing null leaves made_ false; the destructor still
      // closes the socket.
      if (path.size() >= sizeof(address.sun_path)) break;
      path.copy(address.sun_path, sizeof(address.sun_path) - 1);
      made_ = socket_ >= 0 &&
              bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
              listen(socket_, 1) == 0;
      break;
    }
  }
}

SpecialFile::~SpecialFile() {
  if (socket_ >= 0) close(socket_);
}

// A process has a single alarm, so these objects must not be nested: the inner one replaces the
// outer limit, and its end cancels it.
AlarmWithin::AlarmWithin(unsigned seconds) { alarm(seconds); }
AlarmWithin::~AlarmWithin() { alarm(0); }

// Body works on the child's copy of memory, so only its bool comes back; variables it sets and
// test failures it records do not reach the parent.
bool AsNobody(const std::function<bool()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    bool ok = false;
    // The groups go first, because after setuid the process no longer has the right to change
    // them.
    if (setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0) {
      // An exception must not leave the child's branch, or the child would unwind into a second
      // copy of the running test.
      try {
        ok = body();
      } catch (...) {
      }
    }
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

bool LoadPng(const std::string& path, RgbImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // Set before PNG_IMAGE_SIZE, which works out the buffer size from the format.
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, buffer.data(), 0, nullptr)) return false;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(static_cast<size_t>(image.width) * image.height);
  // Three bytes make one pixel: 0x12, 0x34, 0x56 become 0x123456.
  for (size_t i = 0; i < image.rgb.size(); ++i)
    image.rgb[i] = (buffer[3 * i] << 16) | (buffer[3 * i + 1] << 8) | buffer[3 * i + 2];
  return true;
}

// at() does not check bounds, so the outline must lie at least one pixel inside the picture's
// left, right and bottom edges.
void ExpectWindowOutline(const RgbImage& image, int x1, int y1, int x2, int y2) {
  const int midX = (x1 + x2) / 2, midY = (y1 + y2) / 2;
  for (auto [x, y] : {std::pair{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}, {midX, y2}})
    EXPECT_EQ(image.at(x, y), 0xFFFFFFu) << "outline at " << x << "," << y;
  for (auto [x, y] : {std::pair{x1 - 1, midY}, {x2 + 1, midY}, {midX, y2 + 1}})
    EXPECT_EQ(image.at(x, y), 0x000000u) << "outside at " << x << "," << y;
}

void ExpectSameAsGolden(const std::string& png, const std::string& name) {
  const std::string golden = std::string(PLOTWYN_TEST_DATA) + "/app_data/golden/";
  const std::string reference = golden + name + ".png";
  if (!PathExists(reference)) {
    std::filesystem::copy_file(png, reference);
    ADD_FAILURE() << "no reference for " << name << ": wrote a candidate to " << reference
                  << "; look at it, then commit it";
    return;
  }
  RgbImage actual, expected;
  const bool read = LoadPng(png, actual) && LoadPng(reference, expected);
  // The sizes are compared as well as the pixels, since a 2 x 3 and a 3 x 2 picture both hold six
  // values.
  if (read && actual.width == expected.width && actual.height == expected.height &&
      actual.rgb == expected.rgb)
    return;
  const std::string written = golden + name + "-actual.png";
  std::filesystem::copy_file(png, written, std::filesystem::copy_options::overwrite_existing);
  ADD_FAILURE() << name << (read ? " differs from its reference" : " could not be read")
                << "; the picture is in " << written;
}

int PngPaletteSize(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return 0;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  int entries = 0;
  // libpng reports an error by jumping back here with a non-zero value, which skips the reading
  // and goes on to the cleanup.
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_info(png, info);
    png_colorp palette = nullptr;
    if (png_get_PLTE(png, info, &palette, &entries) == 0) entries = 0;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return entries;
}

std::vector<LoggedText> ReadTextLog(const std::string& path) {
  std::vector<LoggedText> log;
  std::istringstream in(ReadWholeFile(path));
  std::string line;
  while (std::getline(in, line)) {
    LoggedText t;
    std::istringstream fields(line);
    fields >> t.x >> t.y >> t.colour;
    // The text is everything after the third blank, blanks of its own included.
    std::string::size_type blank = std::string::npos;
    // npos + 1 wraps to 0, so the first search starts at the line's beginning. In "12 40 15 Load
    // map" the blanks are at 2, 5 and 8, and the text starts at 9.
    for (int k = 0; k < 3; ++k) blank = line.find(' ', blank + 1);
    t.text = blank == std::string::npos ? "" : line.substr(blank + 1);
    log.push_back(t);
  }
  return log;
}

std::vector<LoggedText> FindLogged(const std::vector<LoggedText>& log, const std::string& text) {
  std::vector<LoggedText> found;
  for (const LoggedText& t : log)
    if (t.text == text) found.push_back(t);
  return found;
}

// With x = 100 and length = 3, characters at 100, 108 and 116 fill places 0, 1 and 2. Longer
// strings and characters off this 8-pixel grid are passed over.
std::string FixedTextAt(const std::vector<LoggedText>& log, int x, int y, int length) {
  std::string text(length, '?');
  for (const LoggedText& t : log)
    if (t.y == y && t.text.size() == 1 && t.x >= x && t.x < x + 8 * length && (t.x - x) % 8 == 0)
      text[(t.x - x) / 8] = t.text[0];
  return text;
}

namespace {

// Decodes UTF-8 into code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits tell how many bytes follow: 0xE2 shifted right by 4 is 14, so two.
    // A byte that cannot lead gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A bad lead byte or a sequence cut off by the end uses up one byte only, so decoding resumes
    // at the next.
    if (extra < 0 || i + extra >= s.size()) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload, and each following byte adds six bits: E2 94 82
    // gives 2, then 0x94, then 0x2502.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += extra + 1;
  }
  return out;
}

}  // namespace

bool LoadTextShot(const std::string& path, TextShot& shot) {
  if (!PathExists(path)) return false;
  std::istringstream in(ReadWholeFile(path));
  std::string line;
  shot.rows.clear();
  while (std::getline(in, line)) {
    // getline removes only the line feed, so a carriage return before it would otherwise stay as
    // an extra character in the row.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    shot.rows.push_back(DecodeUtf8(line));
  }
  return true;
}
