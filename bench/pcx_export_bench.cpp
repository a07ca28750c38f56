// The two outputs of the largest map (50 x 100, an icon on every cell): the whole PCX
// picture at Scale 9.99, Aspect 1, encoded into memory that is thrown away and into a file;
// and one printed page at 300 DPI to a file destination, through PrintMap and its windows.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "icons/icon_file.h"
#include "output/pcx_writer.h"
#include "output/strip_pipeline.h"
#include "output_screens/laserjet.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

namespace {

BenchBackend backend;

// Every cell of the 50 x 100 map holds one of six terrain icons of the bundled library.
void MakeLargestMap() {
  static bool made = false;
  if (made) return;
  made = true;
  SetBackend(&backend);
  LoadTerrainIcons();
  const char* names[] = {"GRASS", "FOREST", "WATER", "HILLS", "MOUNTAIN", "TOWN"};
  NewLargestMap();
  PaintEveryCell(names, Map.root);
}

PcxOptions LargestExport() {
  PcxOptions options;
  options.Scale = 9.99;
  options.Aspect = 1.0;
  return options;
}

// The benchmark's argument: the workers, 0 for the export's default.
int Jobs(const benchmark::State& state) {
  return state.range(0) > 0 ? static_cast<int>(state.range(0)) : DefaultStripJobs();
}

void BM_PcxPictureToMemory(benchmark::State& state) {
  MakeLargestMap();
  std::size_t bytes = 0;
  const ByteSink sink = [&bytes](const std::uint8_t*, std::size_t size) {
    bytes += size;
    return true;
  };
  for (auto _ : state) {
    bytes = 0;
    const PcxRunResult result = WritePcxPicture(Map, Icons, LargestExport(), sink, {}, Jobs(state));
    if (result.end != PcxEnd::Completed) state.SkipWithError("the export did not complete");
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_PcxFile(benchmark::State& state) {
  MakeLargestMap();
  const std::string path = "/tmp/plotwyn-bench-" + std::to_string(getpid()) + ".pcx";
  for (auto _ : state) {
    const PcxFileResult result = WritePcxFile(Map, Icons, LargestExport(), path, {});
    if (result.ioError != 0 || result.run.end != PcxEnd::Completed)
      state.SkipWithError("the export failed");
  }
  std::remove(path.c_str());
}

// Resolution 300 DPI (the first line) and the grid: two Enters, then the whole page.
void BM_PrintPage300Dpi(benchmark::State& state) {
  MakeLargestMap();
  OpenVgaScreen();
  DrawScreenFrame();
  const std::string path = "/tmp/plotwyn-bench-" + std::to_string(getpid()) + ".prn";
  for (auto _ : state) {
    SetPrinterDestination(path);  // a fresh file for every page
    PushKey(kEnter);
    PushKey(kEnter);
    PrintMap(Map);
  }
  SetPrinterDestination("LPT1.PRN");
  std::remove(path.c_str());
  CloseGraph();
}

BENCHMARK(BM_PcxPictureToMemory)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcxFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintPage300Dpi)->Unit(benchmark::kMillisecond);

}  // namespace
