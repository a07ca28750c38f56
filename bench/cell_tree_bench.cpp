// The worst shape the map tree takes: 10,000 cells inserted in ascending order, as a full
// 100 x 100 map painted row by row or read back from its file, form one chain of right links.
// And reading back map files of every 16-bit key in four orders: a saved file always reads in
// linear time; bench/load_vs_old.sh times it against an older build.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "base/safe_save.h"
#include "map/cell_tree.h"
#include "map/map_file.h"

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

enum KeyOrder { kAscending, kDescending, kZigZag, kRandom };

// Every 16-bit key in Order; zig-zag runs up and down in blocks of 256, as a map painted row
// by row in alternating directions does.
std::vector<CellKey> KeysInOrder(int order) {
  std::vector<CellKey> keys;
  for (int block = 0; block < 256; ++block)
    for (int i = 0; i < 256; ++i)
      keys.push_back(
          static_cast<CellKey>(block * 256 + (order == kZigZag && block % 2 ? 255 - i : i)));
  if (order == kDescending) std::reverse(keys.begin(), keys.end());
  if (order == kRandom) std::shuffle(keys.begin(), keys.end(), std::mt19937(28));
  return keys;
}

// The map file that saving the tree of Keys writes, in the temporary folder.
std::string SavedMapFile(int order) {
  MapNode* root = nullptr;
  CellRun run;
  for (CellKey key : KeysInOrder(order)) InsertCellInRun({key, "ROAD"}, root, run);
  HexMap map;
  map.root = root;
  const std::string path = "/tmp/plotwyn_bench_load_" + std::to_string(order) + ".map";
  const bool written = WriteThroughSafeSave(path, [&map](DosFile& file) {
                         WriteMapFile(file, map);
                         return true;
                       }).written;
  if (!written) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  ClearMap(map.root);
  return path;
}

void BM_LoadSavedMap(benchmark::State& state) {
  const std::string path = SavedMapFile(static_cast<int>(state.range(0)));
  HexMap map;
  for (auto _ : state) {
    const MapReadResult result = ReadMapFile(path, map);
    if (result.error != MapFileError::None) state.SkipWithError("the map does not read");
  }
  ClearMap(map.root);
  std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_ChainBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainFindLast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChainPreOrderWalk)->Unit(benchmark::kMicrosecond);
// Each timed clear needs an untimed build of the chain first, so the count is fixed.
BENCHMARK(BM_ChainClear)->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK(BM_LoadSavedMap)
    ->ArgName("order")
    ->Arg(kAscending)
    ->Arg(kDescending)
    ->Arg(kZigZag)
    ->Arg(kRandom)
    ->Unit(benchmark::kMillisecond);
