#include "output/raster_band.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/raster_reference.h"

namespace {

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

struct Line {
  int x1, y1, x2, y2;
};

// A cleared block with the window covering all of it unless a test narrows it. Each
// drawing makes it the current band first, so that several can live side by side.
struct Band {
  int bytesPerRow, rows;
  std::vector<std::uint8_t> block;
  int left = 0, top = 0, right, bottom;

  Band(int bytesPerRowIn, int rowsIn, std::uint8_t fill = 0)
      : bytesPerRow(bytesPerRowIn),
        rows(rowsIn),
        block(static_cast<size_t>(bytesPerRowIn) * rowsIn, fill),
        right(8 * bytesPerRowIn - 1),
        bottom(rowsIn - 1) {}
  void Window(int leftIn, int topIn, int rightIn, int bottomIn) {
    left = leftIn, top = topIn, right = rightIn, bottom = bottomIn;
  }
  void Draw(const Line& l, std::uint8_t colour = 1) {
    SetRasterBand(block.data(), static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
                  static_cast<std::int16_t>(right), static_cast<std::int16_t>(bottom),
                  static_cast<std::uint16_t>(bytesPerRow));
    DrawRasterLine(static_cast<std::int16_t>(l.x1), static_cast<std::int16_t>(l.y1),
                   static_cast<std::int16_t>(l.x2), static_cast<std::int16_t>(l.y2), colour);
  }
  bool Ink(int x, int y) const { return (block[y * bytesPerRow + x / 8] >> (7 - x % 8)) & 1; }
  PixelSet Inked(bool ink = true) const {
    PixelSet set;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < 8 * bytesPerRow; ++x)
        if (Ink(x, y) == ink) set.insert({x, y});
    return set;
  }
  void Clear() { std::fill(block.begin(), block.end(), 0); }
};

std::string Show(const PixelSet& set) {
  std::string text;
  for (const auto& [x, y] : set) {
    text += '(';
    text += std::to_string(x);
    text += ',';
    text += std::to_string(y);
    text += ") ";
  }
  return text;
}

struct WorkedCase {
  Line line;
  PixelSet pixels;
};

