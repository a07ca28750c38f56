/*
 * Draws with the graphics library and compares the frame memory with expected pictures, counts or
 * single pixels. A test opens a mode, sets viewport, colours and styles, draws, and then reads
 * FramePixels back through ScreenGrid, CountLit or GetPixel. The library's settings are global and
 * last from call to call, so the fixture opens VGA before each of its tests and closes it
 * afterwards, while the plain TEST cases open and close their modes themselves. Expected pictures
 * start with a line break because the grid text does, which lets raw strings line up in the
 * source.
 */
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace {

// The screen rectangle at (x0, y0) as a grid of characters, one line per pixel row and a
// line break before the first: '.' for colour 0, '#' for the highest colour, a hex digit
// for any other.
std::string ScreenGrid(int x0, int y0, int w, int h) {
  // The rectangle must lie on the screen: the loops index the frame directly, with FrameWidth as
  // the row stride and no bounds check.
  std::string grid = "\n";
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const int c = FramePixels()[y * FrameWidth() + x];
      // Zero is tested first and the highest colour second, so colour 1 prints as '#' in a
      // two-colour mode but as '1' in a 16-colour one, and 15 never shows as 'F'. Colours must
      // stay within 0..15 to index the digits.
      grid += c == 0 ? '.' : c == GetMaxColor() ? '#' : "0123456789ABCDEF"[c];
    }
    grid += '\n';
  }
  return grid;
}

// Counts the grid's characters that are neither '.' nor a line break, so any colour but 0 is lit.
// A 2 x 1 area with its left pixel set gives "\n#.\n" and counts 1.
int CountLit(int x0, int y0, int w, int h) {
  int n = 0;
  for (char c : ScreenGrid(x0, y0, w, h)) n += c != '.' && c != '\n';
  return n;
}

// When this equals CountLit of a box, nothing is lit outside that box.
int CountLitScreen() { return CountLit(0, 0, FrameWidth(), FrameHeight()); }

// The parameters are copies because InitGraph takes variables it can write to. ASSERT_EQ returns
// from this function only; when SetUp is the caller, GoogleTest skips the test body after such a
// failure.
void StartMode(int driver, int mode) {
  InitGraph(driver, mode, "");
  ASSERT_EQ(GraphResult(), grOk);
}

// Each test starts with a fresh 640 x 480 screen in 16 colours, so settings left by one test do
// not reach the next.
class GraphicsTest : public testing::Test {
 protected:
  void SetUp() override { StartMode(VGA, VGAHi); }
  void TearDown() override { CloseGraph(); }
};

// Modes.

struct ModeCase {
  int driver, mode;
  // maxColour is the highest colour number, one less than the number of colours that FrameColours
  // returns.
  int width, height, maxColour;
  // The quotient xasp / yasp is the width of a pixel over its height. At 640 x 200 on a 4:3 screen
  // it is 200 / 640 * 4 / 3 = 0.4167, hence 4167 to 10000.
  std::uint16_t xasp, yasp;
};

TEST(GraphicsModes, EveryChoiceSetsItsResolutionColoursAndAspect) {
  // clang-format off
  const ModeCase cases[] = {
    {CGA,      CGAHi,      640, 200,  1,  4167, 10000},
    {MCGA,     MCGAHi,     640, 480,  1, 10000, 10000},
    {EGA,      EGAHi,      640, 350, 15,  7750, 10000},
    {HercMono, HercMonoHi, 720, 348,  1,  7500, 10000},
    {ATT400,   ATT400Hi,   640, 400,  1,  8333, 10000},
    {VGA,      VGAHi,      640, 480, 15, 10000, 10000},
    {PC3270,   PC3270Hi,   720, 350,  1,  6481, 10000},
  };
  // clang-format on
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "driver " << c.driver << " mode " << c.mode);
    // Variables are needed because InitGraph may write the chosen driver and mode back; the checks
    // below show that an explicit choice comes back unchanged.
    int driver = c.driver, mode = c.mode;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grOk);
    EXPECT_TRUE(GraphicsActive());
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(GetMaxX(), c.width - 1);
    EXPECT_EQ(GetMaxY(), c.height - 1);
    EXPECT_EQ(GetMaxColor(), c.maxColour);
    EXPECT_EQ(FrameColours(), c.maxColour + 1);
    std::uint16_t xasp = 0, yasp = 0;
    GetAspectRatio(xasp, yasp);
    EXPECT_EQ(xasp, c.xasp);
    EXPECT_EQ(yasp, c.yasp);
    ModeInfo info{};
    // LookupMode must agree with the open mode. It is asserted because the sizes in info mean
    // nothing after a failed lookup.
    ASSERT_TRUE(LookupMode(c.driver, c.mode, info));
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    CloseGraph();
  }
}

