#include "output/hex_numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "map/hex_grid.h"

namespace {

// Where a label's strokes lie in its cell: their lowest and highest y, in map units from
// the cell's centre (the hexagon reaches from -10 to 10).
struct Extent {
  double low = 1e9, high = -1e9, left = 1e9, right = -1e9;
};
Extent StrokesOf(int column, int row, const std::string& label, NumberPosition position) {
  Extent e;
  const double cx = CellCentreX(column), cy = CellCentreY(column, row);
  ForEachHexNumberStroke(label, PlaceHexNumber(column, row, label, position),
                         [&](double x1, double y1, double x2, double y2) {
                           e.low = std::min({e.low, y1 - cy, y2 - cy});
                           e.high = std::max({e.high, y1 - cy, y2 - cy});
                           e.left = std::min({e.left, x1 - cx, x2 - cx});
                           e.right = std::max({e.right, x1 - cx, x2 - cx});
                         });
  return e;
}

TEST(HexNumberPlace, EachPositionKeepsTheLabelInsideItsPartOfTheHexagon) {
  const struct {
    NumberPosition position;
    double low, high;  // the band of the hexagon's height the strokes must lie in
  } cases[] = {
      {NumberPosition::Top, 5, 10},
      {NumberPosition::Centre, -2, 2},
      {NumberPosition::Bottom, -10, -5},
  };
  for (const auto& c : cases)
    for (const std::string label : {"0101", "A1", "CV100", "Hex 00.00"})
      for (const auto& [column, row] : {std::pair{1, 1}, std::pair{2, 5}, std::pair{100, 100}}) {
        SCOPED_TRACE(label + " at " + NumberPositionName(c.position));
        const Extent e = StrokesOf(column, row, label, c.position);
        EXPECT_GE(e.low, c.low);
        EXPECT_LE(e.high, c.high);
        // Within the width of the hexagon's top and bottom edges, about the centre.
        EXPECT_GE(e.left, -5 - 1e-9);
        EXPECT_LE(e.right, 5 + 1e-9);
      }
}

TEST(HexNumberPlace, TheDefaultSchemeGivesTheLabelsOfOld) {
  EXPECT_EQ(HexNumberLabel(3, 12, 10, 20), "0312");
  EXPECT_EQ(HexNumberLabel(100, 7, 50, 10), "10007");
  EXPECT_EQ(HexNumberLabel(5, 100, 10, 100), "05100");
}

}  // namespace