// clang-format off
const WorkedCase kWorkedCases[] = {
  {{0, 0, 4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
  {{0, 2, 4, 0}, {{0, 2}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}},
  {{0, 0, 2, 4}, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
  {{0, 0, 5, 1}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}}},
  {{0, 0, 3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
  {{3, 3, 3, 3}, {{3, 3}}},
  {{6, 1, 6, 4}, {{6, 1}, {6, 2}, {6, 3}, {6, 4}}},
  {{6, 4, 9, 4}, {{6, 4}, {7, 4}, {8, 4}, {9, 4}}},
};
// clang-format on

TEST(RasterLine, WorkedPixelSetsInBothDirections) {
  for (const WorkedCase& c : kWorkedCases) {
    const Line reverse{c.line.x2, c.line.y2, c.line.x1, c.line.y1};
    for (const Line& l : {c.line, reverse}) {
      Band band(2, 6);
      band.Draw(l);
      EXPECT_EQ(Show(band.Inked()), Show(c.pixels))
          << "line (" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ")";
    }
  }
}

TEST(RasterLine, FortyFiveDegreesSetsOnePixelPerRowAndColumn) {
  Band band(4, 32);
  band.Draw({2, 30, 30, 2});
  const PixelSet inked = band.Inked();
  ASSERT_EQ(inked.size(), 29u);
  for (const auto& [x, y] : inked) EXPECT_EQ(x + y, 32);
}

struct ByteCase {
  Line line;
  std::vector<std::uint8_t> row;  // the first bytes of row 0
};

// clang-format off
const ByteCase kByteCases[] = {
  {{0, 0, 7, 0},  {0xFF, 0x00, 0x00}},
  {{3, 0, 4, 0},  {0x18, 0x00, 0x00}},
  {{5, 0, 12, 0}, {0x07, 0xF8, 0x00}},
  {{12, 0, 5, 0}, {0x07, 0xF8, 0x00}},
  {{0, 0, 23, 0}, {0xFF, 0xFF, 0xFF}},
  {{6, 0, 17, 0}, {0x03, 0xFF, 0xC0}},
};
// clang-format on

TEST(RasterLine, HorizontalSpansGiveTheseBytes) {
  for (const ByteCase& c : kByteCases) {
    Band band(3, 2);
    band.Draw(c.line);
    EXPECT_EQ(std::vector<std::uint8_t>(band.block.begin(), band.block.begin() + 3), c.row)
        << "span " << c.line.x1 << ".." << c.line.x2;
    EXPECT_TRUE(
        std::all_of(band.block.begin() + 3, band.block.end(), [](auto b) { return b == 0; }));
  }
}

TEST(RasterLine, LinesWhollyOutsideEachEdgeWriteNothing) {
  // The window leaves a margin on every side of the block, so a stray write would show.
  // clang-format off
  const Line outside[] = {
    {0, 5, 7, 12},     // left of the window
    {10, 0, 25, 3},    // above it
    {31, 4, 40, 12},   // right of it
    {10, 13, 25, 15},  // below it
    {-500, -3, 500, -3},
    {-32768, 20, -32768, -32768},
  };
  // clang-format on
  for (const Line& l : outside) {
    Band band(5, 16);
    band.Window(8, 4, 30, 12);
    band.Draw(l);
    EXPECT_TRUE(band.Inked().empty())
        << "line (" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ")";
  }
}

struct ClipCase {
  const char* edge;
  Line line;
  Pixel clippedEnd;  // where the outside end point lands: truncation, not floor or rounding
};

// In a window (4,4)-(27,19), each line leaves through one edge with a negative quotient,
// where truncation toward zero and rounding down differ.
// clang-format off
const ClipCase kClipCases[] = {
  {"left",   {0, 12, 10, 5},  {4, 10}},   // 12 + T(4 * -7 / 10 = -2.8)
  {"top",    {10, 0, 4, 7},   {7, 4}},    // 10 + T(4 * -6 / 7 = -3.43)
  {"right",  {31, 12, 20, 5}, {27, 10}},  // 12 + T(-4 * -7 / -11 = -2.55)
  {"bottom", {17, 23, 10, 14}, {14, 19}}, // 17 + T(-4 * -7 / -9 = -3.11)
};
// clang-format on

TEST(RasterLine, ClipsAtEachEdgeWithTruncation) {
  for (const ClipCase& c : kClipCases) {
    Band clipped(4, 24);
    clipped.Window(4, 4, 27, 19);
    clipped.Draw(c.line);
    Band unclipped(4, 24);
    unclipped.Draw({c.clippedEnd.first, c.clippedEnd.second, c.line.x2, c.line.y2});
    EXPECT_TRUE(clipped.Ink(c.clippedEnd.first, c.clippedEnd.second)) << c.edge;
    EXPECT_EQ(Show(clipped.Inked()), Show(unclipped.Inked())) << c.edge;
  }
}

TEST(RasterLine, HorizontalLineFromLeftOfTheWindowStartsAtLeft) {
  Band band(3, 8);
  band.Draw({-10, 5, 10, 5});
  PixelSet expected;
  for (int x = 0; x <= 10; ++x) expected.insert({x, 5});
  EXPECT_EQ(Show(band.Inked()), Show(expected));
}

TEST(RasterLine, ColourZeroClearsExactlyWhatColourOneSets) {
  // clang-format off
  const Line lines[] = {
    {5, 1, 5, 14}, {3, 7, 29, 7}, {1, 2, 30, 11}, {28, 1, 6, 15}, {9, 0, 14, 15}, {20, 12, 20, 12},
  };
  // clang-format on
  for (const Line& l : lines) {
    Band inked(4, 16);
    inked.Draw(l, 1);
    Band cleared(4, 16, 0xFF);
    cleared.Draw(l, 0);
    EXPECT_EQ(Show(cleared.Inked(false)), Show(inked.Inked()));
    inked.Draw(l, 0);
    EXPECT_TRUE(inked.Inked().empty());
  }
}

TEST(RasterLine, NeverWritesOutsideItsBlockWhenTheWindowReachesPastIt) {
  // A window left of column 0, above row 0 and beyond the last bit of a row would address
  // bytes outside the block; the guard bytes around it must stay as they were.
  constexpr int kGuard = 16, kBytesPerRow = 3, kRows = 4;
  std::vector<std::uint8_t> memory(kGuard + kBytesPerRow * kRows + kGuard, 0x5A);
  std::uint8_t* block = memory.data() + kGuard;
  std::fill(block, block + kBytesPerRow * kRows, 0);
  SetRasterBand(block, -20, -5, 40, kRows - 1, kBytesPerRow);
  DrawRasterLine(-20, -5, 40, 3, 1);
  DrawRasterLine(-20, 0, 40, 0, 1);
  DrawRasterLine(40, -5, 40, 3, 1);
  DrawRasterLine(-20, 3, 40, 3, 1);
  for (int i = 0; i < kGuard; ++i) {
    EXPECT_EQ(memory[i], 0x5A);
    EXPECT_EQ(memory[memory.size() - 1 - i], 0x5A);
  }
  EXPECT_EQ(block[0], 0xFF);                         // row 0 from column 0 to the last one
  EXPECT_EQ(block[kBytesPerRow * kRows - 1], 0xFF);  // row 3 likewise
}

// Random lines in random windows, over random band contents and in both colours, against
// the one-pixel-at-a-time reference: every byte of the block must agree.
TEST(RasterLine, AgreesWithThePerPixelReferenceOnRandomLines) {
  std::mt19937 random(20260101);
  auto between = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  constexpr int kTrials = 50000;
  int drawn = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    const int bytesPerRow = between(1, 6);
    const int rows = between(1, 24);
    const int width = 8 * bytesPerRow;
    ReferenceBand window;
    // Half the windows are narrow, half cover most of the block.
    const bool wide = trial % 2 == 0;
    window.left = between(0, wide ? width / 4 : width - 1);
    window.right =
        between(wide ? std::max(window.left, width - 1 - width / 4) : window.left, width - 1);
    window.top = between(0, wide ? rows / 4 : rows - 1);
    window.bottom =
        between(wide ? std::max(window.top, rows - 1 - rows / 4) : window.top, rows - 1);
    window.bytesPerRow = bytesPerRow;

    std::vector<std::uint8_t> actual(static_cast<size_t>(bytesPerRow) * rows);
    for (auto& b : actual) b = static_cast<std::uint8_t>(between(0, 255) & between(0, 255));
    std::vector<std::uint8_t> expected = actual;
    window.pixels = expected.data();

    // Mostly near the block, sometimes anywhere in the 16-bit range.
    auto coordinate = [&](int extent) {
      if (trial % 10 == 0) return between(-32768, 32767);
      return trial % 3 == 0 ? between(-extent - 4, 2 * extent + 4) : between(0, extent - 1);
    };
    int x1 = coordinate(width), y1 = coordinate(rows), x2 = coordinate(width),
        y2 = coordinate(rows);
    switch (trial % 5) {
      case 0:
        x2 = x1;
        break;  // vertical
      case 1:
        y2 = y1;
        break;  // horizontal
      default:
        break;
    }
    const int colour = between(0, 3) == 0 ? 0 : 1;

    SetRasterBand(actual.data(), static_cast<std::int16_t>(window.left),
                  static_cast<std::int16_t>(window.top), static_cast<std::int16_t>(window.right),
                  static_cast<std::int16_t>(window.bottom),
                  static_cast<std::uint16_t>(bytesPerRow));
    DrawRasterLine(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
                   static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2),
                   static_cast<std::uint8_t>(colour));
    ReferenceLine(window, x1, y1, x2, y2, colour);
    long cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
    if (ReferenceClip(window, cx1, cy1, cx2, cy2)) ++drawn;
    ASSERT_EQ(actual, expected) << "trial " << trial << ": line (" << x1 << "," << y1 << ")-(" << x2
                                << "," << y2 << ") colour " << colour << " in window ("
                                << window.left << "," << window.top << ")-(" << window.right << ","
                                << window.bottom << ") of " << width << " x " << rows;
  }
  // The comparison means something only if many of the lines reach the window.
  EXPECT_GT(drawn, kTrials / 4);
}

TEST(RasterBand, SetRasterBandMakesTheBlockCurrentWithoutTouchingIt) {
  std::uint8_t block[6] = {1, 2, 3, 4, 5, 6};
  SetRasterBand(block, 0, 0, 15, 2, 2);
  const RasterBand& band = CurrentRasterBand();
  EXPECT_EQ(band.pixels, block);
  EXPECT_EQ(band.right, 15);
  EXPECT_EQ(band.bottom, 2);
  EXPECT_EQ(band.bytesPerRow, 2);
  EXPECT_EQ(block[5], 6);
}

}  // namespace
