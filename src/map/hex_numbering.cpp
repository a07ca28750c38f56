/*
 * Turns a numbering format such as "%c%r" into the text drawn in each hexagon. The format is split
 * once into literal and number parts; a check reports the first problem as text, and a builder
 * fixes the digit widths from the map's size. The resulting HexNumbering then yields the text of a
 * cell without parsing again. Run the check before the builder, which drops any parse problem and
 * keeps just the parts read before it.
 */
#include "map/hex_numbering.h"

#include <algorithm>

namespace {

constexpr int kLeastDigits = 2;  // CCRR: the boards' numbers have two digits at least

struct Parsed {
  std::vector<HexNumbering::Part> parts;
  std::string problem;
};

// The format as its parts; Digits is 0 where the map's size decides it.
Parsed ParseFormat(std::string_view format) {
  Parsed parsed;
  bool anyNumber = false;
  std::string literal;
  // Literal text gathers in one string and becomes a part of kind 0 when a number or the end
  // follows. Empty text adds no part.
  const auto endLiteral = [&] {
    if (literal.empty()) return;
    parsed.parts.push_back({0, 0, literal});
    literal.clear();
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // Bytes above 127 are refused whether char is signed or not: they compare below the space or
    // above the tilde.
    if (c < ' ' || c > '~') {
      parsed.problem = "a character that cannot be drawn in \"" + std::string(format) + "\"";
      return parsed;
    }
    if (c != '%') {
      literal += c;
      continue;
    }
    std::size_t at = i + 1;
    int digits = 0;
    // One digit from 1 to 9 is taken as the width, so "%12c" fails at the 2 and "%0c" at the 0.
    if (at < format.size() && format[at] >= '1' && format[at] <= '9') digits = format[at++] - '0';
    const char kind = at < format.size() ? format[at] : '\0';
    const std::string conversion(format.substr(i, at + 1 - i));
    // A width is accepted before c and r alone; "%3%" and "%3C" are reported as unknown.
    if (kind == '%' && digits == 0) {
      literal += '%';
    } else if (kind == 'c' || kind == 'r' || ((kind == 'C' || kind == 'R') && digits == 0)) {
      // The text before the number must be stored first, or the parts would be out of order.
      endLiteral();
      parsed.parts.push_back({kind, digits, {}});
      anyNumber = true;
    } else {
      parsed.problem = (kind == '\0' ? "a lone %" : "unknown " + conversion) + " in \"" +
                       std::string(format) + "\"";
      return parsed;
    }
    // Leaves i on the conversion's last character; the loop's increment steps past it.
    i = at;
  }
  endLiteral();
  if (!anyNumber)
    parsed.problem = "no number (%c, %r, %C or %R) in \"" + std::string(format) + "\"";
  return parsed;
}

int DigitsOf(int number) {
  int digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

bool UsesLetters(const std::vector<HexNumbering::Part>& parts, char kind) {
  return std::any_of(parts.begin(), parts.end(),
                     [kind](const HexNumbering::Part& part) { return part.kind == kind; });
}

// Pads but never cuts: with 2 digits, 7 gives "07" and 123 stays "123".
std::string Padded(int number, int digits) {
  std::string text = std::to_string(number);
  if (static_cast<int>(text.size()) < digits)
    text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return text;
}

}  // namespace

std::string NumberingProblem(const NumberingScheme& scheme) {
  if (scheme.format.size() > kMostFormatLength)
    return "\"" + scheme.format + "\" is too long to draw in a hexagon (at most " +
           std::to_string(kMostFormatLength) + " characters)";
  const Parsed parsed = ParseFormat(scheme.format);
  if (!parsed.problem.empty()) return parsed.problem;
  const auto range = [](const char* what, int value) {
    return std::string("the first ") + what + " " + std::to_string(value) +
           " is out of range (0 to " + std::to_string(kMostFirstNumber) + ")";
  };
  if (scheme.firstColumn < 0 || scheme.firstColumn > kMostFirstNumber)
    return range("column", scheme.firstColumn);
  if (scheme.firstRow < 0 || scheme.firstRow > kMostFirstNumber)
    return range("row", scheme.firstRow);
  // Letters have no zero: A is 1.
  if (scheme.firstColumn == 0 && UsesLetters(parsed.parts, 'C'))
    return "%C counts from A, which is column 1, not 0";
  if (scheme.firstRow == 0 && UsesLetters(parsed.parts, 'R'))
    return "%R counts from A, which is row 1, not 0";
  return {};
}

// Automatic widths come from the highest number on the map, so all cells get equally long numbers.
// With width 50 and first column 1 the last column is 1 + 100 - 1 = 100, hence three digits;
// starting from 0 it is 99, hence two.
HexNumbering MakeHexNumbering(const NumberingScheme& scheme, int width, int length) {
  HexNumbering numbering;
  numbering.parts = ParseFormat(scheme.format).parts;
  numbering.firstColumn = scheme.firstColumn;
  numbering.firstRow = scheme.firstRow;
  numbering.length = length;
  numbering.rowsFromTop = scheme.rowsFromTop;
  numbering.position = scheme.position;
  const int columnDigits =
      std::max(kLeastDigits, DigitsOf(scheme.firstColumn + std::max(2 * width, 1) - 1));
  const int rowDigits = std::max(kLeastDigits, DigitsOf(scheme.firstRow + std::max(length, 1) - 1));
  // A width written in the format stays, so "%1r" gives unpadded rows.
  for (HexNumbering::Part& part : numbering.parts)
    if (part.digits == 0 && (part.kind == 'c' || part.kind == 'r'))
      part.digits = part.kind == 'c' ? columnDigits : rowDigits;
  return numbering;
}

std::string HexNumberText(const HexNumbering& numbering, int column, int row) {
  const int columnNumber = numbering.firstColumn + column - 1;
  // Row 1 is the bottom row. Counted from the top with length 20 and first row 1, row 20 gets 1
  // and row 1 gets 20.
  const int rowNumber =
      numbering.firstRow + (numbering.rowsFromTop ? numbering.length - row : row - 1);
  std::string text;
  for (const HexNumbering::Part& part : numbering.parts) switch (part.kind) {
      case 'c':
        text += Padded(columnNumber, part.digits);
        break;
      case 'r':
        text += Padded(rowNumber, part.digits);
        break;
      case 'C':
        text += NumberAsLetters(columnNumber);
        break;
      case 'R':
        text += NumberAsLetters(rowNumber);
        break;
      default:
        text += part.text;
    }
  return text;
}

// Letters run A to Z, then AA, with no zero digit, hence the number - 1 at each step: 28 gives B,
// leaves 27 / 26 = 1, which gives A, so "AB". Zero or less gives empty text.
std::string NumberAsLetters(int number) {
  std::string letters;
  for (; number > 0; number = (number - 1) / 26)
    letters.insert(letters.begin(), static_cast<char>('A' + (number - 1) % 26));
  return letters;
}

// clang-format off
namespace {
struct PositionName { NumberPosition position; const char* name; };
constexpr PositionName kPositionNames[] = {
  {NumberPosition::Top, "top"}, {NumberPosition::Centre, "centre"},
  {NumberPosition::Bottom, "bottom"},
};
}  // namespace
// clang-format on

const char* NumberPositionName(NumberPosition position) {
  for (const PositionName& entry : kPositionNames)
    if (entry.position == position) return entry.name;
  return "top";
}

// Matching is case-sensitive; on an unknown name position keeps its old value.
bool FindNumberPosition(std::string_view name, NumberPosition& position) {
  for (const PositionName& entry : kPositionNames)
    if (name == entry.name) {
      position = entry.position;
      return true;
    }
  // The spelling of the other side of the ocean names the same place.
  if (name == "center") {
    position = NumberPosition::Centre;
    return true;
  }
  return false;
}
