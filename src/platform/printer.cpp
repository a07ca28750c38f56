#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "base/dos_errors.h"
#include "base/dos_files.h"

namespace {

std::string destination = "LPT1.PRN";
std::FILE* stream = nullptr;
bool isPipe = false;
bool openedBefore = false;  // a file destination that opened once is appended to from then on

void IgnoreSignal(int) {}

// A command that stops reading must give an error code, not end the program. A handler
// rather than SIG_IGN, because an ignored signal stays ignored in the commands we start.
void CatchBrokenPipes() {
  struct sigaction action {};
  action.sa_handler = IgnoreSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGPIPE, &action, nullptr);
}

bool IsPipeDestination() { return !destination.empty() && destination.front() == '|'; }

void Fail(int code) {
  if (PeekIOResult() == 0) SetIOResult(code);
}

// How long the open of a FIFO waits for its reader to come before it counts as not ready.
constexpr auto kReaderWait = std::chrono::seconds(3);
constexpr auto kReaderPoll = std::chrono::milliseconds(20);

// Opens a file or device destination. A FIFO that nobody reads would block the open for
// good, freezing the program with whatever is unsaved: it is opened without waiting, and
// tried again for a short while, so that a reader about to start is still met. Then it
// fails with ENXIO ("not ready"), and a retry opens it once a reader is there. The writes
// wait as usual.
std::FILE* OpenPathDestination() {
  const int flags =
      O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | (openedBefore ? O_APPEND : O_TRUNC);
  const auto giveUp = std::chrono::steady_clock::now() + kReaderWait;
  int fd = ::open(destination.c_str(), flags, 0666);
  while (fd < 0 && errno == ENXIO && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(kReaderPoll);
    fd = ::open(destination.c_str(), flags, 0666);
  }
  if (fd < 0) return nullptr;
  const int opened = ::fcntl(fd, F_GETFL);
  std::FILE* file = nullptr;
  if (opened != -1 && ::fcntl(fd, F_SETFL, opened & ~O_NONBLOCK) != -1)
    file = ::fdopen(fd, openedBefore ? "ab" : "wb");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return file;
}

bool OpenStream() {
  isPipe = IsPipeDestination();
  if (isPipe) {
    CatchBrokenPipes();
    stream = ::popen(destination.c_str() + 1, "we");
  } else {
    stream = OpenPathDestination();
  }
  if (stream == nullptr) return false;
  // Unbuffered: each write reaches the device at once, and a failed one is not kept for
  // a later retry to send twice.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  openedBefore = true;
  return true;
}

// Returns the exit status of a pipe's command, 0 for a file that closed cleanly.
int CloseStream() {
  int status = 0;
  if (isPipe) {
    const int result = ::pclose(stream);
    status = result == -1 || !WIFEXITED(result) ? -1 : WEXITSTATUS(result);
  } else if (std::fclose(stream) != 0) {
    status = -1;
  }
  stream = nullptr;
  return status;
}

}  // namespace

void SetPrinterDestination(std::string_view newDestination) {
  if (stream != nullptr) CloseStream();
  destination = newDestination;
  openedBefore = false;
}

const std::string& PrinterDestination() { return destination; }

void PrinterWrite(const void* data, std::size_t size) {
  if (PeekIOResult() != 0 || size == 0) return;
  if (stream == nullptr && !OpenStream()) {
    // A file destination is always created, so a missing entry is a missing folder.
    const int error = errno;
    Fail(isPipe ? kWriteFault : error == ENOENT ? kPathNotFound : DosErrorFromErrno(error));
    return;
  }
  if (std::fwrite(data, 1, size, stream) == size) return;
  if (isPipe && errno == EPIPE) {
    CloseStream();  // the reader is gone for good; its status tells nothing more
    Fail(kOutOfPaper);
    return;
  }
  const int error = errno;
  std::clearerr(stream);  // a file may take the retry once the disk has room again
  Fail(error == ENOSPC || error == EDQUOT ? kWriteError : kWriteFault);
}

void PrinterWrite(std::string_view text) { PrinterWrite(text.data(), text.size()); }

void PrinterClose() {
  if (stream == nullptr) return;
  if (CloseStream() != 0) Fail(kWriteFault);
}
