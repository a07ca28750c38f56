#pragma once
// What the benchmarks share: a backend that shows nothing, the VGA screen, the bundled
// terrain icons, and the largest map, on the screen or with a history of its own.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory.h"
#include "icons/icon_file.h"
#include "map/cell_tree.h"
#include "map/map_history.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "ui/screen_globals.h"

// Keys come only from what the benchmark queued; nothing is shown, sounded or timed. A
// program that waits for a key nobody typed ends the run with a message.
class BenchBackend : public Backend {
 public:
  void PollInput(bool wait) override {
    if (wait) {
      std::fprintf(stderr, "the benchmark's program waits for a key nobody typed\n");
      std::exit(1);
    }
  }
  void Present() override {}
  void ToneOn(int) override {}
  void ToneOff() override {}
  void Delay(int) override {}
  std::uint64_t NowMilliseconds() override { return 0; }
  void TextDrawn(int, int, int, std::string_view) override {}
};

// VGA 640 x 480 with the screen globals set.
inline void OpenVgaScreen() {
  int driver = VGA, mode = VGAHi;
  InitGraph(driver, mode, "");
  SetScreenGlobals();
}

// The bundled TERRAIN.ICO in Icons; a run without it ends with a message.
inline void LoadTerrainIcons() {
  std::string problem;
  std::vector<std::string> warnings;
  if (!ReadIconFileQuietly(Icons, PLOTWYN_SOURCE_DIR "/examples/TERRAIN.ICO", problem, warnings)) {
    std::fprintf(stderr, "TERRAIN.ICO: %s\n", problem.c_str());
    std::exit(1);
  }
}

// Map as a new map of the largest size, 50 x 100, with no cells yet.
inline void NewLargestMap() {
  NewMap(Map);
  Map.width = 50;
  Map.length = 100;
}

// Every cell of the largest map into Root with one of the six Names, row by row in a
// scattered order of rows, so that the tree is bushy as a painted map's is.
inline void PaintEveryCell(const char* const (&names)[6], MapNode*& root) {
  for (int n = 0; n < 100; ++n) {
    const int row = 1 + (n * 37) % 100;
    for (int column = 1; column <= 100; ++column)
      InsertCell(MapCell{MakeCellKey(column, row), names[(column * 7 + row * 3) % 6]}, root);
  }
}

// Map as the largest map with every cell painted with one of six terrain icons, then read
// back as from its file, which holds the cells in pre-order: the same tree, its nodes
// allocated in the order that the drawing walks them.
inline void PaintLargestMapAsRead() {
  const char* names[] = {"GRASS", "FOREST", "WATER", "HILLS", "MOUNTAIN", "MARSH"};
  NewLargestMap();
  MapNode* painted = nullptr;
  PaintEveryCell(names, painted);
  ForEachCellPreOrder(painted, [](const MapCell& cell) { InsertCell(cell, Map.root); });
  ClearMap(painted);
}

// A map of the largest size, 50 x 100, with no cells yet and a history of its own, under a
// heap budget of 256 MiB for their cells and steps; when it goes the map and history are
// emptied and the budget is as it was.
struct LargestMapWithHistory {
  HexMap map;
  UndoLog history;
  std::size_t budget = HeapBudget();

  LargestMapWithHistory() {
    SetHeapBudget(256u * 1024 * 1024);
    map.width = 50;
    map.length = 100;
  }
  ~LargestMapWithHistory() {
    ClearUndoLog(history);
    ClearMap(map.root);
    SetHeapBudget(budget);
  }
  LargestMapWithHistory(const LargestMapWithHistory&) = delete;
  LargestMapWithHistory& operator=(const LargestMapWithHistory&) = delete;
};
