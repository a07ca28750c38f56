#pragma once
// The 80 x 25 text screen shown before graphics start and after they end. Columns and rows
// are 1-based; characters are code page 437 bytes; colours are the PC text palette 0..15.

#include <cstdint>
#include <string_view>

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;

struct TextCell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;  // background in the high nibble, foreground in the low
};

void ClrScr();  // fills the screen with blanks in the current attribute, cursor to (1, 1)
void GotoXY(int column, int row);
void TextColor(int colour);
void TextBackground(int colour);
// Writes at the cursor with the current attribute and moves it on, wrapping and scrolling.
// A bell (7) sounds instead of being shown; CR and LF move the cursor.
void TextWrite(std::string_view text);
int WhereX();
int WhereY();

const TextCell& TextCellAt(int column, int row);
std::uint64_t TextGeneration();  // bumped on every change, for the backends
