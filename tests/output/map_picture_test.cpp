// The geometry of a whole-map picture and how its strips cover it.

#include "output/map_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "base/memory.h"
#include "base/numbers.h"
#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "ui/screen_globals.h"

namespace {

TEST(PictureGeometry, PcxAndPrintExamples) {
  struct Case {
    const char* what;
    PictureGeometry g;
    double scale;
    int X, Y, bytesPerRow, strips, lastStripRows;
  };
  // clang-format off
  const Case cases[] = {
    {"5 x 5 at Scale 3",          PcxPictureGeometry(5, 5, 3, 1),       3,    465,   330,  59,   4, 34},
    {"50 x 100 at Scale 9.99",    PcxPictureGeometry(50, 100, 9.99, 1), 9.99, 15035, 20080, 1880, 203, 83},
    {"5 x 5 at Scale 1, EGA aspect", PcxPictureGeometry(5, 5, 1, 0.775), 1,   155,   85,   20,   1, 86},
    {"5 x 5 printed at 300 DPI",  PrintPictureGeometry(5, 5, 2325, 3075), 15, 2325,  1650, 292,  17, 67},
    {"5 x 5 printed at 75 DPI",   PrintPictureGeometry(5, 5, 581.25, 768.75), 3.75, 581, 412, 74, 5, 17},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.g.Scale, c.scale) << c.what;
    EXPECT_EQ(c.g.X, c.X) << c.what;
    EXPECT_EQ(c.g.Y, c.Y) << c.what;
    EXPECT_EQ(c.g.bytesPerRow, c.bytesPerRow) << c.what;
    EXPECT_EQ(StripCount(c.g), c.strips) << c.what;
    EXPECT_EQ(StripRowsWritten(c.g, c.strips - 1), c.lastStripRows) << c.what;
    EXPECT_TRUE(PictureFitsBand(c.g)) << c.what;
  }
}

TEST(PictureGeometry, ATallNarrowMapIsLimitedByThePageLength) {
  const PictureGeometry g = PrintPictureGeometry(5, 100, 2325, 3075);
  EXPECT_DOUBLE_EQ(g.Scale, 3075.0 / 2010);
  EXPECT_EQ(g.Y, 3075);
  EXPECT_EQ(g.X, 2325) << "the band keeps the full printable width";
  EXPECT_LT(Round(g.Tw * g.Scale), g.X / 2);
}

// The strips of any picture hold each of its rows exactly once: strip k starts at row
// 99 k, and together they send Y + 1 rows, whatever the scale and aspect.
TEST(PictureStrips, CoverEveryRowOnceAtAnyScale) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> scales(0.01, 9.999);
  const double aspects[] = {1.0, 0.4167, 0.775, 0.75, 0.8333, 0.6481};
  for (int trial = 0; trial < 3000; ++trial) {
    const int width = 5 + static_cast<int>(random() % 46);
    const int length = 5 + static_cast<int>(random() % 96);
    const PictureGeometry g = PcxPictureGeometry(width, length, scales(random), aspects[trial % 6]);
    int rows = 0;
    for (int k = 0; k < StripCount(g); ++k) {
      const int written = StripRowsWritten(g, k);
      ASSERT_GT(written, 0) << "every strip sends a row";
      ASSERT_TRUE(k + 1 == StripCount(g) || written == kStripAdvance);
      // The strip's top row lies 99 k rows below the picture's top, to the pixel.
      const double topRow = (g.Th - StripOriginY(g, k)) * g.Aspect * g.Scale;
      ASSERT_NEAR(topRow, kStripAdvance * k, 1e-6);
      rows += written;
    }
    EXPECT_EQ(rows, g.Y + 1) << width << " x " << length << " at " << g.Scale;
    EXPECT_EQ(StripRowsWritten(g, StripCount(g)), 0);
  }
}

TEST(PictureStrips, ProgressRisesToTheFullBarAtTheLastStrip) {
  const PictureGeometry g = PcxPictureGeometry(5, 5, 3, 1);
  // Strips end at origins 77, 44, 11 of Th = 110, then the last one.
  EXPECT_EQ(StripProgress(g, 0, 168), Round((1 - 77.0 / 110) * 168));
  EXPECT_EQ(StripProgress(g, 1, 168), Round((1 - 44.0 / 110) * 168));
  EXPECT_EQ(StripProgress(g, 2, 168), Round((1 - 11.0 / 110) * 168));
  EXPECT_EQ(StripProgress(g, 3, 168), 168);
}

TEST(PictureStrips, TheViewOfAStripIsItsBandAtThePicturesScale) {
  const PictureGeometry g = PcxPictureGeometry(7, 9, 2.5, 0.4167);
  const MapView view = StripView(g, 2);
  EXPECT_EQ(view.originX, 0);
  EXPECT_EQ(view.originY, StripOriginY(g, 2));
  EXPECT_EQ(view.scale, 2.5);
  EXPECT_EQ(view.aspect, 0.4167);
  EXPECT_EQ(view.width, 7);
  EXPECT_EQ(view.length, 9);
  EXPECT_EQ(view.right, g.X);
  EXPECT_EQ(view.bottom, kStripRows - 1);
}

// A strip is drawn in its own view: neither the map's scale nor the screen's aspect, which
// the editor sets, changes a pixel of it.
TEST(PictureStrips, AStripDoesNotReadTheMapsScaleOrTheScreensAspect) {
  HexMap map;
  ClearIconLibrary(Icons);
  ASSERT_TRUE(InsertCell({MakeCellKey(3, 2), "NOSUCH"}, map.root));
  const PictureGeometry g = PcxPictureGeometry(map.width, map.length, 3, 0.775);
  std::vector<std::vector<std::uint8_t>> blocks;
  for (const double scale : {1.75, 0.3})
    for (const double aspect : {1.0, 0.4167}) {
      map.scale = scale;
      Map.scale = scale;
      AspectRatio = aspect;
      std::uint8_t* block = ObtainStripBlock(g);
      ASSERT_NE(block, nullptr);
      DrawPictureStrip(g, 1, PictureContent{}, map.root);
      blocks.emplace_back(block, block + static_cast<std::size_t>(kStripRows) * g.bytesPerRow);
      HeapFree(block);
    }
  AspectRatio = 1.0;
  Map.scale = 1.75;
  ClearMap(map.root);
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_NE(std::count(blocks[0].begin(), blocks[0].end(), 0), static_cast<long>(blocks[0].size()));
  for (const auto& block : blocks) EXPECT_TRUE(block == blocks[0]);
}

}  // namespace
