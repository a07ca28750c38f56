#include "platform/batch_console.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// Kept as a fixed buffer: the signal handler may only read it and call unlink.
char interruptPath[4096] = {};

void EraseAndRaise(int signal) {
  if (interruptPath[0] != '\0') unlink(interruptPath);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

double MonotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool SameFile(std::string_view a, std::string_view b) {
  std::error_code error;
  return std::filesystem::equivalent(std::filesystem::path(a), std::filesystem::path(b), error) &&
         !error;
}

std::string DirectoryOf(std::string_view path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

std::string PathBeside(std::string_view directory, std::string_view name) {
  const std::filesystem::path file(name);
  if (file.is_absolute()) return file.string();
  return (std::filesystem::path(directory) / file).string();
}

void EraseOnInterrupt(const std::string& path) {
  if (path.size() >= sizeof interruptPath) return;  // too long to keep: left to chance
  // The first byte goes in last, so that a signal in between never sees a partial name.
  interruptPath[0] = '\0';
  if (!path.empty()) {
    std::memcpy(interruptPath + 1, path.data() + 1, path.size() - 1);
    interruptPath[path.size()] = '\0';
    interruptPath[0] = path[0];
  }
  const auto handler = path.empty() ? SIG_DFL : EraseAndRaise;
  std::signal(SIGINT, handler);
  std::signal(SIGTERM, handler);
  std::signal(SIGHUP, handler);
}
