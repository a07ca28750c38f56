// The geometry of a whole-map picture and how its strips cover it.

#include "output/map_picture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "base/numbers.h"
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

TEST(OutputScaleGuard, PutsTheOutputsValuesInForceAndRestoresBoth) {
  HexMap map;
  map.scale = 1.75;
  AspectRatio = 0.775;
  {
    const OutputScaleGuard guard(map, 9.5, 1.0);
    EXPECT_EQ(map.scale, 9.5);
    EXPECT_EQ(AspectRatio, 1.0);
  }
  EXPECT_EQ(map.scale, 1.75);
  EXPECT_EQ(AspectRatio, 0.775);
  AspectRatio = 1.0;
}

}  // namespace
