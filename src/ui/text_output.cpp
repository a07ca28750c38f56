/*
 * Draws text one character per call, so the 8-pixel pitch holds whatever the font's own advance.
 */
#include "ui/text_output.h"

#include "base/numbers.h"
#include "platform/graphics.h"
#include "ui/screen_globals.h"

void OutTextFixed(int x, int y, std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i)
    OutTextXY(x + 8 * static_cast<int>(i), y, s.substr(i, 1));
}

void OutNumberFixed(int x, int y, double value, int width, int decimals) {
  const std::string text = FormatReal(value, width, decimals);
  // Put back at the end; the fill style stays changed.
  const int oldColour = GetColor();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cellX = x + 8 * static_cast<int>(i);
    SetFillStyle(EmptyFill, DrawColor);
    // The right edge is the next cell's x, so cells must go left to right.
    Bar(cellX, y, cellX + 8, y + 11);
    SetColor(DrawColor);
    OutTextXY(cellX, y, text.substr(i, 1));
  }
  SetColor(oldColour);
}
