// The full redraw of the largest map (100 columns, 100 rows, an icon on every cell of layer
// 1) on a VGA screen at the scale that fits it, without extras and with them: 200 paths of
// every kind, sides, 500 labels, and layers 2 to 9 holding icons, either one cell in eight
// each (one more full layer's worth in all) or every cell of every layer, each also without
// the paths, sides and labels. The screen and the exports' bands share the walk, so this is
// the cost in both.

#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "map_editor/map_drawing.h"
#include "platform/graphics.h"

namespace {

BenchBackend backend;

// Layers 2 to 9 with an icon on every Every-th cell and, with Lines, 200 paths of 6 to 15
// cells, 200 sides and 500 labels, spread over the map.
void AddExtras(int every, bool lines) {
  const char* names[] = {"TOWN", "CASTLE", "BRIDGE", "RUIN"};
  int n = 0;
  for (int layer = kFirstExtraLayer; layer <= kLastLayer; ++layer)
    for (int column = 1; column <= 100; ++column)
      for (int row = 1; row <= 100; ++row)
        if (n++ % every == 0)
          InsertCell(MapCell{MakeCellKey(column, row), names[n % 4]},
                     Map.extras.layers[layer].root);
  if (!lines) return;
  for (int i = 0; i < 200; ++i) {
    const int column = 1 + (i * 37) % 90, row = 1 + (i * 53) % 90;
    const std::size_t path =
        StartPath(Map.extras, static_cast<PathKind>(i % 3), MakeCellKey(column, row), nullptr);
    ExtendPath(Map.extras, path, MakeCellKey(column + 6 + i % 4, row + 3 + i % 7), 50, 100,
               nullptr);
    ToggleSide(Map.extras, static_cast<SideKind>(i % 2), MakeCellKey(row, column),
               static_cast<HexEdge>(i % 6), nullptr);
  }
  for (int i = 0; i < 500; ++i)
    SetLabel(Map.extras, MakeCellKey(1 + (i * 7) % 100, 1 + (i * 13) % 100),
             i % 2 ? "Ashford" : "Kingsbridge", nullptr);
}

void Redraw(benchmark::State& state) {
  OpenVgaScreen();
  double originX = 0, originY = 0;
  FitMapToScreen(Map, Icons, originX, originY);
  const MapView view = ScreenView(Map, originX, originY);
  for (auto _ : state) {
    DrawMapWithExtras(view, Icons, Map);
    benchmark::DoNotOptimize(FramePixels());
  }
  CloseGraph();
  ClearExtras(Map.extras);
  ClearMap(Map.root);
}

void BM_RedrawWithoutExtras(benchmark::State& state) {
  SetBackend(&backend);
  LoadTerrainIcons();
  PaintLargestMapAsRead();
  Redraw(state);
}

void BM_RedrawWithExtras(benchmark::State& state) {
  SetBackend(&backend);
  LoadTerrainIcons();
  PaintLargestMapAsRead();
  AddExtras(static_cast<int>(state.range(0)), true);
  Redraw(state);
}

// The layers alone, the base the paths, sides and labels are measured against.
void BM_RedrawLayersWithoutLines(benchmark::State& state) {
  SetBackend(&backend);
  LoadTerrainIcons();
  PaintLargestMapAsRead();
  AddExtras(static_cast<int>(state.range(0)), false);
  Redraw(state);
}

// The full case redrawn after an edit of one cell of layer 2 each time (its icon taken off,
// then put back), so that nothing of the last redraw can be set again.
void BM_RedrawWithExtrasAfterAnEdit(benchmark::State& state) {
  SetBackend(&backend);
  LoadTerrainIcons();
  PaintLargestMapAsRead();
  AddExtras(1, true);
  OpenVgaScreen();
  double originX = 0, originY = 0;
  FitMapToScreen(Map, Icons, originX, originY);
  const MapView view = ScreenView(Map, originX, originY);
  MapNode*& layer = Map.extras.layers[kFirstExtraLayer].root;
  bool placed = true;
  for (auto _ : state) {
    if (placed)
      DeleteCell(MakeCellKey(50, 50), layer);
    else
      InsertCell(MapCell{MakeCellKey(50, 50), "RUIN"}, layer);
    placed = !placed;
    DrawMapWithExtras(view, Icons, Map);
    benchmark::DoNotOptimize(FramePixels());
  }
  CloseGraph();
  ClearExtras(Map.extras);
  ClearMap(Map.root);
}

}  // namespace

BENCHMARK(BM_RedrawWithExtrasAfterAnEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawWithoutExtras)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawWithExtras)->Arg(1000000)->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawLayersWithoutLines)->Arg(8)->Arg(1)->Unit(benchmark::kMillisecond);
