#include "platform/text_screen.h"

#include <algorithm>
#include <array>

#include "platform/sound.h"

namespace {

// The bell is a short tone of our choosing: 800 Hz for a quarter of a second.
constexpr int kBellHertz = 800;
constexpr int kBellMilliseconds = 250;

std::array<TextCell, kTextColumns * kTextRows> cells{};
int cursorColumn = 1;
int cursorRow = 1;
std::uint8_t attribute = 0x07;
std::uint64_t generation = 1;

TextCell& Cell(int column, int row) { return cells[(row - 1) * kTextColumns + (column - 1)]; }

void ScrollUp() {
  std::copy(cells.begin() + kTextColumns, cells.end(), cells.begin());
  std::fill(cells.end() - kTextColumns, cells.end(), TextCell{' ', attribute});
}

void LineFeed() {
  if (cursorRow < kTextRows)
    ++cursorRow;
  else
    ScrollUp();
}

void Bell() {
  Sound(kBellHertz);
  Delay(kBellMilliseconds);
  NoSound();
}

void Put(std::uint8_t character) {
  Cell(cursorColumn, cursorRow) = TextCell{character, attribute};
  if (++cursorColumn > kTextColumns) {
    cursorColumn = 1;
    LineFeed();
  }
}

}  // namespace

void ClrScr() {
  cells.fill(TextCell{' ', attribute});
  cursorColumn = cursorRow = 1;
  ++generation;
}

// A position off the screen is ignored, as the console does.
void GotoXY(int column, int row) {
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return;
  cursorColumn = column;
  cursorRow = row;
  ++generation;
}

void TextColor(int colour) {
  attribute = static_cast<std::uint8_t>((attribute & 0xF0) | (colour & 0x0F));
}

// Our screen does not blink, so the attribute's top bit gives a bright background.
void TextBackground(int colour) {
  attribute = static_cast<std::uint8_t>((attribute & 0x0F) | ((colour & 0x0F) << 4));
}

void TextWrite(std::string_view text) {
  for (char c : text) {
    ++generation;  // before a bell too, so that what came before it is on show
    switch (c) {
      case '\a':
        Bell();
        break;
      case '\r':
        cursorColumn = 1;
        break;
      case '\n':
        LineFeed();
        break;
      default:
        Put(static_cast<std::uint8_t>(c));
    }
  }
}

int WhereX() { return cursorColumn; }
int WhereY() { return cursorRow; }

const TextCell& TextCellAt(int column, int row) {
  static const TextCell offScreen{};
  if (column < 1 || column > kTextColumns || row < 1 || row > kTextRows) return offScreen;
  return Cell(column, row);
}

std::uint64_t TextGeneration() { return generation; }
