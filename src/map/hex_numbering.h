#pragma once
// Numbering schemes: how the hex numbers of a board name each cell. A format such as
// "%c%r", "%c.%r" or "%C%1r" says what a label holds: %c and %r the column's and the row's
// number, zero-padded to the digits that the map's largest one needs and to at least two;
// %1c … %9c and %1r … %9r the same padded to at least that many digits and no more (so %1r
// has no leading zeros); %C and %R the number as letters, A … Z, AA, AB …; %% a percent
// sign; any other character stands for itself. Column and row numbers count from the first
// ones the scheme names, the rows from the bottom row (as the editor counts) or from the top.
// The default scheme gives the labels the boards have always had: 0312 is column 3, row 12.

#include <string>
#include <string_view>
#include <vector>

enum class NumberPosition { Top, Centre, Bottom };

struct NumberingScheme {
  std::string format = "%c%r";
  int firstColumn = 1;
  int firstRow = 1;
  bool rowsFromTop = false;
  NumberPosition position = NumberPosition::Top;
  bool operator==(const NumberingScheme&) const = default;
};

inline constexpr int kMostFirstNumber = 9999;
inline constexpr std::size_t kMostFormatLength = 32;

// Why the scheme cannot be drawn, in a few words that name what is wrong ("unknown %x in
// \"%x%r\""); empty when it can.
std::string NumberingProblem(const NumberingScheme& scheme);

// A scheme made ready for one map's size. Make it only of a scheme without a problem.
struct HexNumbering {
  struct Part {
    char kind = 0;  // 0 literal text, 'c' 'r' column or row number, 'C' 'R' as letters
    int digits = 0;
    std::string text;
  };
  std::vector<Part> parts;
  int firstColumn = 1, firstRow = 1, length = 0;
  bool rowsFromTop = false;
  NumberPosition position = NumberPosition::Top;
};
HexNumbering MakeHexNumbering(const NumberingScheme& scheme, int width, int length);

// The label of cell (Column, Row), counted as the editor counts (row 1 at the bottom).
std::string HexNumberText(const HexNumbering& numbering, int column, int row);

// A number as letters: 1 is A, 26 Z, 27 AA, 702 ZZ, 703 AAA. Empty below 1.
std::string NumberAsLetters(int number);

// Names of the positions, for the options and the companion file.
const char* NumberPositionName(NumberPosition position);
bool FindNumberPosition(std::string_view name, NumberPosition& position);
