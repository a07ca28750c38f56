// Alt+F on the largest map (100 x 100 cells): the tree and the history, as the editing
// screen changes them before it draws the map once. An empty map filled with one icon, and
// a map full of one icon filled with another (each cell erased and placed again).

#include <benchmark/benchmark.h>

#include <memory>

#include "base/memory.h"
#include "bench_support.h"
#include "map/cell_edits.h"
#include "map/map_history.h"

namespace {

constexpr int kColumns = 100, kRows = 100;

struct FillMap : LargestMapWithHistory {
  CellsEdited Fill(const IconName& name) {
    BeginUndoStep(history);
    const CellsEdited edited = FillCells(map, history, 1, {kColumns / 2, kRows / 2}, name);
    EndMapStep(history, map);
    return edited;
  }
};

void BM_FillEmptyLargestMap(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto fill = std::make_unique<FillMap>();
    state.ResumeTiming();
    const CellsEdited edited = fill->Fill("GRASS");
    if (edited.cells != kColumns * kRows) state.SkipWithError("not every cell filled");
    state.PauseTiming();
    fill.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FillEmptyLargestMap)->Unit(benchmark::kMillisecond);

void BM_FillOverIconsLargestMap(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto fill = std::make_unique<FillMap>();
    fill->Fill("GRASS");
    state.ResumeTiming();
    const CellsEdited edited = fill->Fill("WATER");
    if (edited.cells != kColumns * kRows) state.SkipWithError("not every cell filled");
    state.PauseTiming();
    fill.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FillOverIconsLargestMap)->Unit(benchmark::kMillisecond);

}  // namespace
