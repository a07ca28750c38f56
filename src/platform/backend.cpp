#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/keyboard.h"

namespace {

// Used when no backend is set, as in unit tests that queue their keys themselves. Waiting
// for a key that nobody queued would hang such a test, so it ends the process instead.
class NullBackend : public Backend {
 public:
  void PollInput(bool wait) override {
    if (!KeyQueueEmpty()) return;
    if (wait) Fail("no key queued");
    if (KeyPushSerial() != lastPushSerial) {
      lastPushSerial = KeyPushSerial();
      emptyPolls = 0;
    }
    // A blinking cursor polls a few thousand times per blink; millions of polls without a
    // key in between mean the test forgot to queue one.
    if (++emptyPolls > kMaxEmptyPolls) Fail("no key queued after millions of polls");
  }
  void Present() override {}
  void ToneOn(int) override {}
  void ToneOff() override {}
  void Delay(int milliseconds) override {
    if (milliseconds > 0) now += static_cast<std::uint64_t>(milliseconds);
  }
  std::uint64_t NowMilliseconds() override { return now; }
  void TextDrawn(int, int, int, std::string_view) override {}

 private:
  static constexpr long kMaxEmptyPolls = 5'000'000;

  [[noreturn]] static void Fail(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    std::abort();
  }

  std::uint64_t now = 0;
  std::uint64_t lastPushSerial = 0;
  long emptyPolls = 0;
};

NullBackend nullBackend;
Backend* current = nullptr;
UnsavedChangesQuery unsavedQuery = nullptr;
CloseQuestion closeQuestion = nullptr;
bool asking = false;
TitleQuery titleQuery = nullptr;
std::string titleShown;
bool titleTold = false;
std::string keptClipboard;  // for backends without a desktop

}  // namespace

Backend& CurrentBackend() { return current ? *current : nullBackend; }
void SetBackend(Backend* backend) { current = backend; }

void SetUnsavedChangesQuery(UnsavedChangesQuery query) { unsavedQuery = query; }
bool HasUnsavedChanges() { return unsavedQuery != nullptr && unsavedQuery(); }

CloseAnswer AnswerClose() {
  if (!HasUnsavedChanges()) return CloseAnswer::Close;
  if (closeQuestion == nullptr) return CloseAnswer::RefuseWithBeep;
  if (asking) return CloseAnswer::Refuse;
  asking = true;
  const bool may = closeQuestion();
  asking = false;
  return may ? CloseAnswer::Close : CloseAnswer::Refuse;
}

void SetCloseQuestion(CloseQuestion question) { closeQuestion = question; }

void Backend::SetClipboard(std::string_view text) { keptClipboard = text; }
std::string Backend::Clipboard() { return keptClipboard; }

void SetClipboardText(std::string_view text) { CurrentBackend().SetClipboard(text); }
std::string ClipboardText() { return CurrentBackend().Clipboard(); }

void SetTitleQuery(TitleQuery query) {
  titleQuery = query;
  titleTold = false;
}

void RefreshTitle() {
  if (titleQuery == nullptr) return;
  std::string title = titleQuery();
  if (titleTold && title == titleShown) return;
  titleShown = std::move(title);
  titleTold = true;
  CurrentBackend().ShowTitle(titleShown);
}
