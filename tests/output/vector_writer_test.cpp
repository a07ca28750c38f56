#include "output/vector_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "support/hand_icons.h"
#include "support/test_support.h"

namespace {

class VectorExportTest : public EmptyMapTest<::testing::Test> {
 protected:
  // A 5 x 5 map: three cells of a two-stroke icon, two of a two-stroke icon with a Move
  // and a Line, one empty icon and one cell whose icon is not in the library.
  static void SmallMap() {
    Map.width = 5;
    Map.length = 5;
    AddHandIcon("A", {"D5,0", "D0,5"});
    AddHandIcon("B", {"M3,0", "L0,4", "D-3,0"});
    AddHandIcon("E", {});
    for (int column : {1, 4, 10}) PlaceHandCell(column, 1, "A");
    PlaceHandCell(2, 5, "B");
    PlaceHandCell(3, 3, "B");
    PlaceHandCell(5, 2, "E");
    PlaceHandCell(6, 4, "NOSUCH");
  }
  static constexpr int kSmallMapStrokes = 3 * 2 + 2 * 2;

  static std::string Render(const VectorOptions& options, bool pdf) {
    std::string bytes;
    std::string problem;
    const ByteSink sink = [&bytes](const std::uint8_t* data, std::size_t size) {
      bytes.append(reinterpret_cast<const char*>(data), size);
      return true;
    };
    EXPECT_TRUE(WriteVectorPicture(Map, Icons, options, pdf, sink, {}, problem)) << problem;
    return bytes;
  }
};

// The number of subpaths (moves) in each drawn path element of an SVG, in document order
// (clip paths left out).
std::vector<int> SubpathsPerPath(const std::string& svg) {
  std::vector<int> counts;
  const std::string drawn = std::regex_replace(svg, std::regex("<clipPath[^]*?</clipPath>"), "");
  const std::regex path("<path[^>]* d=\"([^\"]*)\"");
  for (auto it = std::sregex_iterator(drawn.begin(), drawn.end(), path);
       it != std::sregex_iterator(); ++it) {
    const std::string d = (*it)[1];
    int moves = 0;
    for (char c : d) moves += c == 'M';
    counts.push_back(moves);
  }
  return counts;
}

// The part of an SVG inside the group with that id (groups of cells nest inside it).
std::string Group(const std::string& svg, const std::string& id) {
  const std::size_t start = svg.find("<g id=\"" + id + "\"");
  if (start == std::string::npos) return {};
  std::size_t depth = 0, at = start;
  do {
    const std::size_t open = svg.find("<g", at + 1), close = svg.find("</g>", at + 1);
    if (close == std::string::npos) return {};
    if (open < close) {
      ++depth;
      at = open;
    } else {
      at = close;
      if (depth-- == 0) break;
    }
  } while (true);
  return svg.substr(start, at + 4 - start);
}

int Sum(const std::vector<int>& counts) {
  int sum = 0;
  for (int n : counts) sum += n;
  return sum;
}

TEST_F(VectorExportTest, SvgHoldsEverySegmentOnceAndEveryIconStroke) {
  SmallMap();
  TempDir dir;
  const std::string file = dir.file("map.svg");
  WriteWholeFile(file, Render(VectorOptions{}, false));
  EXPECT_EQ(std::system(("xmllint --noout " + file).c_str()), 0) << "not well-formed XML";
  const std::string svg = ReadWholeFile(file);
  // The grid in one path; the icon strokes in one path per cell, each cell a group whose
  // title names its icon and the cell; the missing icon's mark a dot.
  const std::vector<int> grid = SubpathsPerPath(Group(svg, "grid"));
  ASSERT_EQ(grid.size(), 1u);
  EXPECT_EQ(grid[0], 179);
  const std::string icons = Group(svg, "icons");
  EXPECT_EQ(Sum(SubpathsPerPath(icons)), kSmallMapStrokes);
  EXPECT_EQ(SubpathsPerPath(icons).size(), 5u);  // the empty icon and the missing one have none
  for (const char* title : {"A at 0101", "A at 0401", "A at 1001", "B at 0205", "B at 0303",
                            "E at 0502", "NOSUCH at 0604"})
    EXPECT_NE(icons.find("<g><title>" + std::string(title) + "</title>"), std::string::npos)
        << title;
  EXPECT_NE(icons.find("<title>NOSUCH at 0604</title><circle"), std::string::npos);
  EXPECT_TRUE(Group(svg, "numbers").empty());

  VectorOptions bare;
  bare.grid = false;
  bare.icons = false;
  EXPECT_TRUE(SubpathsPerPath(Render(bare, false)).empty());
}

TEST_F(VectorExportTest, SvgAtTrueScaleIsThePictureAndItsMargins) {
  SmallMap();
  VectorOptions options;
  options.hexSizeMm = 20;  // one map unit per millimetre
  options.marginMm = 5;
  const std::string svg = Render(options, false);
  // 5 x 5 cells: 155 x 110 map units.
  EXPECT_NE(svg.find("width=\"165mm\""), std::string::npos) << svg.substr(0, 300);
  EXPECT_NE(svg.find("height=\"120mm\""), std::string::npos);
}

// A picture past 10 m on a side is refused before cairo sees it (some of them it cannot
// hold, and it aborts on them); nothing reaches the sink.
TEST_F(VectorExportTest, PicturesPastTenMetresOnASideAreRefusedUndrawn) {
  SmallMap();
  struct Case {
    double aspect;
    bool pdf;
    const char* problem;  // empty: drawn
  };
  // At 1000 mm a hexagon, 50 mm a unit of y and 50 / Aspect mm one of x: 155 x 110 units
  // and the SVG's 10 mm margins.
  // clang-format off
  const Case cases[] = {
    {0.8,  false, ""},  // 9687.5 mm + 20 mm across
    {0.77, false, "the picture of 10065 x 5500 mm is larger than 10 m on a side"},
    {0.77, true,  "the picture of 10065 x 5500 mm is larger than 10 m on a side"},
    {1e-5, false, "the picture of 775000000 x 5500 mm is larger than 10 m on a side"},
    {9.99, false, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.aspect) + (c.pdf ? " pdf" : " svg"));
    VectorOptions options;
    options.hexSizeMm = 1000;
    options.aspect = c.aspect;
    std::size_t written = 0;
    const ByteSink sink = [&written](const std::uint8_t*, std::size_t size) {
      written += size;
      return true;
    };
    std::string problem;
    const bool drawn = WriteVectorPicture(Map, Icons, options, c.pdf, sink, {}, problem);
    EXPECT_EQ(drawn, *c.problem == '\0');
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(written > 0, drawn);
  }
}