TEST(GraphicsModes, DetectPicksVgaAndReportsIt) {
  // Detect is only a request: InitGraph replaces both variables with what it picked. The expected
  // values are plain numbers, so the test also pins the values callers see.
  int driver = Detect, mode = 0;
  InitGraph(driver, mode, "");
  EXPECT_EQ(GraphResult(), grOk);
  EXPECT_EQ(driver, 9);
  EXPECT_EQ(mode, 2);
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  EXPECT_EQ(GetMaxColor(), 15);
  CloseGraph();
}

TEST(GraphicsModes, UnknownPairFailsAndLeavesGraphicsOff) {
  // The pairs mix named drivers in a mode that is refused with the driver numbers 11 and -1.
  const int pairs[][2] = {{CGA, 0},     {VGA, 0}, {EGA64, 1}, {IBM8514, 0},
                          {EGAMono, 3}, {11, 0},  {-1, 0}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(testing::Message() << "driver " << p[0] << " mode " << p[1]);
    // InitGraph gets copies, so the lookup below still asks for the original pair.
    int driver = p[0], mode = p[1];
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), grInvalidMode);
    EXPECT_EQ(GraphResult(), grOk) << "GraphResult clears the result";
    EXPECT_FALSE(GraphicsActive());
    // The lookup refuses the same pairs, and it is asked here while no mode is open.
    ModeInfo info{};
    EXPECT_FALSE(LookupMode(p[0], p[1], info));
  }
}

TEST(GraphicsModes, RegistrationAcceptsOnlyTheLinkedDriversAndFont) {
  // Zero or more means accepted and a negative result means refused. The numbers just past the
  // last driver and the font are tried as well, to catch a bound that is one too wide.
  for (int d : {CGADriver, EGAVGADriver, HercDriver, ATTDriver, PC3270Driver})
    EXPECT_GE(RegisterBGIdriver(d), 0) << d;
  EXPECT_LT(RegisterBGIdriver(PC3270Driver + 1), 0);
  EXPECT_LT(RegisterBGIdriver(-1), 0);
  EXPECT_GE(RegisterBGIfont(LittFont), 0);
  EXPECT_LT(RegisterBGIfont(LittFont + 1), 0);
}

