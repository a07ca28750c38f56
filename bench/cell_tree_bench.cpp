// The worst shape the map tree takes: 10,000 cells inserted in ascending order, as a full
// 100 x 100 map painted row by row or read back from its file, form one chain of right links.

#include <benchmark/benchmark.h>

#include "map/cell_tree.h"

namespace {

void BuildChain(MapNode*& root) {
  for (int column = 1; column <= 100; ++column)
    for (int row = 1; row <= 100; ++row) InsertCell({MakeCellKey(column, row), "ROAD"}, root);
}

void BM_ChainBuild(benchmark::State& state) {
  MapNode* root = nullptr;
  for (auto _ : state) {
    BuildChain(root);
    state.PauseTiming();
    ClearMap(root);
    state.ResumeTiming();
  }
}

void BM_ChainFindLast(benchmark::State& state) {
  MapNode* root = nullptr;
  BuildChain(root);
  for (auto _ : state) benchmark::DoNotOptimize(FindCellIcon(MakeCellKey(100, 100), root));
  ClearMap(root);
}

void BM_ChainPreOrderWalk(benchmark::State& state) {
  MapNode* root = nullptr;
  BuildChain(root);
  for (auto _ : state) {
    int cells = 0;
    ForEachCellPreOrder(root, [&](const MapCell&) { ++cells; });
    benchmark::DoNotOptimize(cells);
  }
  ClearMap(root);
}

void BM_ChainClear(benchmark::State& state) {
  MapNode* root = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    BuildChain(root);
    state.ResumeTiming();
    ClearMap(root);
  }
}

}  // namespace

BENCHMARK(BM_ChainBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainFindLast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainPreOrderWalk)->Unit(benchmark::kMicrosecond);
// Each timed clear needs an untimed build of the chain first, so the count is fixed.
BENCHMARK(BM_ChainClear)->Unit(benchmark::kMicrosecond)->Iterations(50);
