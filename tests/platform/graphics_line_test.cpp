// The solid line inside the clip and the one-colour bar take their own quick paths; they
// must set exactly the pixels of the general rule.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/graphics.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// The rule of every line: Bresenham from the left end point (the lower one when vertical),
// pixel k of the major axis at minor offset (2 k minor + major) div (2 major).
PixelSet RuleLine(int x1, int y1, int x2, int y2) {
  if (x2 < x1 || (x2 == x1 && y2 < y1)) std::swap(x1, x2), std::swap(y1, y2);
  const int dx = x2 - x1, dy = std::abs(y2 - y1), stepY = y2 >= y1 ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  PixelSet set;
  for (int k = 0; k <= major; ++k) {
    const int side = major == 0 ? 0 : (2 * k * minor + major) / (2 * major);
    set.insert({x1 + (xMajor ? k : side), y1 + stepY * (xMajor ? side : k)});
  }
  return set;
}

// The pixels of that colour in the screen's top-left 320 x 320 pixels, where the tests draw.
PixelSet Lit(int colour) {
  PixelSet set;
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 320; ++x)
      if (FramePixels()[y * FrameWidth() + x] == colour) set.insert({x, y});
  return set;
}

class GraphicsLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");
    ASSERT_EQ(GraphResult(), grOk);
  }
  void TearDown() override { CloseGraph(); }
};

TEST_F(GraphicsLineTest, SolidLinesInsideTheClipFollowTheRule) {
  std::mt19937 random(3);
  std::uniform_int_distribution<int> length(0, 40), offset(-40, 40);
  SetViewPort(100, 100, 300, 300, true);
  for (int n = 0; n < 600; ++n) {
    ClearViewPort();
    const int x1 = 50 + length(random), y1 = 50 + length(random);
    const int x2 = x1 + offset(random) / (n % 3 + 1), y2 = y1 + offset(random) / (n % 5 + 1);
    SetColor(1 + n % 15);
    Line(x1, y1, x2, y2);
    PixelSet expected;
    for (const auto& [x, y] : RuleLine(x1, y1, x2, y2)) expected.insert({x + 100, y + 100});
    ASSERT_EQ(Lit(1 + n % 15), expected) << x1 << "," << y1 << " - " << x2 << "," << y2;
  }
}

// Lines draws a batch as Line draws each of its lines: inside and across the clip, short
// and long, solid and dotted.
TEST_F(GraphicsLineTest, LinesDrawsWhatLineDrawsForEach) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> point(-30, 250), step(-3, 3);
  for (const int style : {SolidLn, DottedLn}) {
    SetLineStyle(style, 0, NormWidth);
    for (int n = 0; n < 60; ++n) {
      std::vector<LineSegment> batch;
      int x = point(random), y = point(random);
      for (int i = 0; i < 40; ++i) {
        if (i % 5 == 2) batch.push_back({x, y, x, y});  // a one-pixel line where the pen is
        const bool jump = i % 7 == 0;
        const int x2 = jump ? point(random) : x + step(random);
        const int y2 = jump ? point(random) : y + step(random);
        batch.push_back({x, y, x2, y2});
        x = x2, y = y2;
      }
      SetViewPort(0, 0, FrameWidth() - 1, FrameHeight() - 1, true);
      ClearViewPort();
      SetViewPort(20, 30, 200, 180, true);
      SetColor(9);
      for (const LineSegment& l : batch) Line(l.x1, l.y1, l.x2, l.y2);
      const PixelSet each = Lit(9);
      SetViewPort(0, 0, FrameWidth() - 1, FrameHeight() - 1, true);
      ClearViewPort();
      SetViewPort(20, 30, 200, 180, true);
      const auto generation = FrameGeneration();
      Lines(batch.data(), batch.size());
      ASSERT_EQ(Lit(9), each) << "style " << style << " batch " << n;
      EXPECT_NE(FrameGeneration(), generation);
    }
  }
  SetLineStyle(SolidLn, 0, NormWidth);
}

TEST_F(GraphicsLineTest, SameLineTwiceKeepsTheFrameGeneration) {
  SetColor(15);
  Line(10, 10, 20, 13);
  const auto generation = FrameGeneration();
  Line(10, 10, 20, 13);
  EXPECT_EQ(FrameGeneration(), generation);
  SetColor(3);
  Line(10, 10, 20, 13);
  EXPECT_NE(FrameGeneration(), generation);
}

TEST_F(GraphicsLineTest, OneColourBarFillsExactlyItsClippedRectangle) {
  SetViewPort(10, 20, 50, 60, true);
  SetFillStyle(SolidFill, 4);
  Bar(30, 35, -5, 70);  // corners in any order, clipped on the left and at the bottom
  PixelSet expected;
  for (int y = 20 + 35; y <= 60; ++y)
    for (int x = 10; x <= 10 + 30; ++x) expected.insert({x, y});
  EXPECT_EQ(Lit(4), expected);
  const auto generation = FrameGeneration();
  Bar(30, 35, -5, 70);
  EXPECT_EQ(FrameGeneration(), generation);
  SetFillStyle(EmptyFill, 4);
  Bar(0, 0, 40, 40);
  EXPECT_TRUE(Lit(4).empty());
}

}  // namespace