TEST(GraphicsModes, PaletteOfSixteenAndTwoColourModes) {
  StartMode(EGA, EGAHi);
  // Values are 0xRRGGBB. Bits 1, 2 and 4 of the index add AA to blue, green and red, and bit 8
  // adds 55 to all three: 12 = 8 + 4 gives 555555 + AA0000 = FF5555. Entry 6 is the exception,
  // AA5500 instead of AAAA00.
  const std::uint32_t expected[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(PaletteColour(i), expected[i]) << i;
  CloseGraph();
  // A two-colour mode has its own palette, where 1 is white and not the blue of the 16-colour
  // table.
  StartMode(HercMono, HercMonoHi);
  EXPECT_EQ(PaletteColour(0), 0x000000u);
  EXPECT_EQ(PaletteColour(1), 0xFFFFFFu);
  CloseGraph();
}

TEST_F(GraphicsTest, InitGraphResetsScreenAndSettings) {
  // Every setting checked below is first moved away from its default, so a reset that forgets one
  // of them shows up.
  SetViewPort(10, 10, 50, 50, false);
  SetColor(3);
  SetBkColor(2);
  SetFillStyle(EmptyFill, 4);
  SetLineStyle(DottedLn, 0, NormWidth);
  MoveTo(7, 8);
  // The empty fill paints background colour 2, which counts as lit, so the zero count after
  // InitGraph proves that the screen was cleared.
  Bar(0, 0, 20, 20);
  int driver = VGA, mode = VGAHi;
  // The mode is opened again without CloseGraph in between; this call alone has to do the reset.
  InitGraph(driver, mode, "");
  EXPECT_EQ(CountLitScreen(), 0);
  ViewPortType view;
  GetViewSettings(view);
  EXPECT_EQ(view.x1, 0);
  EXPECT_EQ(view.y1, 0);
  EXPECT_EQ(view.x2, 639);
  EXPECT_EQ(view.y2, 479);
  EXPECT_TRUE(view.clip);
  EXPECT_EQ(GetColor(), 15);
  EXPECT_EQ(GetBkColor(), 0);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  // Solid fill in the highest colour, solid lines.
  Bar(0, 0, 1, 0);
  // Four unbroken pixels show that the dotted style is gone; two pixels of a four-pixel group
  // would be missing otherwise.
  Line(0, 1, 3, 1);
  EXPECT_EQ(ScreenGrid(0, 0, 4, 2), R"(
##..
####
)");
}

TEST_F(GraphicsTest, FrameGenerationMovesOnlyWhenPixelsChange) {
  // Generations are compared only for being equal or not; how far the number moves is left open.
  const std::uint64_t start = FrameGeneration();
  PutPixel(5, 5, 0);  // already 0
  SetViewPort(0, 0, 9, 9, true);
  Line(20, 20, 30, 20);  // clipped away
  EXPECT_EQ(FrameGeneration(), start);
  // The first call that really changes a pixel, so the generation has to differ from here on.
  // Repeating it below writes the same colour and must leave the number alone.
  PutPixel(5, 5, 15);
  const std::uint64_t afterPixel = FrameGeneration();
  EXPECT_NE(afterPixel, start);
  PutPixel(5, 5, 15);
  EXPECT_EQ(FrameGeneration(), afterPixel);
}

// Lines.

struct LineCase {
  int x1, y1, x2, y2;
  std::string expected;  // the screen from (0, 0)
};

// Ties at half a pixel are where the direction would show. From (0, 0) to (4, 2), x 3 lies at y
// 1.5 and goes to row 2; rounding the same way from the other end would put it on row 1. The
// reverse matches only because both calls settle ties from the same end.
TEST_F(GraphicsTest, LineDrawsBothEndPointsAndItsReverseIsTheSame) {
  const LineCase cases[] = {
      {0, 0, 4, 2, R"(
#....
.##..
...##
)"},
      {0, 2, 4, 0, R"(
...##
.##..
#....
)"},
      {0, 0, 2, 4, R"(
#..
.#.
.#.
..#
..#
)"},
      {0, 0, 5, 1, R"(
###...
...###
)"},
      {0, 0, 3, 3, R"(
#...
.#..
..#.
...#
)"},
      {2, 1, 2, 1, R"(
...
..#
)"},
      {1, 0, 1, 2, R"(
.#
.#
.#
)"},
  };
  for (const LineCase& c : cases) {
    // The picture gives its own size. In the first case the break after row one is at index 6, so
    // w is 5, and four breaks in all make h 3.
    const int w = static_cast<int>(c.expected.find('\n', 1)) - 1;
    const int h = static_cast<int>(std::count(c.expected.begin(), c.expected.end(), '\n')) - 1;
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    ClearDevice();
    Line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(ScreenGrid(0, 0, w, h), c.expected);
    // The grid covers only the picture's area; this shows that no stray pixel lies elsewhere.
    EXPECT_EQ(CountLitScreen(), CountLit(0, 0, w, h));
    ClearDevice();
    Line(c.x2, c.y2, c.x1, c.y1);
    EXPECT_EQ(ScreenGrid(0, 0, w, h), c.expected) << "reversed";
  }
}

TEST_F(GraphicsTest, DottedPatternStartsAtTheFirstEndPointOfEachLine) {
  SetLineStyle(DottedLn, 0, NormWidth);
  // The pattern is two pixels on, two off. The second line runs from x 19 leftwards, so 19 and 18
  // are lit and x 0, its twentieth pixel, is off. The third line starts the pattern anew instead
  // of carrying on from the second.
  Line(0, 0, 19, 0);
  Line(19, 1, 0, 1);
  Line(0, 2, 2, 2);
  EXPECT_EQ(ScreenGrid(0, 0, 20, 3), R"(
##..##..##..##..##..
..##..##..##..##..##
##..................
)");
  // The fifth pixel of a line is the first of the second group of the pattern.
  ClearDevice();
  MoveTo(0, 0);
  LineTo(0, 4);
  EXPECT_EQ(ScreenGrid(0, 0, 1, 5), R"(
#
#
.
.
#
)");
  // LineTo leaves the current position on its end point.
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 4);
}

TEST_F(GraphicsTest, UserBitPatternAndSolidStyleBack) {
  // 0x8001 has only its first and last bits set, so x 0 and 15 are lit. The pattern repeats after
  // 16 pixels, which lights x 16 and leaves 17 dark.
  SetLineStyle(UserBitLn, 0x8001, NormWidth);
  Line(0, 0, 17, 0);
  // The pattern argument is 0 here, and the full second row shows that the solid style ignores it.
  SetLineStyle(SolidLn, 0, NormWidth);
  Line(0, 1, 17, 1);
  EXPECT_EQ(ScreenGrid(0, 0, 18, 2), R"(
#..............##.
##################
)");
}

