/*
 * Gives batch commands whole-file reading, standard input and output, a clock, and the removal of
 * temporary files when a signal ends the process. CopyStandardInputToFile and
 * EraseSavesOnInterrupt both install EraseAndRaise, which learns what to erase from inputCopyPath
 * and erasingSaves. Either can be pending without the other, so the handler checks both.
 */
#include "platform/batch_console.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/safe_save.h"

namespace {

// Kept as a fixed buffer: the signal handler may only read it and call unlink.
char inputCopyPath[4096] = {};
volatile std::sig_atomic_t erasingSaves = 0;

void EraseAndRaise(int signal) {
  if (erasingSaves != 0) EraseSafeSaveTemporaries();
  if (inputCopyPath[0] != '\0') unlink(inputCopyPath);
  // With the default action back in place, the raised signal ends the process instead of running
  // this handler again.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }
bool StandardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

bool ReadWholeFile(std::string_view path, std::size_t most, std::string& bytes) {
  // Not blocking on a FIFO, and only a regular file, as the DOS-style opens do.
  const int fd = ::open(std::string(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  int error = 0;
  if (::fstat(fd, &status) != 0)
    error = errno;
  else if (S_ISDIR(status.st_mode))
    error = EISDIR;
  else if (!S_ISREG(status.st_mode))
    error = EACCES;
  else if (static_cast<unsigned long long>(status.st_size) > most)
    error = EFBIG;
  bytes.clear();
  char buffer[1 << 16];
  while (error == 0) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error = errno;
    if (got > 0) bytes.append(buffer, static_cast<std::size_t>(got));
    // The file can grow after fstat, so the limit is checked again here; exactly most bytes still
    // pass.
    if (bytes.size() > most) error = EFBIG;
  }
  ::close(fd);
  // Set after close, which may change errno itself; on success it becomes 0.
  errno = error;
  return error == 0;
}

std::string CopyStandardInputToFile() {
  const char* directory = std::getenv("TMPDIR");
  std::string name = std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") +
                     "/plotwyn-input-XXXXXX";
  if (name.size() >= sizeof inputCopyPath) return {};
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return {};
  // mkstemp has put the final name in place of the X's. It is recorded before the handlers are
  // installed, so that they find it from the start.
  std::memcpy(inputCopyPath, name.c_str(), name.size() + 1);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal, EraseAndRaise);
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0 && errno == EINTR) continue;
    // A read error leaves this false, so it shares the cleanup below with a failed write.
    bool written = got > 0;
    for (ssize_t at = 0; written && at < got;) {
      const ssize_t put = ::write(fd, buffer + at, static_cast<std::size_t>(got - at));
      if (put < 0 && errno == EINTR) continue;
      written = put > 0;
      // A write may take only part: of 100 bytes with 60 taken, the next round offers the
      // remaining 40.
      at += put > 0 ? put : 0;
    }
    if (!written) {
      const int error = errno;
      ::close(fd);
      ::unlink(name.c_str());
      inputCopyPath[0] = '\0';
      errno = error;
      return {};
    }
  }
  if (::close(fd) != 0) {
    ::unlink(name.c_str());
    inputCopyPath[0] = '\0';
    return {};
  }
  return name;
}

void EraseInputCopy(const std::string& path) {
  inputCopyPath[0] = '\0';
  if (!path.empty()) ::unlink(path.c_str());
}

bool WriteStandardOutput(const void* data, std::size_t size) {
  return std::fwrite(data, 1, size, stdout) == size;
}

// The ferror test also catches an earlier failed write, which a flush that succeeds now would not
// report.
bool FlushStandardOutput() { return std::fflush(stdout) == 0 && std::ferror(stdout) == 0; }

double MonotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void EraseSavesOnInterrupt(bool on) {
  erasingSaves = on;
  // Turning this off restores the default action only when no input copy is left to erase;
  // otherwise the handler stays for that file.
  const auto handler = !on && inputCopyPath[0] == '\0' ? SIG_DFL : EraseAndRaise;
  std::signal(SIGINT, handler);
  std::signal(SIGTERM, handler);
  std::signal(SIGHUP, handler);
}
