#include "base/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include "base/dos_errors.h"

namespace {

// clang-format off
struct ErrnoCode { int error; int code; };
constexpr ErrnoCode kErrnoCodes[] = {
  {ENOENT,        2},   // the caller refines this to 3 when the directory is missing
  {ENOTDIR,       3},   {ENAMETOOLONG, 3},  {ELOOP,     3},
  {EMFILE,        4},   {ENFILE,       4},
  {EACCES,        5},   {EPERM,        5},  {EISDIR,    5},  {EEXIST, 5},
  {ENOTEMPTY,     5},   {EBUSY,        5},  {ETXTBSY,   5},
  {EBADF,         6},
  {ENOMEM,        8},
  {EXDEV,        17},
  {ENOSPC,      101},   {EDQUOT,     101},  {EFBIG,   101},
  {EROFS,       150},
  {ENXIO,       152},   {ENODEV,     152},  {ENOMEDIUM, 152},
};
// clang-format on

int pendingResult = 0;
long writeBudget = -1;  // bytes left before injected writes fail; negative: no injection

enum class Use { Input, Output };

void Fail(int code) {
  if (pendingResult == 0) pendingResult = code;
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string DirectoryPart(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// ENOENT means "file not found" only when the directory it should be in exists.
int DosErrorForPath(int error, const std::string& path) {
  if (error == ENOENT && !IsDirectory(DirectoryPart(path))) return 3;
  return DosErrorFromErrno(error);
}

// The checks every file operation starts with; false when it must do nothing.
bool Ready(DosFile& file, Use use) {
  if (pendingResult != 0) return false;
  if (file.handle == nullptr) {
    Fail(kFileNotOpen);
    return false;
  }
  if (use == Use::Input && !file.forInput) {
    Fail(kNotOpenForInput);
    return false;
  }
  if (use == Use::Output && file.forInput) {
    Fail(kNotOpenForOutput);
    return false;
  }
  return true;
}

void ReleaseQuietly(DosFile& file) {
  if (file.handle != nullptr) std::fclose(file.handle);
  file.handle = nullptr;
  file.forInput = false;
  file.atLineStart = file.wasAtLineStart = true;
  file.line = 1;
}

// Opens with open(2), never blocking, so that anything but a regular file can be refused
// before stdio sees it: a FIFO would wait for its other end and a device such as /dev/zero
// would never end. Such a name gives 5, as a directory does. The handle is not inherited
// by printer commands started later.
int lastOpenError = 0;  // errno of the last open(2) that failed

void Open(DosFile& file, std::string_view path, int flags, bool forInput) {
  if (pendingResult != 0) return;
  ReleaseQuietly(file);
  const std::string name(path);
  const int fd = ::open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) {
    // A socket, or a FIFO nobody reads, cannot even be opened; it is still no file.
    const int error = errno;
    lastOpenError = error;
    Fail(IsSpecialFile(name) ? kAccessDenied : DosErrorForPath(error, name));
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    Fail(kAccessDenied);
    return;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* handle = ::fdopen(fd, forInput ? "rb" : "wb");
  if (handle == nullptr) {
    Fail(DosErrorFromErrno(errno));
    ::close(fd);
    return;
  }
  file.handle = handle;
  file.forInput = forInput;
  file.path = name;
}

// The next byte, or EOF at the end of the file; a failing read sets 100.
int NextByte(DosFile& file) {
  const int c = std::getc(file.handle);
  if (c == EOF && std::ferror(file.handle)) Fail(kReadError);
  if (c != EOF) {
    file.wasAtLineStart = file.atLineStart;
    file.atLineStart = c == '\n';
    if (c == '\n') ++file.line;
  }
  return c;
}

// Gives back the byte NextByte just read.
void PutBack(DosFile& file, int c) {
  if (c == EOF) return;
  std::ungetc(c, file.handle);
  file.atLineStart = file.wasAtLineStart;
  if (c == '\n') --file.line;
}

constexpr int kEndMark = 0x1A;  // Ctrl-Z

// True when the file is at a DOS end-of-file mark, which is then read up to the end of the
// file; otherwise nothing is consumed. Only a mark is looked beyond, so that an ordinary
// line costs one byte's look.
bool AtEndMark(DosFile& file) {
  if (!file.atLineStart) return false;
  const int c = std::getc(file.handle);
  if (c != kEndMark) {
    if (c != EOF) std::ungetc(c, file.handle);
    return false;
  }
  std::fpos_t afterMark;
  const bool known = std::fgetpos(file.handle, &afterMark) == 0;
  int next = std::getc(file.handle);
  while (next == '\r' || next == '\n') next = std::getc(file.handle);
  if (next == EOF && !std::ferror(file.handle)) return true;
  // Data follows: back to the mark, which is read as an ordinary byte.
  if (!known || std::fsetpos(file.handle, &afterMark) != 0) {
    Fail(kReadError);
    return false;
  }
  std::ungetc(kEndMark, file.handle);
  return false;
}

bool IsDelimiter(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void WriteRaw(DosFile& file, const char* data, std::size_t size) {
  if (!Ready(file, Use::Output)) return;
  std::size_t allowed = size;
  bool injected = false;
  if (writeBudget >= 0 && size > static_cast<std::size_t>(writeBudget)) {
    allowed = static_cast<std::size_t>(writeBudget);
    injected = true;
  }
  if (allowed > 0 && std::fwrite(data, 1, allowed, file.handle) != allowed) {
    Fail(kWriteError);
    return;
  }
  if (writeBudget >= 0) writeBudget -= static_cast<long>(allowed);
  if (injected) Fail(kWriteError);
}

}  // namespace

int IOResult() {
  const int code = pendingResult;
  pendingResult = 0;
  return code;
}

int PeekIOResult() { return pendingResult; }
void SetIOResult(int code) { pendingResult = code; }

int DosErrorFromErrno(int error) {
  for (const auto& entry : kErrnoCodes)
    if (entry.error == error) return entry.code;
  return 162;
}

void OpenRead(DosFile& file, std::string_view path) { Open(file, path, O_RDONLY, true); }

void Rewrite(DosFile& file, std::string_view path) {
  Open(file, path, O_WRONLY | O_CREAT | O_TRUNC, false);
}

bool CreateNew(DosFile& file, std::string_view path) {
  if (pendingResult != 0) return true;
  lastOpenError = 0;
  Open(file, path, O_WRONLY | O_CREAT | O_EXCL, false);
  if (pendingResult == 0 || lastOpenError != EEXIST) return true;
  pendingResult = 0;
  return false;
}

void Append(DosFile& file, std::string_view path) { Open(file, path, O_WRONLY | O_APPEND, false); }

void OpenReadBytes(DosFile& file, std::string_view bytes) {
  if (pendingResult != 0) return;
  ReleaseQuietly(file);
  // The stream only reads, so the bytes are never written through the cast. An empty view
  // may have no buffer at all, which the stream would take as a request for one of its own.
  static char none[1];
  char* data = bytes.empty() ? none : const_cast<char*>(bytes.data());
  std::FILE* handle = ::fmemopen(data, bytes.size(), "r");
  if (handle == nullptr) {
    Fail(DosErrorFromErrno(errno));
    return;
  }
  file.handle = handle;
  file.forInput = true;
  file.path.clear();
}

void Close(DosFile& file) {
  if (file.handle == nullptr) {
    Fail(kFileNotOpen);
    return;
  }
  const bool forOutput = !file.forInput;
  const bool failed = std::fclose(file.handle) != 0;
  file.handle = nullptr;
  file.forInput = false;
  if (failed && forOutput) Fail(kWriteError);
}

namespace {

void ReadRestOfLine(DosFile& file, std::string& line, std::size_t maxLength) {
  for (int c = NextByte(file); c != EOF; c = NextByte(file)) {
    if (c == '\n') return;
    if (c == '\r') {
      const int next = NextByte(file);
      if (next == '\n') return;
      PutBack(file, next);
    }
    if (line.size() < maxLength) line.push_back(static_cast<char>(c));
  }
}

}  // namespace

void ReadLine(DosFile& file, std::string& line, std::size_t maxLength) {
  line.clear();
  if (!Ready(file, Use::Input) || AtEndMark(file)) return;
  ReadRestOfLine(file, line, maxLength);
}

void ReadDataLine(DosFile& file, std::string& line, std::size_t maxLength) {
  line.clear();
  if (Ready(file, Use::Input)) ReadRestOfLine(file, line, maxLength);
}

bool ReadRest(DosFile& file, std::string& bytes, std::size_t maxBytes) {
  bytes.clear();
  if (!Ready(file, Use::Input)) return true;
  char buffer[4096];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.handle);
    if (got == 0) break;
    if (bytes.size() + got > maxBytes) return false;
    bytes.append(buffer, got);
  }
  if (std::ferror(file.handle)) Fail(kReadError);
  return true;
}

void ReadInteger(DosFile& file, std::int32_t& value) {
  value = 0;
  if (!Ready(file, Use::Input)) return;
  int c = EOF;
  do {
    if (AtEndMark(file)) return;
    c = NextByte(file);
  } while (c != EOF && IsDelimiter(c));
  if (c == EOF) return;
  const bool negative = c == '-';
  if (c == '-' || c == '+') c = NextByte(file);
  // One more than the largest positive value, the magnitude of the smallest negative one.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  bool digits = false, bad = false;
  for (; c != EOF && !IsDelimiter(c); c = NextByte(file)) {
    if (c < '0' || c > '9') {
      bad = true;
      continue;
    }
    digits = true;
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (c - '0');
  }
  PutBack(file, c);
  if (pendingResult != 0) return;
  if (bad || !digits || magnitude > (negative ? kLimit : kLimit - 1)) {
    Fail(kInvalidNumber);
    return;
  }
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

void SkipLine(DosFile& file) {
  if (!Ready(file, Use::Input)) return;
  for (int c = NextByte(file); c != EOF && c != '\n';) c = NextByte(file);
}

bool Eof(DosFile& file) {
  if (!Ready(file, Use::Input) || AtEndMark(file)) return true;
  const int c = NextByte(file);
  PutBack(file, c);
  return c == EOF;
}

void WriteText(DosFile& file, std::string_view text) { WriteRaw(file, text.data(), text.size()); }

void WriteLine(DosFile& file, std::string_view text) {
  WriteRaw(file, text.data(), text.size());
  WriteRaw(file, "\r\n", 2);
}

void WriteBytes(DosFile& file, const void* data, std::size_t size) {
  WriteRaw(file, static_cast<const char*>(data), size);
}

void Seek(DosFile& file, long position) {
  if (!Ready(file, Use::Output)) return;
  if (std::fseek(file.handle, position, SEEK_SET) != 0) Fail(kWriteError);
}

void Flush(DosFile& file) {
  if (!Ready(file, Use::Output)) return;
  if (std::fflush(file.handle) != 0) {
    Fail(kWriteError);
    return;
  }
  // Devices and some file systems cannot sync; their bytes are as far out as they go.
  if (::fsync(::fileno(file.handle)) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP)
    Fail(kWriteError);
}

void RenameFile(std::string_view from, std::string_view to) {
  if (pendingResult != 0) return;
  const std::string source(from), target(to);
  if (std::rename(source.c_str(), target.c_str()) == 0) return;
  const int error = errno;
  if (error != ENOENT) {
    Fail(DosErrorFromErrno(error));
    return;
  }
  // ENOENT may be about either name: a missing source is 2 or 3, a missing target folder 3.
  struct stat st {};
  Fail(::lstat(source.c_str(), &st) != 0 ? DosErrorForPath(ENOENT, source) : 3);
}

void EraseFile(std::string_view path) {
  if (pendingResult != 0) return;
  const std::string name(path);
  if (::unlink(name.c_str()) != 0) Fail(DosErrorForPath(errno, name));
}

bool FileExists(std::string_view path) {
  struct stat st {};
  return ::stat(std::string(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsSpecialFile(std::string_view path) {
  struct stat st {};
  return ::stat(std::string(path).c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

std::string FollowLinks(std::string_view path) {
  constexpr int kMostLinks = 40;  // what the system itself follows before it calls it a loop
  std::string name(path);
  for (int hop = 0; hop <= kMostLinks; ++hop) {
    struct stat st {};
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return name;
    if (hop == kMostLinks) break;
    std::string link(256, '\0');
    for (;;) {
      const ssize_t got = ::readlink(name.c_str(), link.data(), link.size());
      if (got <= 0) return name;  // gone since the lstat: write under the name itself
      if (static_cast<std::size_t>(got) < link.size()) {
        link.resize(static_cast<std::size_t>(got));
        break;
      }
      link.resize(link.size() * 2);
    }
    const std::string folder = DirectoryPart(name);
    if (link.front() != '/' && folder != ".") link = (folder == "/" ? "" : folder) + "/" + link;
    name = link;
  }
  return {};
}

void InjectWriteFailureAfter(long bytes) { writeBudget = bytes < 0 ? -1 : bytes; }
