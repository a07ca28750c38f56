#pragma once
// What the fuzz targets share: each input is read from memory through the same file reading
// as a file on disk (base/dos_files.h's OpenReadBytes), so that no input costs a file-system
// round trip; what a target writes goes to a scratch directory of its own
// (ScratchPath).

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/dos_files.h"

// A path for Name in a fresh directory under TMPDIR (or /tmp), made at the first call and
// removed at exit. The current directory stays as it was, so that inputs named by relative
// paths on the fuzzer's command line are found.
inline std::string ScratchPath(std::string_view name) {
  static std::string dir;
  if (dir.empty()) {
    const char* tmp = getenv("TMPDIR");
    dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/plotwyn-fuzz-XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) abort();
    atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    });
  }
  return dir + "/" + std::string(name);
}

// The input opened for reading as a file of that content.
inline DosFile OpenInput(const std::uint8_t* data, std::size_t size) {
  DosFile file;
  OpenReadBytes(file, std::string_view(reinterpret_cast<const char*>(data), size));
  if (IOResult() != 0) abort();
  return file;
}

// The number of lines of the input: a line reported by a reader lies within.
inline long InputLines(const std::uint8_t* data, std::size_t size) {
  long lines = 1;
  for (std::size_t i = 0; i < size; ++i) lines += data[i] == '\n';
  return lines;
}