TEST_F(GraphicsTest, LineRelMovesTheCurrentPosition) {
  // The position goes (1, 1), (4, 1), (4, 3), then without drawing to (1, 3), and ends at (1, 2).
  // The gap at x 2 and 3 in the last row shows that MoveRel draws nothing.
  MoveTo(1, 1);
  LineRel(3, 0);
  LineRel(0, 2);
  MoveRel(-3, 0);
  LineRel(0, -1);
  EXPECT_EQ(GetX(), 1);
  EXPECT_EQ(GetY(), 2);
  EXPECT_EQ(ScreenGrid(0, 0, 5, 4), R"(
.....
.####
.#..#
.#..#
)");
}

// Rectangles and bars.

TEST_F(GraphicsTest, RectangleHasInclusiveCornersInAnyOrder) {
  // Given from the bottom right to the top left; the picture must be the same as for sorted
  // corners.
  Rectangle(4, 3, 0, 0);
  Rectangle(6, 0, 6, 2);   // one column
  Rectangle(8, 1, 10, 1);  // one row
  Rectangle(12, 3, 12, 3);
  EXPECT_EQ(ScreenGrid(0, 0, 13, 4), R"(
#####.#......
#...#.#.###..
#...#.#......
#####.......#
)");
}

TEST_F(GraphicsTest, DottedRectangleDrawsEachSideWithThePattern) {
  SetLineStyle(DottedLn, 0, NormWidth);
  // The top and bottom rows own the corners. The right side runs from (6, 1) down and the left
  // from (0, 4) up, each starting the pattern afresh; if the right side began at (6, 0), that
  // corner would be lit.
  Rectangle(0, 0, 6, 5);
  // Clockwise from the top left corner: top, right, bottom, left.
  EXPECT_EQ(ScreenGrid(0, 0, 7, 6), R"(
##..##.
......#
......#
#......
#......
.##..##
)");
}

TEST_F(GraphicsTest, BarFillsWithEmptySolidAndUserPatterns) {
  SetBkColor(0);
  SetFillStyle(SolidFill, 15);
  Bar(5, 3, 0, 0);  // corners in either order, both inclusive
  SetFillStyle(EmptyFill, 15);
  Bar(1, 1, 2, 2);  // the background colour
  // A new background does not repaint the screen: the pixels cleared to 0 stay 0, and only the
  // next empty bar paints 3. The 15 given with EmptyFill plays no part.
  SetBkColor(3);
  SetFillStyle(EmptyFill, 15);
  Bar(4, 1, 4, 1);
  EXPECT_EQ(ScreenGrid(0, 0, 7, 5), R"(
######.
#..#3#.
#..###.
######.
.......
)");

  ClearDevice();  // to background colour 3
  // Background 0 is set after the clear, so the pattern's zero bits paint '.', while untouched
  // pixels still show 3.
  SetBkColor(0);
  const std::uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
  SetFillPattern(checker, 2);
  Bar(0, 0, 9, 1);
  // Phase follows the screen, not the bar or the viewport.
  SetViewPort(1, 3, 20, 20, true);
  // This covers screen x 1..9 and y 3..4. Row 3 takes pattern byte 3, 0x55, whose set bits fall on
  // odd x, so the first 2 is at x 1.
  Bar(0, 0, 8, 1);
  EXPECT_EQ(ScreenGrid(0, 0, 10, 5), R"(
2.2.2.2.2.
.2.2.2.2.2
3333333333
32.2.2.2.2
3.2.2.2.2.
)");
}

TEST_F(GraphicsTest, UserPatternRowsUseYModEight) {
  // The highest bit is the leftmost pixel: 0x80 in the last byte lights x 0 and x 8 on row 7. Row
  // 8 takes the first byte again and is full.
  const std::uint8_t stripes[8] = {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80};
  SetFillPattern(stripes, 15);
  Bar(0, 0, 9, 9);
  EXPECT_EQ(ScreenGrid(0, 0, 10, 10), R"(
##########
..........
..........
..........
..........
..........
..........
#.......#.
##########
..........
)");
}

// Ellipses.

