// Undo and redo against the placements they take back: 100,000 cells painted one key at a
// time on the largest map (100 x 100 cells) with paint and erase mode both on, so that each
// key erases the cell's icon and places the current one, in ten sweeps row by row with a
// new icon each sweep; then the 100,000 steps undone one by one, then redone. Each row is
// the time of one key: a placement with its step recorded, or one undo or redo.

#include <benchmark/benchmark.h>

#include "base/memory.h"
#include "map/map_history.h"

namespace {

constexpr int kColumns = 100, kRows = 100, kSweeps = 10;
constexpr int kSteps = kColumns * kRows * kSweeps;
const IconName kSweepIcons[kSweeps] = {"GRASS", "TREE", "HILL",  "ROAD", "SWAMP",
                                       "SAND",  "ROCK", "WATER", "TOWN", "FORD"};

struct PaintedMap {
  HexMap map;
  UndoLog history;
  std::size_t budget = HeapBudget();

  PaintedMap() {
    SetHeapBudget(256u * 1024 * 1024);
    map.width = kColumns / 2;
    map.length = kRows;
  }
  ~PaintedMap() {
    ClearUndoLog(history);
    ClearMap(map.root);
    SetHeapBudget(budget);
  }

  // One key in paint and erase mode, as the editing screen does it.
  void Paint(int column, int row, const IconName& icon) {
    const CellKey key = MakeCellKey(column, row);
    BeginUndoStep(history);
    if (CellOccupied(key, map.root)) {
      RecordCellErased(history, {key, FindCellIcon(key, map.root)});
      DeleteCell(key, map.root);
    }
    const MapCell cell{key, icon};
    if (InsertCell(cell, map.root)) RecordCellPlaced(history, cell);
    map.changed = true;
    EndUndoStep(history);
  }

  void PaintAll() {
    for (int sweep = 0; sweep < kSweeps; ++sweep)
      for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) Paint(column, row, kSweepIcons[sweep]);
  }
  void UndoAll() {
    const CellShown nothingShown = [](const MapCell&, bool) {};
    for (int i = 0; i < kSteps; ++i) UndoMapStep(map, history, nothingShown);
  }
  void RedoAll() {
    const CellShown nothingShown = [](const MapCell&, bool) {};
    for (int i = 0; i < kSteps; ++i) RedoMapStep(map, history, nothingShown);
  }
};

void BM_PaintCells(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      PaintedMap* painted = new PaintedMap;
      state.ResumeTiming();
      painted->PaintAll();
      state.PauseTiming();
      delete painted;
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

void BM_UndoCells(benchmark::State& state) {
  PaintedMap painted;
  painted.PaintAll();
  for (auto _ : state) {
    painted.UndoAll();
    state.PauseTiming();
    painted.RedoAll();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

void BM_RedoCells(benchmark::State& state) {
  PaintedMap painted;
  painted.PaintAll();
  for (auto _ : state) {
    state.PauseTiming();
    painted.UndoAll();
    state.ResumeTiming();
    painted.RedoAll();
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

}  // namespace

BENCHMARK(BM_PaintCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoCells)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoCells)->Unit(benchmark::kMillisecond);
