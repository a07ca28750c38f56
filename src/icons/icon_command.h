#pragma once
// The pen-command language of icons: checking and encoding a written command, decoding a
// command word, and the one walk of a command list that every icon drawing uses (the map
// screen, the output band and the editing grid), each with its own mapping to pixels.
//
// A command is a letter and two signed displacements, D3,-2: D draws a line and moves the pen,
// M moves the pen, L draws a line and leaves the pen where it was. Layout of the word:
//   bits 0-5 |Y|, bit 6 Y negative, bit 7 Move, bits 8-13 |X|, bit 14 X negative, bit 15 Line.
// Bits 15 and 7 both set is no command; ParseCommand never makes it.

#include <cstdint>
#include <string>
#include <string_view>

#include "icons/icon_library.h"

enum class CommandKind : std::uint8_t { Draw, Move, Line, Invalid };

inline constexpr std::uint16_t kMoveBit = 0x0080;
inline constexpr std::uint16_t kLineBit = 0x8000;
inline constexpr std::uint16_t kYNegativeBit = 0x0040;
inline constexpr std::uint16_t kXNegativeBit = 0x4000;
inline constexpr int kMaxDisplacement = 20;

// Judges the first 8 characters of Text. On success sets Code and returns true; otherwise
// sets Message to the first failing check's message ("Bad command", "No comma found",
// "Not a valid X integer", "Not a valid Y integer", "Y displacement out of range",
// "X displacement out of range") and leaves Code alone. Shows nothing.
bool ParseCommand(std::string_view text, std::uint16_t& code, std::string& message);

struct DecodedCommand {
  CommandKind kind = CommandKind::Draw;
  std::int16_t X = 0;
  std::int16_t Y = 0;
};

DecodedCommand DecodeCommand(std::uint16_t code);

// A pen position in the caller's units (map units or editing-grid points). Pen arithmetic
// is 16-bit, as the pen fields of a command are.
struct PenPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
};

// What one command does to the pen.
struct PenStep {
  CommandKind kind = CommandKind::Draw;
  PenPoint from;  // the pen before the command
  PenPoint to;    // the pen plus the displacement: the far end of a stroke
  PenPoint pen;   // the pen after the command: To, except for Line, which stays at From
  bool strokes() const { return kind == CommandKind::Draw || kind == CommandKind::Line; }
};

// Walks List in order with the pen starting at Start. A command's displacement (X, Y) moves
// the pen by (X, YDirection * Y): YDirection is +1 where y grows upwards (the map) and -1
// where it grows downwards (the editing grid). Visit(command, step) is called for each
// command; Command is IconCommand or const IconCommand, so a caller may store the pen into
// the command. Returns false, at the first command whose kind is invalid and before visiting
// it, so that the caller can report the corrupt word; true when the whole list was walked.
template <typename Command, typename Visit>
bool WalkPen(Command* list, PenPoint start, int yDirection, Visit&& visit) {
  PenPoint pen = start;
  for (Command* command = list; command != nullptr; command = command->Next) {
    const DecodedCommand decoded = DecodeCommand(command->Code);
    if (decoded.kind == CommandKind::Invalid) return false;
    PenStep step;
    step.kind = decoded.kind;
    step.from = pen;
    step.to.x = static_cast<std::int16_t>(pen.x + decoded.X);
    step.to.y = static_cast<std::int16_t>(pen.y + yDirection * decoded.Y);
    step.pen = decoded.kind == CommandKind::Line ? step.from : step.to;
    visit(*command, static_cast<const PenStep&>(step));
    pen = step.pen;
  }
  return true;
}

// The drawing of a command list: each stroke's two pen positions are mapped with
// ToPixel(PenPoint) -> any point type, and the pair is drawn with DrawLine(from, to).
// The result is that of WalkPen.
template <typename ToPixel, typename DrawLine>
bool DrawCommandList(const IconCommand* list, PenPoint start, int yDirection, ToPixel&& toPixel,
                     DrawLine&& drawLine) {
  return WalkPen(list, start, yDirection, [&](const IconCommand&, const PenStep& step) {
    if (step.strokes()) drawLine(toPixel(step.from), toPixel(step.to));
  });
}