TEST_F(GraphicsTest, EllipseIsSymmetricClosedAndReachesItsRadii) {
  struct Radii {
    int xr, yr;
  };
  // The list has round, flat, tall and tiny shapes, and two with a radius of 0, which collapse to
  // a line.
  for (const Radii r : {Radii{5, 5}, Radii{20, 7}, Radii{3, 15}, Radii{10, 1}, Radii{1, 1},
                        Radii{0, 4}, Radii{6, 0}}) {
    SCOPED_TRACE(testing::Message() << r.xr << " x " << r.yr);
    ClearDevice();
    const int cx = 50, cy = 50;
    Ellipse(cx, cy, 0, 360, r.xr, r.yr);
    // No bounds check is needed: the radii are at most 20 around (50, 50), so even the neighbours
    // visited below are on the screen.
    auto lit = [](int x, int y) { return FramePixels()[y * FrameWidth() + x] != 0; };
    EXPECT_TRUE(lit(cx + r.xr, cy) && lit(cx - r.xr, cy) && lit(cx, cy + r.yr) &&
                lit(cx, cy - r.yr));
    EXPECT_EQ(CountLitScreen(), CountLit(cx - r.xr, cy - r.yr, 2 * r.xr + 1, 2 * r.yr + 1));
    for (int y = cy - r.yr; y <= cy + r.yr; ++y) {
      for (int x = cx - r.xr; x <= cx + r.xr; ++x) {
        if (!lit(x, y)) continue;
        // Each lit pixel needs its mirror images: with the centre at 50, x 55 asks for x 45.
        EXPECT_TRUE(lit(2 * cx - x, y) && lit(x, 2 * cy - y)) << x << "," << y;
      }
    }
    // No gaps: the outline is one 8-connected piece.
    std::vector<std::pair<int, int>> todo = {{cx + r.xr, cy}};
    std::vector<bool> seen(static_cast<size_t>(FrameWidth()) * FrameHeight());
    int reached = 0;
    while (!todo.empty()) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      const size_t at = static_cast<size_t>(y) * FrameWidth() + x;
      // A pixel can be on the stack several times, pushed by different neighbours. Testing seen on
      // removal counts it once and makes the loop end.
      if (seen[at] || !lit(x, y)) continue;
      seen[at] = true;
      ++reached;
      for (int ny = y - 1; ny <= y + 1; ++ny)
        for (int nx = x - 1; nx <= x + 1; ++nx) todo.push_back({nx, ny});
    }
    // A smaller number reached would mean lit pixels cut off from the starting point.
    EXPECT_EQ(reached, CountLitScreen());
    // A collapsed ellipse has no inside to fill.
    if (r.xr == 0 || r.yr == 0) continue;
    // No gaps: the unlit inside, filled from the centre without crossing the outline,
    // never reaches the outside of the bounding box.
    std::fill(seen.begin(), seen.end(), false);
    todo = {{cx, cy}};
    bool escaped = false;
    while (!todo.empty() && !escaped) {
      const auto [x, y] = todo.back();
      todo.pop_back();
      // Leaving the box is tested before the pixel is read, and one such step is enough to prove a
      // gap.
      if (std::abs(x - cx) > r.xr || std::abs(y - cy) > r.yr) {
        escaped = true;
        break;
      }
      const size_t at = static_cast<size_t>(y) * FrameWidth() + x;
      if (seen[at] || lit(x, y)) continue;
      seen[at] = true;
      // Only the four straight neighbours are taken. The outline may step diagonally, and a fill
      // with diagonal moves would slip between two pixels that touch only at their corners.
      todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    EXPECT_FALSE(escaped);
  }
}

TEST_F(GraphicsTest, ArcKeepsToItsAngles) {
  // Rows grow downwards, so 90 degrees is at (50, 40), above the centre. The arc has to stay in
  // the 11 x 11 quarter between its end points.
  Ellipse(50, 50, 0, 90, 10, 10);  // counter-clockwise from three o'clock to twelve
  EXPECT_NE(GetPixel(60, 50), 0);
  EXPECT_NE(GetPixel(50, 40), 0);
  EXPECT_EQ(CountLitScreen(), CountLit(50, 40, 11, 11));
  ClearDevice();
  // The end angle passes 360: 450 is 90 after a full turn, so the arc crosses 0 without being
  // split by the caller.
  Ellipse(50, 50, 270, 450, 10, 10);  // the right half, through three o'clock
  EXPECT_NE(GetPixel(50, 40), 0);
  EXPECT_NE(GetPixel(50, 60), 0);
  EXPECT_EQ(CountLitScreen(), CountLit(50, 40, 11, 21));
}

TEST_F(GraphicsTest, SmallCircleOutline) {
  Ellipse(3, 3, 0, 360, 3, 3);
  EXPECT_EQ(ScreenGrid(0, 0, 7, 7), R"(
..###..
.#...#.
#.....#
#.....#
#.....#
.#...#.
..###..
)");
}

// Pixels.

