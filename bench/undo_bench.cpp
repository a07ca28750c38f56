// Undo and redo against the placements they take back: 100,000 cells painted one key at a
// time on the largest map (100 x 100 cells) with paint and erase mode both on, so that each
// key erases the cell's icon and places the current one, in ten sweeps row by row with a
// new icon each sweep; then the 100,000 steps undone one by one, then redone. Each row is
// the time of the 100,000 keys: placements with their steps recorded, or undos, or redos.
// The map alone (tree and history), then on the VGA screen as the editing screen does it,
// every cell in view at the scale F2 picks, the icons of the bundled library drawn and
// erased.

#include <benchmark/benchmark.h>

#include "base/memory.h"
#include "bench_support.h"
#include "map/map_history.h"
#include "map_editor/map_drawing.h"

namespace {

constexpr int kColumns = 100, kRows = 100, kSweeps = 10;
constexpr int kSteps = kColumns * kRows * kSweeps;
const IconName kSweepIcons[kSweeps] = {"GRASS", "TREE", "HILL",  "ROAD", "SWAMP",
                                       "SAND",  "ROCK", "WATER", "TOWN", "FORD"};

struct PaintedMap : LargestMapWithHistory {
  // One key in paint and erase mode: what the editing screen's paint/erase step does to the
  // tree and the history.
  void Paint(int column, int row, const IconName& icon) {
    const CellKey key = MakeCellKey(column, row);
    BeginUndoStep(history);
    EraseCellRecorded(map, history, key);
    const MapCell cell{key, icon};
    if (!CellOccupied(key, map.root) && InsertCell(cell, map.root)) RecordCellPlaced(history, cell);
    map.changed = true;
    EndMapStep(history, map);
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

// The same keys on the screen, with PlaceIcon and EraseCellIcon, which draw and record, and
// undo and redo drawing each cell they change, as the editing screen's Ctrl+Z and Ctrl+Y.
struct PaintedScreen {
  BenchBackend backend;
  std::size_t budget = HeapBudget();
  MapView view;
  const IconDef* icons[kSweeps] = {};

  PaintedScreen() {
    SetHeapBudget(256u * 1024 * 1024);
    SetBackend(&backend);
    OpenVgaScreen();
    if (Icons == nullptr) LoadTerrainIcons();
    NewLargestMap();
    double originX = 0, originY = 0;
    FitMapToScreen(Map, Icons, originX, originY);
    view = ScreenView(Map, originX, originY);
    const IconDef* icon = Icons;
    for (const IconDef*& sweepIcon : icons) {
      sweepIcon = icon;
      icon = icon->Next != nullptr ? icon->Next : Icons;
    }
    ClearUndoLog(MapHistory);
  }
  ~PaintedScreen() {
    ClearUndoLog(MapHistory);
    ClearMap(Map.root);
    CloseGraph();
    SetBackend(nullptr);
    SetHeapBudget(budget);
  }

  // The paint/erase step of the editing screen, erase and paint mode both on.
  void PaintAll() {
    for (int sweep = 0; sweep < kSweeps; ++sweep)
      for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column) {
          const CellKey key = MakeCellKey(column, row);
          BeginUndoStep(MapHistory);
          if (CellOccupied(key, Map.root)) EraseCellIcon(view, Icons, column, row, Map);
          if (!CellOccupied(key, Map.root)) PlaceIcon(view, Icons, column, row, Map, *icons[sweep]);
          EndMapStep(MapHistory, Map);
        }
  }
  CellShown Drawing() const {
    return [this](const MapCell& cell, bool placed) {
      SetColor(placed ? DrawColor : BackColor);
      DrawCellIcon(view, Icons, cell);
      SetColor(DrawColor);
    };
  }
  void UndoAll() {
    const CellShown shown = Drawing();
    for (int i = 0; i < kSteps; ++i) UndoMapStep(Map, MapHistory, shown);
  }
  void RedoAll() {
    const CellShown shown = Drawing();
    for (int i = 0; i < kSteps; ++i) RedoMapStep(Map, MapHistory, shown);
  }
};

// Painting, undoing and redoing kSteps cells, each on a Painted fixture: the map alone
// (PaintedMap) or the screen (PaintedScreen).
template <typename Painted>
void BM_Paint(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    {
      Painted* painted = new Painted;
      state.ResumeTiming();
      painted->PaintAll();
      state.PauseTiming();
      delete painted;
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

template <typename Painted>
void BM_Undo(benchmark::State& state) {
  Painted painted;
  painted.PaintAll();
  for (auto _ : state) {
    painted.UndoAll();
    state.PauseTiming();
    painted.RedoAll();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

template <typename Painted>
void BM_Redo(benchmark::State& state) {
  Painted painted;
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

BENCHMARK(BM_Paint<PaintedMap>)->Name("BM_PaintCells")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Undo<PaintedMap>)->Name("BM_UndoCells")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redo<PaintedMap>)->Name("BM_RedoCells")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Paint<PaintedScreen>)->Name("BM_PaintCellsOnScreen")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Undo<PaintedScreen>)->Name("BM_UndoCellsOnScreen")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redo<PaintedScreen>)->Name("BM_RedoCellsOnScreen")->Unit(benchmark::kMillisecond);
