// DrawRasterLine against the plain per-pixel reference line of the tests, on a band as wide
// as a large export: 15,000 pixels by 100 rows, as the outputs size it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "output/raster_band.h"
#include "support/raster_reference.h"

namespace {

constexpr int kWidth = 15000;
constexpr int kRows = 100;
// Column 15000 is itself drawable and falls in byte 1875, the one the + 1 adds, so a row takes
// 1876 bytes.
constexpr int kBytesPerRow = kWidth / 8 + 1;  // Round(15000 / 8) + 1

struct BenchLine {
  int x1, y1, x2, y2;
  long pixels;  // pixels the line writes, for the rate
};

// clang-format off
const BenchLine kHorizontal = {0, 50, kWidth, 50, kWidth + 1};
const BenchLine kVertical   = {7001, 0, 7001, kRows - 1, kRows};
const BenchLine kDiagonal   = {3, 0, 3 + kRows - 1, kRows - 1, kRows};
const BenchLine kShallow    = {0, 0, kWidth, kRows - 1, kWidth + 1};
// x runs from 0 to 198 while y runs from 0 to 99, so x stays the longer axis and the line has 199
// pixels.
const BenchLine kSteep      = {0, 0, 2 * (kRows - 1), kRows - 1, 2 * (kRows - 1) + 1};  // two pixels a row
// clang-format on

void BM_DrawRasterLine(benchmark::State& state, BenchLine line) {
  std::vector<std::uint8_t> block(static_cast<size_t>(kBytesPerRow) * kRows);
  // DrawRasterLine takes no band argument, so the band must be set before the loop and block must
  // outlive the drawing. The limits are the last column and row, inclusive.
  SetRasterBand(block.data(), 0, 0, kWidth, kRows - 1, kBytesPerRow);
  for (auto _ : state) {
    DrawRasterLine(static_cast<std::int16_t>(line.x1), static_cast<std::int16_t>(line.y1),
                   static_cast<std::int16_t>(line.x2), static_cast<std::int16_t>(line.y2), 1);
    // Exposing the pointer and clobbering memory keeps the compiler from dropping writes that
    // nothing here reads.
    benchmark::DoNotOptimize(block.data());
    benchmark::ClobberMemory();
  }
  // With pixels as items the rate is per pixel, so a 100-pixel line compares with one of 15001.
  state.SetItemsProcessed(state.iterations() * line.pixels);
}

void BM_ReferenceLine(benchmark::State& state, BenchLine line) {
  std::vector<std::uint8_t> block(static_cast<size_t>(kBytesPerRow) * kRows);
  // The band has the same size and limits as in BM_DrawRasterLine, but goes along with each call.
  const ReferenceBand band{block.data(), 0, 0, kWidth, kRows - 1, kBytesPerRow};
  for (auto _ : state) {
    ReferenceLine(band, line.x1, line.y1, line.x2, line.y2, 1);
    benchmark::DoNotOptimize(block.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * line.pixels);
}

}  // namespace

BENCHMARK_CAPTURE(BM_DrawRasterLine, horizontal, kHorizontal);
BENCHMARK_CAPTURE(BM_ReferenceLine, horizontal, kHorizontal);
BENCHMARK_CAPTURE(BM_DrawRasterLine, vertical, kVertical);
BENCHMARK_CAPTURE(BM_ReferenceLine, vertical, kVertical);
BENCHMARK_CAPTURE(BM_DrawRasterLine, diagonal45, kDiagonal);
BENCHMARK_CAPTURE(BM_ReferenceLine, diagonal45, kDiagonal);
BENCHMARK_CAPTURE(BM_DrawRasterLine, shallowXMajor, kShallow);
BENCHMARK_CAPTURE(BM_ReferenceLine, shallowXMajor, kShallow);
BENCHMARK_CAPTURE(BM_DrawRasterLine, steepXMajor, kSteep);
BENCHMARK_CAPTURE(BM_ReferenceLine, steepXMajor, kSteep);