TEST_F(GraphicsTest, GetPixelIsViewportRelativeAndZeroOffScreen) {
  PutPixel(639, 479, 7);
  SetViewPort(600, 400, 639, 479, true);
  // (39, 79) is screen (639, 479), the last pixel. One step further, and the column at -601 + 600
  // = -1, are off the screen and read as 0.
  EXPECT_EQ(GetPixel(39, 79), 7);
  EXPECT_EQ(GetPixel(40, 80), 0);
  EXPECT_EQ(GetPixel(-601, 0), 0);
  PutPixel(1, 2, 9);
  SetViewPort(0, 0, 639, 479, true);
  EXPECT_EQ(GetPixel(601, 402), 9);
}

TEST(GraphicsColours, TwoColourModesKeepOnlyTheirOnePlane) {
  StartMode(CGA, CGAHi);
  // Only the lowest bit of a colour survives: 15 becomes 1, and 2 becomes 0.
  PutPixel(0, 0, 15);
  PutPixel(1, 0, 2);
  EXPECT_EQ(GetPixel(0, 0), 1);
  EXPECT_EQ(GetPixel(1, 0), 0);
  CloseGraph();
}

// Viewports and clipping.

struct ClipCase {
  const char* name;
  std::function<void()> draw;  // in viewport coordinates
};

// Every primitive, drawn with parts inside and outside the viewport (10, 20)-(19, 29): with
// clipping on nothing lands outside it; with clipping off the same call reaches outside.
TEST_F(GraphicsTest, EveryPrimitiveIsViewportRelativeAndClipped) {
  // Static storage lets the lambda without captures use the vector. Its data pointer is fetched
  // when the case is drawn, after the vector has been filled for that pass.
  static std::vector<std::uint8_t> image;
  const ClipCase cases[] = {
      {"Line", [] { Line(-5, 4, 14, 4); }},
      {"Diagonal line", [] { Line(0, -2, 9, 7); }},
      {"Steep line", [] { Line(-2, 0, 7, 9); }},
      {"LineTo",
       [] {
         MoveTo(4, -5);
         LineTo(4, 14);
       }},
      {"Rectangle", [] { Rectangle(-2, -2, 5, 14); }},
      {"Bar", [] { Bar(4, 4, 30, 30); }},
      {"Ellipse", [] { Ellipse(4, 4, 0, 360, 8, 3); }},
      {"PutPixel",
       [] {
         PutPixel(4, 4, 15);
         PutPixel(-1, 4, 15);
         PutPixel(4, 10, 15);
       }},
      {"OutTextXY", [] { OutTextXY(1, 0, "WWWWWW"); }},
      {"OutText",
       [] {
         MoveTo(-4, 0);
         OutText("MM");
       }},
      {"PutImage", [] { PutImage(4, -6, image.data(), CopyPut); }},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool clip : {true, false}) {
      ClearDevice();
      // The previous pass left its small viewport, so the full screen is needed again before the
      // block is drawn and read in screen coordinates.
      SetViewPort(0, 0, 639, 479, true);
      SetFillStyle(SolidFill, 15);
      Bar(100, 100, 115, 115);  // a block to be put back as an image
      image.assign(ImageSize(100, 100, 115, 115), 0);
      GetImage(100, 100, 115, 115, image.data());
      // The block has to go, or its pixels at (100, 100) would count as drawn outside the
      // viewport.
      ClearDevice();
      SetViewPort(10, 20, 19, 29, clip);
      c.draw();
      const int inside = CountLit(10, 20, 10, 10);
      const int all = CountLitScreen();
      // Without this check a primitive that draws nothing would pass the clipped case.
      EXPECT_GT(inside, 0) << "clip " << clip;
      if (clip) {
        EXPECT_EQ(all, inside);
      } else {
        // The same call must reach outside when clipping is off, which proves that the clipped
        // pass had something to cut.
        EXPECT_GT(all, inside);
      }
    }
  }
}

TEST_F(GraphicsTest, ClippingToTheScreenAlwaysHolds) {
  SetViewPort(600, 470, 639, 479, false);
  // It runs from screen x -400 to 1600, so the whole row of 640 pixels must be lit, left of the
  // viewport too.
  Line(-1000, 5, 1000, 5);  // screen row 475
  Bar(30, 5, 5000, 5000);
  Ellipse(0, 0, 0, 360, 2000, 700);
  PutPixel(100, 100, 15);
  OutTextXY(30, 0, "Off the edge");
  EXPECT_EQ(CountLit(0, 475, 640, 1), 640);
  // This is the screen's last pixel, lit by the bar that starts at (630, 475) and reaches far past
  // both edges.
  EXPECT_EQ(GetPixel(39, 9), 15);
}

