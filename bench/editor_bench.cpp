// One editing keystroke: a cursor move that needs no redraw, from the key read to the next
// wait for a key, when the frame for it is finished (position rewritten, the after-key
// step done, the cursor drawn). The example map and library, VGA, scale 3, the cursor going
// Up and Down between (1, 2) and (1, 3) in the middle of the view. Both cursor styles: the
// blinking cursor draws nothing when the next key is already waiting, the dotted one draws
// the outline four times per key.

#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "icon_editor/icon_file_dialogs.h"
#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "map_editor/editor_dialogs.h"
#include "map_editor/map_editor.h"
#include "map_editor/map_file_dialogs.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

namespace {

// Feeds one key each time the screen looks for one and finds none, which is when the
// previous key's frame is done; Esc once the benchmark has its measurements.
class KeystrokeBackend : public Backend {
 public:
  explicit KeystrokeBackend(benchmark::State& state) : state_(state) {}
  void PollInput(bool) override {
    if (!state_.KeepRunning()) {
      PushKey(kEsc);
      return;
    }
    PushKey(up_ ? kUp : kDown);
    up_ = !up_;
  }
  void Present() override {}
  void ToneOn(int) override {}
  void ToneOff() override {}
  void Delay(int milliseconds) override { now_ += static_cast<std::uint64_t>(milliseconds); }
  std::uint64_t NowMilliseconds() override { return now_; }
  void TextDrawn(int, int, int, std::string_view) override {}

 private:
  benchmark::State& state_;
  bool up_ = true;
  std::uint64_t now_ = 0;
};

void LoadExamples() {
  const std::string dir = PLOTWYN_SOURCE_DIR "/examples/";
  ClearIconLibrary(Icons);
  LoadIconFile(Icons, dir + "TERRAIN.ICO");
  LoadMap(Map, dir + "SAMPLE.MAP");
}

void BM_EditorCursorMove(benchmark::State& state, CursorStyle style) {
  KeystrokeBackend backend(state);
  SetBackend(&backend);
  OpenVgaScreen();
  SetColor(DrawColor);
  SetBkColor(BackColor);
  DrawScreenFrame();
  SetTextJustify(LeftText, TopText);
  SetTextStyle(SmallFont, HorizDir, 4);
  LoadExamples();
  cursorStyle = style;
  // Start on (1, 2): Up and Down then stay well inside the view.
  PushKey(kUp);
  EditMap(Map);
  CloseGraph();
  SetBackend(nullptr);
  cursorStyle = CursorStyle::Blinking;
}

}  // namespace

BENCHMARK_CAPTURE(BM_EditorCursorMove, blinking, CursorStyle::Blinking);
BENCHMARK_CAPTURE(BM_EditorCursorMove, dotted, CursorStyle::Dotted);
