#include "output/band_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "icons/icon_file.h"
#include "map/cell_icons.h"
#include "map/hex_grid.h"
#include "output/raster_band.h"
#include "support/hand_icons.h"
#include "support/recording_backend.h"

namespace {

// A cleared block of Rows rows, made the current band with the window the outputs use.
struct Strip {
  int width, rows, bytesPerRow;
  std::vector<std::uint8_t> block;
  Strip(int widthIn, int rowsIn)
      : width(widthIn),
        rows(rowsIn),
        bytesPerRow(widthIn / 8 + 1),
        block(static_cast<size_t>(bytesPerRow) * rowsIn) {
    Select();
  }
  void Select() {
    SetRasterBand(block.data(), 0, 0, static_cast<std::int16_t>(width),
                  static_cast<std::int16_t>(rows - 1), static_cast<std::uint16_t>(bytesPerRow));
  }
  // The strip's view: from (0, OriginY), at Scale and Aspect, on a map Width x Length.
  MapView View(double originY, double scale, double aspect = 1, int mapWidth = 10,
               int mapLength = 10) const {
    return MapView{0, originY, scale, aspect, mapWidth, mapLength, width, rows - 1};
  }
  bool Ink(int x, int y) const { return (block[y * bytesPerRow + x / 8] >> (7 - x % 8)) & 1; }
  PixelSet Inked() const {
    PixelSet set;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x <= width; ++x)
        if (Ink(x, y)) set.insert({x, y});
    return set;
  }
};

// UiTest for the screen that a corrupt word's message goes to.
class BandDrawingTest : public EmptyMapTest<UiTest> {};

TEST_F(BandDrawingTest, IconStrokesAndMissingMark) {
  AddHandIcon("HOOK", {"D5,0", "D0,5"});
  Strip strip(100, 100);
  // Origin (0, 60): cell (1, 1) centred on band pixel (10, 50).
  DrawCellIconToBand(strip.View(60, 1), Icons, MapCell{MakeCellKey(1, 1), "HOOK"});
  PixelSet expected;
  for (int x = 10; x <= 15; ++x) expected.insert({x, 50});
  for (int y = 45; y <= 50; ++y) expected.insert({15, y});
  EXPECT_EQ(ShowPixels(strip.Inked()), ShowPixels(expected));
  // A name not in the library: one pixel at the centre of cell (3, 2), (40, 30) -> (40, 30).
  Strip other(100, 100);
  DrawCellIconToBand(other.View(45, 2), Icons, MapCell{MakeCellKey(3, 2), "NONE"});
  EXPECT_EQ(ShowPixels(other.Inked()), ShowPixels({{80, 30}}));
}

// The band drawing tells the user nothing (a worker thread has no screen): it says what it
// met, and the job reports it.
TEST_F(BandDrawingTest, CorruptWordIsReturnedAndTheNextIconDrawn) {
  AddHandIcon("BAD", {"D5,0", "#80C0", "D0,5"});
  AddHandIcon("GOOD", {"D0,-5"});
  PlaceHandCell(1, 1, "BAD");
  PlaceHandCell(3, 1, "GOOD");
  Strip strip(100, 100);
  EXPECT_TRUE(DrawAllIconsToBand(strip.View(60, 1), Icons, Map.root));
  EXPECT_TRUE(backend.texts.empty());
  PixelSet expected;
  for (int x = 10; x <= 15; ++x) expected.insert({x, 50});
  for (int y = 50; y <= 55; ++y) expected.insert({40, y});
  EXPECT_EQ(ShowPixels(strip.Inked()), ShowPixels(expected));
  Strip other(100, 100);
  EXPECT_TRUE(DrawCellIconToBand(other.View(60, 1), Icons, MapCell{MakeCellKey(1, 1), "BAD"}));
  EXPECT_FALSE(DrawCellIconToBand(other.View(60, 1), Icons, MapCell{MakeCellKey(3, 1), "GOOD"}));
}