TEST_F(GraphicsTest, ClearViewPortUsesTheBackgroundColourAndHomesThePosition) {
  SetFillStyle(SolidFill, 15);
  Bar(0, 0, 9, 9);
  MoveTo(3, 3);
  SetViewPort(2, 3, 6, 5, false);
  EXPECT_EQ(GetX(), 0) << "a new viewport starts at its origin";
  SetBkColor(4);
  MoveTo(3, 3);
  // Only x 2..6, y 3..5 turn to colour 4 although clipping is off: the clear goes by the
  // viewport's rectangle, not by the clip flag. The grid starts one row above it to show the
  // untouched border.
  ClearViewPort();
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(GetY(), 0);
  EXPECT_EQ(ScreenGrid(0, 2, 9, 5), R"(
#########
##44444##
##44444##
##44444##
#########
)");
  ViewPortType view;
  GetViewSettings(view);
  EXPECT_EQ(view.x1, 2);
  EXPECT_EQ(view.y1, 3);
  EXPECT_EQ(view.x2, 6);
  EXPECT_EQ(view.y2, 5);
  EXPECT_FALSE(view.clip);
}

// Stored images.

TEST(GraphicsImages, ImageSizeFollowsPlanesAndTheSixtyFourKilobyteLimit) {
  StartMode(VGA, VGAHi);
  // The 638 pixels need 80 bytes per plane, and 4 * 80 * 441 + 6 = 141126 is over the limit, which
  // is reported as 0.
  EXPECT_EQ(ImageSize(0, 0, 637, 440), 0) << "the work area of a 16-colour screen";
  EXPECT_EQ(ImageSize(0, 0, 15, 9), 6 + 4 * 10 * 2);
  // Rows are rounded up to whole bytes: 17 pixels take 3 bytes in each of the four planes.
  EXPECT_EQ(ImageSize(0, 0, 16, 0), 6 + 4 * 3);
  // The corners are swapped; the size is still that of 8 x 4 pixels.
  EXPECT_EQ(ImageSize(7, 3, 0, 0), 6 + 4 * 4 * 1);
  // The pixel data without its six header bytes, kept for the one-plane mode below, which needs a
  // quarter of it.
  const int sixteen = ImageSize(3, 5, 300, 60) - 6;
  CloseGraph();
  StartMode(MCGA, MCGAHi);
  EXPECT_EQ(ImageSize(0, 0, 637, 440), 6 + 441 * 80);
  EXPECT_EQ(sixteen, 4 * (ImageSize(3, 5, 300, 60) - 6));
  // 32764 rows of 2 bytes plus the header make 65534. One row more makes 65536, which is refused.
  EXPECT_EQ(ImageSize(0, 0, 15, 32763), 65534);
  EXPECT_EQ(ImageSize(0, 0, 15, 32764), 0) << "exactly 64 KB";
  CloseGraph();
}

TEST_F(GraphicsTest, GetImageStoresHeaderThenPlanesPerRow) {
  SetViewPort(100, 100, 200, 200, true);
  // Colours 1, 2, 4 and 8 each touch a single plane, so a wrong plane order would show in the
  // bytes.
  PutPixel(0, 0, 1);
  PutPixel(1, 0, 2);
  PutPixel(2, 0, 4);
  PutPixel(3, 0, 8);
  PutPixel(9, 0, 15);
  PutPixel(8, 1, 5);
  std::vector<std::uint8_t> image(ImageSize(0, 0, 9, 1));
  ASSERT_EQ(image.size(), 6u + 2 * 4 * 2);
  GetImage(0, 0, 9, 1, image.data());
  // Numbers in the header are stored low byte first. In each plane byte the highest bit is the
  // leftmost pixel: x 0 and x 9 have bit 0 set, so plane 0 of the first row is 0x80, 0x40.
  const std::vector<std::uint8_t> expected = {
      9,    0,    1,    0,    0,    0,                 // width - 1, height - 1, 0
      0x80, 0x40, 0x40, 0x40, 0x20, 0x40, 0x10, 0x40,  // row 0: planes 0..3
      0x00, 0x80, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00,  // row 1
  };
  EXPECT_EQ(image, expected);
}

