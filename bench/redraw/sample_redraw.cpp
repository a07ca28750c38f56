// The sample map's full redraw on the VGA screen (the grid and every icon, at the scale that
// fits the whole map), as a program of its own: built for the desktop (bench/) and for the
// browser's engine (web/, run by Node), so that bench/web_vs_native.sh times the two side by
// side on the same code.
//
//   plotwyn_redraw_bench [REDRAWS]     default 2000; prints the time of one redraw

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "icons/icon_file.h"
#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "map/map_file.h"
#include "map_editor/map_drawing.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "ui/screen_globals.h"

namespace {

// Nothing waits, shows, sounds or keeps time here. In the browser's build the wait hands
// control back as the page's does, so that asyncify instruments the drawing as it does in
// the page.
class QuietBackend : public Backend {
 public:
  void PollInput(bool wait) override {
#ifdef __EMSCRIPTEN__
    if (wait) emscripten_sleep(0);
#else
    (void)wait;
#endif
  }
  void Present() override {}
  void ToneOn(int) override {}
  void ToneOff() override {}
  void Delay(int) override {}
  std::uint64_t NowMilliseconds() override { return 0; }
  void TextDrawn(int, int, int, std::string_view) override {}
};

bool Load(std::string& problem) {
  const std::string dir = PLOTWYN_EXAMPLES_DIR;
  std::vector<std::string> warnings;
  return ReadIconFileQuietly(Icons, dir + "/TERRAIN.ICO", problem, warnings) &&
         ReadMapQuietly(dir + "/SAMPLE.MAP", Map, problem);
}

}  // namespace

int main(int argc, char** argv) {
  const long redraws = argc > 1 ? std::atol(argv[1]) : 2000;
  QuietBackend backend;
  SetBackend(&backend);
  std::string problem;
  if (redraws <= 0 || !Load(problem)) {
    std::fprintf(stderr, "plotwyn_redraw_bench: %s\n",
                 redraws <= 0 ? "REDRAWS must be above 0" : problem.c_str());
    return 1;
  }
  int driver = VGA, mode = VGAHi;
  InitGraph(driver, mode, "");
  SetScreenGlobals();
  double originX = 0, originY = 0;
  FitMapToScreen(Map, Icons, originX, originY);
  const MapView view = ScreenView(Map, originX, originY);
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < redraws; ++i) DrawMap(view, Icons, Map.root);
  const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
  // The picture's checksum shows that both builds drew the same pixels.
  unsigned long sum = 0;
  for (int i = 0; i < FrameWidth() * FrameHeight(); ++i) sum = sum * 31 + FramePixels()[i];
  std::printf("%ld redraws of SAMPLE.MAP at scale %.2f: %.1f us each (picture %08lx)\n", redraws,
              Map.scale, spent.count() / static_cast<double>(redraws), sum & 0xFFFFFFFFul);
  CloseGraph();
  SetBackend(nullptr);
  return 0;
}