// Each strip of 100 rows gets exactly the picture that drawing every grid segment and every
// icon without any culling gives it: the block range and the cull window drop nothing that
// reaches into the strip.
TEST_F(BandDrawingTest, CullingInAStripLosesNothing) {
  struct View {
    double scale, aspect;
  };
  AddHandIcon("STAR", {"M0,8", "D4,-14", "D-10,9", "D12,0", "D-10,-9", "D4,14"});
  AddHandIcon("WIDE", {"M-20,-20", "D20,20", "D20,20"});
  for (int column = 1; column <= 10; ++column)
    for (int row = 1; row <= 5; ++row)
      PlaceHandCell(column, row,
                    (column + row) % 3 == 0   ? "MISS"
                    : (column + row) % 3 == 1 ? "STAR"
                                              : "WIDE");
  for (const View v : {View{2.0, 1.0}, View{4.0, 0.5}, View{2.5, 2.0}, View{9.99, 1.0}}) {
    const int width = static_cast<int>(155 * v.scale);
    const double mapH = 110;
    const double rowsPerUnit = v.scale * v.aspect;
    const int strips = static_cast<int>(mapH * rowsPerUnit) / 100 + 1;
    Strip culled(width, 100), everything(width, 100);
    int inked = 0;
    for (int k = 0; k < strips; ++k) {
      const double originY = mapH - k * 100 / rowsPerUnit;
      const MapView view = culled.View(originY, v.scale, v.aspect, 5, 5);
      std::fill(culled.block.begin(), culled.block.end(), 0);
      culled.Select();
      DrawGridIntoRaster(view);
      DrawAllIconsToBand(view, Icons, Map.root);
      std::fill(everything.block.begin(), everything.block.end(), 0);
      everything.Select();
      const auto line = [&](int x1, int y1, int x2, int y2) {
        DrawRasterLine(static_cast<std::int16_t>(MapToScreenX(view, x1)),
                       static_cast<std::int16_t>(MapToScreenY(view, y1)),
                       static_cast<std::int16_t>(MapToScreenX(view, x2)),
                       static_cast<std::int16_t>(MapToScreenY(view, y2)), 1);
      };
      struct Sink {
        decltype(line)& draw;
        void Stroke(int x1, int y1, int x2, int y2) { draw(x1, y1, x2, y2); }
        void Missing(int cx, int cy) { draw(cx, cy, cx, cy); }
      };
      ForEachMapSegment(5, 5, [&](const GridSegment& g) { line(g.x1, g.y1, g.x2, g.y2); });
      ForEachCellPreOrder(Map.root,
                          [&](const MapCell& cell) { WalkCellIcon(Icons, cell, Sink{line}); });
      ASSERT_EQ(culled.block, everything.block) << "scale " << v.scale << " strip " << k;
      inked += static_cast<int>(culled.Inked().size());
    }
    EXPECT_GT(inked, 1000);
  }
}

// The whole-map walk into the band (icons decoded once, pixels from tables, repeated
// strokes left out) gives the band that drawing each cell on its own gives.
TEST_F(BandDrawingTest, WholeMapWalkDrawsWhatEachCellDraws) {
  ASSERT_NO_FATAL_FAILURE(LoadTerrainIcons());
  std::vector<std::string> names;
  for (const IconDef* icon = Icons; icon != nullptr; icon = icon->Next)
    names.push_back(icon->Name.str());
  names.push_back("NOSUCH");
  int n = 0;
  for (int column = 1; column <= 20; ++column)
    for (int row = 1; row <= 10; ++row) PlaceHandCell(column, row, names[n++ % names.size()]);
  for (const double scale : {9.99, 4.0, 1.3}) {
    const int width = static_cast<int>(305 * scale);
    Strip each(width, 100), whole(width, 100);
    for (double originY = 210; originY > 0; originY -= 100 / scale) {
      const MapView view = each.View(originY, scale);
      std::fill(each.block.begin(), each.block.end(), 0);
      each.Select();
      ForEachCellPreOrder(Map.root,
                          [&](const MapCell& cell) { DrawCellIconToBand(view, Icons, cell); });
      std::fill(whole.block.begin(), whole.block.end(), 0);
      whole.Select();
      DrawAllIconsToBand(view, Icons, Map.root);
      ASSERT_TRUE(whole.block == each.block) << "scale " << scale << " strip at " << originY;
    }
  }
}

// The band grid is the same picture as the screen grid drawn with the same mapping.
TEST_F(BandDrawingTest, GridInTheBandFollowsTheCellEdges) {
  Strip strip(160, 100);
  DrawGridIntoRaster(
      strip.View(110, 1, 1, 5, 5));  // scale 1: the whole 155 x 110 map but its lowest 10 rows
  // Corners of cell (1, 5) (centre (10, 90), pixel (10, 20)) and the top of cell (2, 5).
  for (const auto& [x, y] :
       PixelSet{{15, 0 + 10}, {20, 20}, {15, 30}, {5, 30}, {0, 20}, {5, 10}, {25, 0}, {10, 10}})
    EXPECT_TRUE(strip.Ink(x, y)) << x << "," << y;
  EXPECT_FALSE(strip.Ink(10, 20));   // a centre
  EXPECT_FALSE(strip.Ink(156, 50));  // right of the map
}

}  // namespace