TEST_F(GraphicsTest, GetImageReadsBeyondTheViewportButNotBeyondTheScreen) {
  PutPixel(0, 0, 15);
  PutPixel(639, 0, 15);
  // The lit columns 0 and 639 are both just outside this viewport, and GetImage must still read
  // them.
  SetViewPort(1, 0, 638, 10, true);
  std::vector<std::uint8_t> image(ImageSize(-3, 0, 639, 0));
  GetImage(-3, 0, 639, 0, image.data());  // screen x -2 .. 639
  SetViewPort(0, 0, 639, 479, true);
  PutImage(0, 5, image.data(), CopyPut);
  // Screen x -2, -1 read as 0; x 0 and 639 were lit; the image is 643 wide, so x 639
  // lands at 641 and is cut by the screen.
  EXPECT_EQ(ScreenGrid(0, 5, 4, 1), R"(
..#.
)");
  EXPECT_EQ(CountLit(0, 5, 640, 1), 1);
}

TEST_F(GraphicsTest, PutImageCopyRestoresAndInvertedCopyTwiceRestores) {
  // The 40 positions all differ, since x and y repeat together only after 91 steps, and all 16
  // colours occur. Pixel (3, 3) gets colour 3, which is used below.
  for (int i = 0; i < 40; ++i) PutPixel(i % 13, i % 7, i % 16);
  const std::string before = ScreenGrid(0, 0, 13, 7);
  std::vector<std::uint8_t> image(ImageSize(0, 0, 12, 6));
  GetImage(0, 0, 12, 6, image.data());
  SetFillStyle(SolidFill, 6);
  Bar(0, 0, 20, 20);
  PutImage(0, 0, image.data(), CopyPut);
  EXPECT_EQ(ScreenGrid(0, 0, 13, 7), before);
  EXPECT_EQ(GetPixel(13, 0), 6) << "nothing right of the image";

  PutImage(0, 0, image.data(), NotPut);
  EXPECT_EQ(GetPixel(0, 0), 15 - 0);
  EXPECT_EQ(GetPixel(3, 3), 15 - 3);
  std::vector<std::uint8_t> inverted(image.size());
  // The screen now holds the complement; reading it and putting it inverted must give the first
  // picture back.
  GetImage(0, 0, 12, 6, inverted.data());
  PutImage(0, 0, inverted.data(), NotPut);
  EXPECT_EQ(ScreenGrid(0, 0, 13, 7), before);
}

TEST_F(GraphicsTest, PutImageOperationsCombineWithTheScreen) {
  struct OpCase {
    int op, source, screen, result;
  };
  // clang-format off
  const OpCase cases[] = {
    {CopyPut, 0b1010, 0b0110, 0b1010},
    {XORPut,  0b1010, 0b0110, 0b1100},
    {OrPut,   0b1010, 0b0110, 0b1110},
    {AndPut,  0b1010, 0b0110, 0b0010},
    {NotPut,  0b1010, 0b0110, 0b0101},
  };
  // clang-format on
  for (const OpCase& c : cases) {
    SCOPED_TRACE(c.op);
    PutPixel(0, 0, c.source);
    // One pixel takes the header and one byte in each of the four planes.
    std::uint8_t image[6 + 4];
    GetImage(0, 0, 0, 0, image);
    PutPixel(0, 0, c.screen);
    PutImage(0, 0, image, c.op);
    EXPECT_EQ(GetPixel(0, 0), c.result);
  }
}

TEST_F(GraphicsTest, PutImageIsClippedToTheViewport) {
  SetFillStyle(SolidFill, 15);
  Bar(0, 0, 7, 7);
  std::vector<std::uint8_t> image(ImageSize(0, 0, 7, 7));
  GetImage(0, 0, 7, 7, image.data());
  ClearDevice();
  SetViewPort(10, 10, 13, 12, true);
  // The image would cover screen (8, 9) to (15, 16), so the 4 x 3 viewport cuts it on all four
  // sides.
  PutImage(-2, -1, image.data(), CopyPut);
  EXPECT_EQ(ScreenGrid(9, 9, 6, 5), R"(
......
.####.
.####.
.####.
......
)");
}

TEST(GraphicsImages, TwoColourImagesHaveOnePlane) {
  StartMode(MCGA, MCGAHi);
  PutPixel(1, 0, 1);
  // The ninth pixel starts a second byte, where it is the highest bit, 0x80.
  PutPixel(8, 0, 1);
  std::uint8_t image[6 + 2];
  ASSERT_EQ(ImageSize(0, 0, 8, 0), sizeof image);
  GetImage(0, 0, 8, 0, image);
  EXPECT_EQ(image[6], 0x40);
  EXPECT_EQ(image[7], 0x80);
  // In one plane the complement swaps 0 and 1, so just the two pixels set above come out dark.
  PutImage(0, 1, image, NotPut);
  EXPECT_EQ(ScreenGrid(0, 1, 9, 1), R"(
#.######.
)");
  CloseGraph();
}

}  // namespace
