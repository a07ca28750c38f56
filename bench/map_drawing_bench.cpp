// Drawing a full 50 x 100 map with an icon on every cell: the whole redraw on a VGA screen
// at the scale that fits the map, and one 100-row strip of a large export (scale 9.99) with
// its grid and its icons. The redraw with the extras is in extras_drawing_bench.cpp.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "bench_support.h"
#include "icons/icon_file.h"
#include "map/cell_icons.h"
#include "map/hex_grid.h"
#include "map_editor/map_drawing.h"
#include "output/band_drawing.h"
#include "output/raster_band.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "ui/screen_globals.h"

namespace {

BenchBackend backend;

// Six terrain icons of the bundled library, on every cell of a 50 x 100 map in turn.
void MakeFullMap() {
  static bool made = false;
  if (made) return;
  made = true;
  SetBackend(&backend);
  LoadTerrainIcons();
  PaintLargestMapAsRead();
}

void BM_DrawMapFullVga(benchmark::State& state) {
  MakeFullMap();
  OpenVgaScreen();
  double originX = 0, originY = 0;
  FitMapToScreen(Map, Icons, originX, originY);
  const MapView view = ScreenView(Map, originX, originY);
  for (auto _ : state) {
    DrawMap(view, Icons, Map.root);
    benchmark::DoNotOptimize(FramePixels());
  }
  state.counters["scale"] = Map.scale;
  CloseGraph();
}

// The same redraw with every icon drawn on its own (DrawCellIcon, as placing one does):
// the straightforward walk, measured beside the whole-map one.
void BM_DrawMapCellByCellVga(benchmark::State& state) {
  MakeFullMap();
  OpenVgaScreen();
  double originX = 0, originY = 0;
  FitMapToScreen(Map, Icons, originX, originY);
  const MapView view = ScreenView(Map, originX, originY);
  for (auto _ : state) {
    DrawGrid(view);
    ForEachCellPreOrder(Map.root, [&](const MapCell& cell) { DrawCellIcon(view, Icons, cell); });
    benchmark::DoNotOptimize(FramePixels());
  }
  CloseGraph();
}

// The band of a PCX export of the map at scale 9.99 with aspect 1: X = Round((30W + 5)
// x 9.99) columns, Round(X / 8) + 1 bytes a row, rows 0..99; the strip in the map's middle.
struct ExportStrip {
  std::vector<std::uint8_t> block;
  MapView view;
  ExportStrip() {
    MakeFullMap();
    const double scale = 9.99, aspect = 1.0;
    const int width = Round((30 * Map.width + 5) * scale);
    const int bytesPerRow = Round(width / 8.0) + 1;
    block.assign(static_cast<size_t>(bytesPerRow) * 100, 0);
    SetRasterBand(block.data(), 0, 0, static_cast<std::int16_t>(width), 99,
                  static_cast<std::uint16_t>(bytesPerRow));
    const int strip = 100;  // of 201
    const double originY = (20 * Map.length + 10) - strip * 100 / (scale * aspect);
    view = MapView{0, originY, scale, aspect, Map.width, Map.length, width, 99};
  }
};

void BM_DrawAllIconsToBand(benchmark::State& state) {
  ExportStrip strip;
  for (auto _ : state) {
    DrawAllIconsToBand(strip.view, Icons, Map.root);
    benchmark::DoNotOptimize(strip.block.data());
    benchmark::ClobberMemory();
  }
}

void BM_DrawGridIntoRaster(benchmark::State& state) {
  ExportStrip strip;
  for (auto _ : state) {
    DrawGridIntoRaster(strip.view);
    benchmark::DoNotOptimize(strip.block.data());
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(BM_DrawMapFullVga)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawMapCellByCellVga)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawAllIconsToBand)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawGridIntoRaster)->Unit(benchmark::kMicrosecond);
