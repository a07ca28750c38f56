#include "platform/headless_backend.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/platform.h"
#include "platform/printer.h"

namespace {

// After the script's last key, a program that polls this often in a row without a key is
// waiting for one. Below the line-input cursor's 1500 polls per blink, so the final picture
// shows the cursor. The polls of a busy job (an export, a print) do not count.
constexpr long kPollsBeforeEnd = 1000;

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(std::vector<ScriptItem> items, std::string shotsDir, std::FILE* soundLog,
                  std::FILE* textLog)
      : items_(std::move(items)),
        shotsDir_(std::move(shotsDir)),
        soundLog_(soundLog),
        textLog_(textLog) {}

  void PollInput(bool wait) override {
    RefreshTitle();
    FlushLogs();
    if (!KeyQueueEmpty() || !MouseQueueEmpty()) return;
    while (next_ < items_.size() && items_[next_].kind == ScriptItem::Kind::Shot)
      Shot(items_[next_++].shotName);
    if (next_ < items_.size()) {
      const ScriptItem& item = items_[next_++];
      if (item.kind == ScriptItem::Kind::Mouse)
        PushMouseEvent(item.mouse);
      else
        PushKey(item.key);
      return;
    }
    // A busy job's polls look for a cancel key only; it ends by itself and the program
    // waits again afterwards.
    if (wait) Finish();
    if (!PollingWhileBusy() && ++pollsAfterEnd_ >= kPollsBeforeEnd) Finish();
  }

  void Present() override {}

  void ToneOn(int hertz) override {
    EndTone();
    if (hertz <= 0) return;
    toneHertz_ = hertz;
    toneStart_ = now_;
  }

  void ToneOff() override { EndTone(); }

  void Delay(int milliseconds) override {
    if (milliseconds > 0) now_ += static_cast<std::uint64_t>(milliseconds);
  }

  std::uint64_t NowMilliseconds() override { return now_; }

  void TextDrawn(int x, int y, int colour, std::string_view text) override {
    if (textLog_ == nullptr) return;
    std::fprintf(textLog_, "%d %d %d %.*s\n", x, y, colour, static_cast<int>(text.size()),
                 text.data());
  }

  // The window's title, each time it changes, one line of title.log (made at the first).
  void ShowTitle(std::string_view title) override {
    if (stopped_) return;
    if (titleLog_ == nullptr) titleLog_ = std::fopen((shotsDir_ + "/title.log").c_str(), "w");
    if (titleLog_ == nullptr) return;
    std::fprintf(titleLog_, "%.*s\n", static_cast<int>(title.size()), title.data());
  }

  // Ends the tone and closes the logs; the backend stays usable, logging nothing more.
  void Stop() {
    EndTone();
    stopped_ = true;
    for (std::FILE** log : {&soundLog_, &textLog_, &titleLog_}) {
      if (*log != nullptr) std::fclose(*log);
      *log = nullptr;
    }
  }

 private:
  // The logs are written through their buffers, one system call per buffer rather than per
  // line, and flushed whenever the program looks for a key: what a key caused is on disk
  // before the next key comes, and at a shot. An empty buffer costs no call.
  void FlushLogs() {
    for (std::FILE* log : {soundLog_, textLog_, titleLog_})
      if (log != nullptr) std::fflush(log);
  }

  void EndTone() {
    if (toneHertz_ == 0) return;
    if (soundLog_ != nullptr) {
      std::fprintf(soundLog_, "%d %llu\n", toneHertz_,
                   static_cast<unsigned long long>(now_ - toneStart_));
    }
    toneHertz_ = 0;
  }

  void Shot(const std::string& name) {
    const std::string base = shotsDir_ + "/" + name;
    if (!WriteScreenshot(base + ".png", base + ".txt"))
      std::fprintf(stderr, "plotwyn: could not write the screenshot %s.png\n", base.c_str());
  }

  [[noreturn]] void Finish() {
    Shot("final");
    Stop();
    PrinterClose();
    std::fflush(stdout);
    std::exit(kScriptDoneExitStatus);
  }

  std::vector<ScriptItem> items_;
  std::size_t next_ = 0;
  std::string shotsDir_;
  std::FILE* soundLog_;
  std::FILE* textLog_;
  std::FILE* titleLog_ = nullptr;
  bool stopped_ = false;
  std::uint64_t now_ = 0;
  int toneHertz_ = 0;
  std::uint64_t toneStart_ = 0;
  long pollsAfterEnd_ = 0;
};

std::unique_ptr<HeadlessBackend> backend;

}  // namespace

Backend* StartHeadlessBackend(std::vector<ScriptItem> items, const std::string& shotsDir,
                              std::string& error) {
  StopHeadlessBackend();
  if (backend != nullptr && &CurrentBackend() == backend.get()) SetBackend(nullptr);
  backend.reset();
  std::FILE* logs[2] = {};
  const char* names[2] = {"sound.log", "text.log"};
  for (int i = 0; i < 2; ++i) {
    const std::string path = shotsDir + "/" + names[i];
    logs[i] = std::fopen(path.c_str(), "w");
    if (logs[i] == nullptr) {
      error = "cannot create " + path + ": " + std::strerror(errno);
      if (i == 1) std::fclose(logs[0]);
      return nullptr;
    }
  }
  for (std::FILE* log : logs) std::setvbuf(log, nullptr, _IOFBF, 1 << 16);
  backend = std::make_unique<HeadlessBackend>(std::move(items), shotsDir, logs[0], logs[1]);
  return backend.get();
}

void StopHeadlessBackend() {
  if (backend != nullptr) backend->Stop();
}
