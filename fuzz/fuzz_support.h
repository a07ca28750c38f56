#pragma once
// What every fuzz target needs: a scratch directory to which each input is written, so
// that it is read by the real code, from a file, as the program reads it.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// Makes a fresh directory under TMPDIR (or /tmp) the current one; it is removed at exit.
inline void EnterScratchDirectory() {
  static std::string dir;
  const char* tmp = getenv("TMPDIR");
  dir = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/plotwyn-fuzz-XXXXXX";
  if (mkdtemp(dir.data()) == nullptr || chdir(dir.c_str()) != 0) abort();
  atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  });
}

inline void WriteInput(const char* path, const std::uint8_t* data, std::size_t size) {
  unlink(path);
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) abort();
  std::fclose(file);
}