TEST_F(VectorExportTest, LayoutOnPaper) {
  struct Case {
    int width, length;
    double hexSizeMm;
    Paper paper;
    double pageWidth, pageHeight;
    int columns, rows;
  };
  // Margins and overlaps of 10 mm: A4 prints 190 x 277 mm portrait, steps of 180 x 267.
  const Case cases[] = {
      // Fitted: a wide map turns the sheet.
      {50, 5, 0, Paper::A4, 297, 210, 1, 1},
      {5, 100, 0, Paper::A4, 210, 297, 1, 1},
      // 5 x 5 at 25.4 mm (1.27 mm a unit) is 196.85 x 139.7 mm: one turned sheet.
      {5, 5, 25.4, Paper::A4, 297, 210, 1, 1},
      // 50 x 100 at 1.27 mm a unit is 1911.35 x 2552.7 mm. Portrait: 1 + ceil(1721.35 / 180)
      // = 11 columns, 1 + ceil(2275.7 / 267) = 10 rows, 110 sheets; turned it would take
      // 8 x 15 = 120.
      {50, 100, 25.4, Paper::A4, 210, 297, 11, 10},
      // Letter portrait needs 11 x 11 = 121 sheets; turned it prints 259.4 x 195.9 mm:
      // 1 + ceil(1651.95 / 249.4) = 8 columns, 1 + ceil(2356.8 / 185.9) = 14 rows, 112 sheets.
      {50, 100, 25.4, Paper::Letter, 279.4, 215.9, 8, 14},
  };
  for (const Case& c : cases) {
    VectorOptions options;
    options.hexSizeMm = c.hexSizeMm;
    options.paper = c.paper;
    const VectorLayout layout = LayOutVectorPicture(c.width, c.length, options, true);
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.length) + " at " +
                 std::to_string(c.hexSizeMm));
    EXPECT_DOUBLE_EQ(layout.pageWidth, c.pageWidth);
    EXPECT_DOUBLE_EQ(layout.pageHeight, c.pageHeight);
    EXPECT_EQ(layout.columns, c.columns);
    EXPECT_EQ(layout.rows, c.rows);
    EXPECT_EQ(layout.poster, c.columns * c.rows > 1);
    // Everything of the picture is on some sheet, and the picture starts inside the margin.
    EXPECT_GE(layout.originX, options.marginMm - 1e-9);
    EXPECT_GE(layout.originY, options.marginMm - 1e-9);
    EXPECT_LE(layout.pictureWidth, (c.columns - 1) * layout.stepX + layout.printWidth + 1e-9);
    EXPECT_LE(layout.pictureHeight, (c.rows - 1) * layout.stepY + layout.printHeight + 1e-9);
  }
}

}  // namespace
