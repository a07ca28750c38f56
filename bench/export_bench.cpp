// The batch export of the largest map (50 x 100, an icon of the bundled library on every
// cell) to a sink that only counts bytes: the PNG at Scale 9.99, the SVG, the one-page PDF
// and the 25.4 mm poster. bench/export_vs_pnmtopng.sh measures the whole command against
// netpbm's encoder.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "icons/icon_file.h"
#include "output/png_writer.h"
#include "output/strip_pipeline.h"
#include "output/vector_writer.h"

namespace {

void MakeLargestMap() {
  static bool made = false;
  if (made) return;
  made = true;
  LoadTerrainIcons();
  const char* names[] = {"WOODS", "HILLS",   "WATER",   "FOREST", "MOUNTAIN",
                         "TOWN",  "RDNE_SW", "RIVNE_S", "GRASS"};
  NewLargestMap();
  for (int column = 1; column <= 100; ++column)
    for (int row = 1; row <= 100; ++row)
      InsertCell(MapCell{MakeCellKey(column, row), names[(column * 3 + row) % 9]}, Map.root);
}

ByteSink CountingSink(std::size_t& bytes) {
  return [&bytes](const std::uint8_t*, std::size_t size) {
    bytes += size;
    return true;
  };
}

void BM_PngLargestMapScale999(benchmark::State& state) {
  MakeLargestMap();
  PcxOptions options;
  options.Scale = 9.99;
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    // The argument is the workers, 0 for the export's default.
    const int jobs = state.range(0) > 0 ? static_cast<int>(state.range(0)) : DefaultStripJobs();
    if (WritePngPicture(Map, Icons, options, CountingSink(bytes), {}, 0, jobs) != PngEnd::Completed)
      state.SkipWithError("the PNG was not written");
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngLargestMapScale999)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_VectorLargestMap(benchmark::State& state, bool pdf, double hexSizeMm) {
  MakeLargestMap();
  VectorOptions options;
  options.hexSizeMm = hexSizeMm;
  std::size_t bytes = 0;
  std::string problem;
  for (auto _ : state) {
    bytes = 0;
    if (!WriteVectorPicture(Map, Icons, options, pdf, CountingSink(bytes), {}, problem))
      state.SkipWithError(problem.c_str());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK_CAPTURE(BM_VectorLargestMap, Svg, false, 0.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VectorLargestMap, PdfOnePage, true, 0.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VectorLargestMap, PdfPoster254, true, 25.4)->Unit(benchmark::kMillisecond);

}  // namespace
