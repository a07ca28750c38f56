/*
 * Finds the per-user data folder and the installed examples, and offers the folder operations for
 * making, filling and entering a folder. Both finders return an empty string when they have no
 * place to name, but only the examples folder is checked to exist.
 */
#include "platform/program_folders.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgramName = "plotwyn";

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

std::string UserDataFolder() {
  const std::string dataHome = Environment("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is treated as if it were unset, and HOME decides instead.
  if (!dataHome.empty() && dataHome[0] == '/') return (fs::path(dataHome) / kProgramName).string();
  const std::string home = Environment("HOME");
  if (home.empty()) return {};
  return (fs::path(home) / ".local" / "share" / kProgramName).string();
}

std::string InstalledExamplesFolder() {
  std::string folder = Environment("PLOTWYN_EXAMPLES");
  if (folder.empty()) {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // Goes from the binary's folder to its parent: /usr/bin/plotwyn gives
    // /usr/share/plotwyn/examples.
    folder = (program.parent_path().parent_path() / "share" / kProgramName / "examples").string();
  }
  // A PLOTWYN_EXAMPLES that names no folder gives an empty string too, without trying the place
  // beside the binary.
  return IsFolder(folder) ? folder : std::string();
}

bool IsFolder(std::string_view path) {
  std::error_code ec;
  return fs::is_directory(fs::path(path), ec);
}

bool FolderHoldsFiles(std::string_view path) {
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(path), ec), end; !ec && it != end; it.increment(ec))
    if (!it->is_directory(ec)) return true;
  return false;
}

bool MakeFolder(std::string_view path, std::string& error) {
  std::error_code ec;
  fs::create_directories(fs::path(path), ec);
  if (ec) error = ec.message();
  return !ec;
}

bool CopyFolderFiles(std::string_view from, std::string_view to, std::string& error) {
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(from), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // A file of the same name already in the target is kept, so copying again does not overwrite
    // changed files.
    fs::copy_file(it->path(), fs::path(to) / it->path().filename(), fs::copy_options::skip_existing,
                  ec);
  }
  if (ec) error = ec.message();
  return !ec;
}

bool ChangeFolder(std::string_view path, std::string& error) {
  // Copied into a string because chdir needs a terminating zero, which a view does not promise.
  if (::chdir(std::string(path).c_str()) == 0) return true;
  error = std::strerror(errno);
  return false;
}
