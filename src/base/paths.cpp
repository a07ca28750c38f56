/*
 * Path helpers over std::filesystem and plain string search; only SameFile looks at the disk, the
 * others work on the text alone.
 */
#include "base/paths.h"

#include <filesystem>
#include <system_error>

bool SameFile(std::string_view a, std::string_view b) {
  std::error_code error;
  // The error overload reports a missing path through error instead of throwing, which makes the
  // answer false.
  return std::filesystem::equivalent(std::filesystem::path(a), std::filesystem::path(b), error) &&
         !error;
}

std::string DirectoryOf(std::string_view path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

std::string FileNameOf(std::string_view path) {
  // A name ending in a slash, such as a/b/, gives an empty string.
  const std::size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string PathBeside(std::string_view directory, std::string_view name) {
  const std::filesystem::path file(name);
  if (file.is_absolute()) return file.string();
  return (std::filesystem::path(directory) / file).string();
}
