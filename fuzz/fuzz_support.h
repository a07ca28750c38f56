#pragma once
// What every fuzz target needs: a backend that always has a key ready, so that a message
// waiting for a key never blocks; graphics running, so that messages can be drawn; and a
// scratch directory to which each input is written, so that it is read by the real code.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

class AlwaysAKeyBackend : public Backend {
 public:
  void PollInput(bool) override {
    if (KeyQueueEmpty()) PushKey(' ');
  }
  void Present() override {}
  void ToneOn(int) override {}
  void ToneOff() override {}
  void Delay(int milliseconds) override { now += milliseconds > 0 ? milliseconds : 0; }
  std::uint64_t NowMilliseconds() override { return now; }
  void TextDrawn(int, int, int, std::string_view) override {}

 private:
  std::uint64_t now = 0;
};

// Sets up the backend and a CGA screen (the smallest, so that clearing the work area costs
// least), and makes a scratch directory the current one.
inline void StartFuzzing() {
  static AlwaysAKeyBackend backend;
  SetBackend(&backend);
  int driver = CGA, mode = CGAHi;
  InitGraph(driver, mode, "");
  SetScreenGlobals();
  SetColor(DrawColor);
  DrawScreenFrame();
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
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) abort();
  std::fclose(file);
}
