#include "map/hex_numbering.h"

#include <gtest/gtest.h>

#include <string>

namespace {

NumberingScheme Scheme(std::string format, int firstColumn = 1, int firstRow = 1,
                       bool rowsFromTop = false) {
  NumberingScheme scheme;
  scheme.format = std::move(format);
  scheme.firstColumn = firstColumn;
  scheme.firstRow = firstRow;
  scheme.rowsFromTop = rowsFromTop;
  return scheme;
}

// The labels of the four corner cells: bottom left (1, 1), top left (1, L), bottom right
// (2W, 1) and top right (2W, L).
struct CornerCase {
  NumberingScheme scheme;
  int width, length;
  const char* bottomLeft;
  const char* topLeft;
  const char* bottomRight;
  const char* topRight;
};

// clang-format off
const CornerCase kCorners[] = {
  // The default: two digits each, three where the map's largest number needs them.
  {NumberingScheme{},                5,   5, "0101",    "0105",    "1001",    "1005"},
  {NumberingScheme{},               50, 100, "001001",  "001100",  "100001",  "100100"},
  {Scheme("%c.%r"),                  5,   5, "01.01",   "01.05",   "10.01",   "10.05"},
  {Scheme("%c.%r"),                 50, 100, "001.001", "001.100", "100.001", "100.100"},
  // Rows from the top: A1 at the top left.
  {Scheme("%C%1r", 1, 1, true),      5,   5, "A5",      "A1",      "J5",      "J1"},
  {Scheme("%C%1r", 1, 1, true),     50, 100, "A100",    "A1",      "CV100",   "CV1"},
  {Scheme("%c%r", 1, 1, true),       5,   5, "0105",    "0101",    "1005",    "1001"},
  // Counting from 0: the largest numbers, 99, need two digits only.
  {Scheme("%c%r", 0, 0),             5,   5, "0000",    "0004",    "0900",    "0904"},
  {Scheme("%c%r", 0, 0),            50, 100, "0000",    "0099",    "9900",    "9999"},
  // Counting from any number widens the field where the largest number needs it.
  {Scheme("%c%r", 95, 1),            5,   5, "09501",   "09505",   "10401",   "10405"},
  {Scheme("%c-%r", 1, 10, true),     5,   5, "01-14",   "01-10",   "10-14",   "10-10"},
  // Rows as letters, columns from AA on.
  {Scheme("%R%c"),                   5,   5, "A01",     "E01",     "A10",     "E10"},
  {Scheme("%R%1c"),                 50, 100, "A1",      "CV1",     "A100",    "CV100"},
  {Scheme("%C%R", 27, 26),           5,   5, "AAZ",     "AAAD",    "AJZ",     "AJAD"},
  // Fixed digits: none leading, or at least three.
  {Scheme("%1c%1r"),                 5,   5, "11",      "15",      "101",     "105"},
  {Scheme("%3c/%3r"),                5,   5, "001/001", "001/005", "010/001", "010/005"},
  {Scheme("%1c%1r"),                50, 100, "11",      "1100",    "1001",    "100100"},
  // Literal text, a percent sign among it; a format with one number only.
  {Scheme("%c%%%r"),                 5,   5, "01%01",   "01%05",   "10%01",   "10%05"},
  {Scheme("Hex %C"),                 5,   5, "Hex A",   "Hex A",   "Hex J",   "Hex J"},
};
// clang-format on

TEST(HexNumbering, LabelsOfTheFourCornersFollowEachOption) {
  for (const CornerCase& c : kCorners) {
    SCOPED_TRACE(c.scheme.format + " on " + std::to_string(c.width) + " x " +
                 std::to_string(c.length) + ", from " + std::to_string(c.scheme.firstColumn) + "/" +
                 std::to_string(c.scheme.firstRow) + (c.scheme.rowsFromTop ? " top" : ""));
    ASSERT_EQ(NumberingProblem(c.scheme), "");
    const HexNumbering numbering = MakeHexNumbering(c.scheme, c.width, c.length);
    EXPECT_EQ(HexNumberText(numbering, 1, 1), c.bottomLeft);
    EXPECT_EQ(HexNumberText(numbering, 1, c.length), c.topLeft);
    EXPECT_EQ(HexNumberText(numbering, 2 * c.width, 1), c.bottomRight);
    EXPECT_EQ(HexNumberText(numbering, 2 * c.width, c.length), c.topRight);
  }
}

TEST(HexNumbering, LettersGoPastZAsBoardsCountThem) {
  const struct {
    int number;
    const char* letters;
  } cases[] = {{1, "A"},    {26, "Z"},   {27, "AA"},   {52, "AZ"},    {53, "BA"},
               {100, "CV"}, {702, "ZZ"}, {703, "AAA"}, {9999, "NTO"}, {0, ""}};
  for (const auto& c : cases) EXPECT_EQ(NumberAsLetters(c.number), c.letters) << c.number;
}

TEST(HexNumbering, SchemesThatCannotBeDrawnAreNamed) {
  const struct {
    NumberingScheme scheme;
    const char* named;  // a part of the problem
  } cases[] = {
      {Scheme("%x%r"), "unknown %x in \"%x%r\""},
      {Scheme("%c%0r"), "unknown %0 in"},
      {Scheme("%2C%r"), "unknown %2C"},
      {Scheme("%c%r%"), "a lone %"},
      {Scheme("abc"), "no number (%c, %r, %C or %R) in \"abc\""},
      {Scheme(""), "no number"},
      {Scheme("%%"), "no number"},
      {Scheme("%c\t%r"), "cannot be drawn"},
      {Scheme("%c" + std::string(40, '-') + "%r"), "too long"},
      {Scheme("%c%r", -1, 1), "first column -1 is out of range"},
      {Scheme("%c%r", 1, 10000), "first row 10000 is out of range"},
      {Scheme("%C%r", 0, 1), "%C counts from A"},
      {Scheme("%c%R", 1, 0), "%R counts from A"},
  };
  for (const auto& c : cases)
    EXPECT_NE(NumberingProblem(c.scheme).find(c.named), std::string::npos)
        << c.scheme.format << ": " << NumberingProblem(c.scheme);
}

TEST(HexNumbering, PositionsHaveTheirNames) {
  for (const NumberPosition position :
       {NumberPosition::Top, NumberPosition::Centre, NumberPosition::Bottom}) {
    NumberPosition found = NumberPosition::Top;
    ASSERT_TRUE(FindNumberPosition(NumberPositionName(position), found));
    EXPECT_EQ(found, position);
  }
  NumberPosition found = NumberPosition::Top;
  EXPECT_TRUE(FindNumberPosition("center", found));
  EXPECT_EQ(found, NumberPosition::Centre);
  EXPECT_FALSE(FindNumberPosition("middle", found));
}

}  // namespace
