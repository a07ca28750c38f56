/*
 * Turns a written pen command into its 16-bit word and back. ParseCommand checks the letter, finds
 * the comma, reads both numbers and only then tests their ranges; the code is written last, so a
 * refused command leaves it alone. DecodeCommand takes any word and reports one with both kind
 * bits set as Invalid.
 */
#include "icons/icon_command.h"

#include <cstdlib>

namespace {

// Optional blanks, an optional sign, one or more decimal digits and nothing after them.
// At most 6 digits can reach here (a command is judged on 8 characters), so Int holds them.
bool ReadInteger(std::string_view text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Stops blanks alone, a lone sign and an empty part, as before the comma in D,5, which would
  // otherwise read as 0.
  if (i == text.size()) return false;
  int magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    magnitude = magnitude * 10 + (text[i] - '0');
  }
  value = negative ? -magnitude : magnitude;
  return true;
}

std::uint16_t KindBits(char letter) {
  switch (letter) {
    case 'M':
      return kMoveBit;
    case 'L':
      return kLineBit;
    default:
      return 0;
  }
}

// Sign bit plus magnitude of one displacement, placed at Shift.
std::uint16_t DisplacementBits(int value, std::uint16_t negativeBit, int shift) {
  const std::uint16_t sign = value < 0 ? negativeBit : 0;
  // A magnitude of at most 20 fits in six bits, so it cannot spill into the sign bit just above
  // it.
  return static_cast<std::uint16_t>(sign | (std::abs(value) << shift));
}

}  // namespace

bool ParseCommand(std::string_view text, std::uint16_t& code, std::string& message) {
  // The cut comes before every check: D-10,-205 is judged as D-10,-20 and passes.
  text = text.substr(0, ShortString::kCapacity);
  if (text.empty() || (text[0] != 'D' && text[0] != 'M' && text[0] != 'L')) {
    message = "Bad command";
    return false;
  }
  const std::string_view rest = text.substr(1);
  const std::size_t comma = rest.find(',');
  if (comma == std::string_view::npos) {
    message = "No comma found";
    return false;
  }
  int x = 0, y = 0;
  if (!ReadInteger(rest.substr(0, comma), x)) {
    message = "Not a valid X integer";
    return false;
  }
  if (!ReadInteger(rest.substr(comma + 1), y)) {
    message = "Not a valid Y integer";
    return false;
  }
  if (y < -kMaxDisplacement || y > kMaxDisplacement) {
    message = "Y displacement out of range";
    return false;
  }
  if (x < -kMaxDisplacement || x > kMaxDisplacement) {
    message = "X displacement out of range";
    return false;
  }
  // D3,-2 gives 0x0342: 3 in the high byte, 0x40 for the negative Y, and 2. M3,-2 adds 0x80 and
  // gives 0x03C2.
  code = static_cast<std::uint16_t>(KindBits(text[0]) | DisplacementBits(y, kYNegativeBit, 0) |
                                    DisplacementBits(x, kXNegativeBit, 8));
  return true;
}

DecodedCommand DecodeCommand(std::uint16_t code) {
  DecodedCommand decoded;
  const bool move = (code & kMoveBit) != 0;
  const bool line = (code & kLineBit) != 0;
  decoded.kind = move && line ? CommandKind::Invalid
                 : move       ? CommandKind::Move
                 : line       ? CommandKind::Line
                              : CommandKind::Draw;
  // Six bits hold up to 63, so a word that ParseCommand did not make can decode to more than 20.
  const int x = (code >> 8) & 0x3F;
  const int y = code & 0x3F;
  decoded.X = static_cast<std::int16_t>((code & kXNegativeBit) != 0 ? -x : x);
  decoded.Y = static_cast<std::int16_t>((code & kYNegativeBit) != 0 ? -y : y);
  return decoded;
}
