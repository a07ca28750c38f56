#include "ui/line_input.h"

#include <algorithm>
#include <cstdint>

#include "base/memory.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "ui/feedback.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

namespace {

// Polls without a key before the cursor cell is redrawn: the blink rate follows the
// speed of polling, as it always has.
constexpr int kBlinkPolls = 1500;
constexpr int kMaxWidth = 79;  // no caller uses more than 50
constexpr int kMaxLength = 255;

const ExitKeys kDefaultExitKeys = {kF7};

// The field on screen: cell p (1..Width) spans 7 x 10 pixels inside an 8 x 12 pitch. The
// text holds Length characters; cell p shows character First + p, so a text longer than
// the field scrolls within it (First is 0 whenever Length is Width).
struct Field {
  int x, y, width;
  void* fieldImage;
  void* cellImage;
  int length;
  int first = 0;
};

int CellLeft(const Field& f, int p) { return f.x + 8 * (p - 1) + 1; }

void GetCell(const Field& f, int p) {
  GetImage(CellLeft(f, p), f.y + 1, CellLeft(f, p) + 6, f.y + 10, f.cellImage);
}

void PutCell(const Field& f, int p, int op) { PutImage(CellLeft(f, p), f.y + 1, f.cellImage, op); }

// An empty cell is a solid block in DrawColor (the fill is set once for the whole input).
void EmptyCell(const Field& f, int p) {
  Bar(CellLeft(f, p), f.y + 1, CellLeft(f, p) + 6, f.y + 10);
}

void EmptyAllCells(const Field& f) { Bar(f.x + 1, f.y + 1, f.x + 8 * f.width - 1, f.y + 10); }

// Cell p as an empty block with C written into it in BackColor.
void WriteCell(const Field& f, int p, char c) {
  EmptyCell(f, p);
  SetColor(BackColor);
  const char s[2] = {c, '\0'};
  OutTextXY(f.x + 8 * (p - 1) + 2, f.y - 1, s);
}

// Cell p showing Text's character for it; a blank is an empty block.
void DrawCell(const Field& f, const std::string& text, int p) {
  const char c = text[static_cast<std::size_t>(f.first + p - 1)];
  if (c == ' ')
    EmptyCell(f, p);
  else
    WriteCell(f, p, c);
}

void DrawAllCells(const Field& f, const std::string& text) {
  for (int p = 1; p <= f.width; ++p) DrawCell(f, text, p);
}

// Cells from..Width move one cell left; the last cell shows the character that comes into
// view (a blank, an empty block, unless the text is longer than the field).
void ShiftCellsLeft(const Field& f, const std::string& text, int from) {
  for (int p = from; p <= f.width; ++p) {
    GetCell(f, p);
    PutCell(f, p - 1, CopyPut);
  }
  DrawCell(f, text, f.width);
}

// Cells from..Width-1 move one cell right; what was in the last cell is lost.
void ShiftCellsRight(const Field& f, int from) {
  for (int p = f.width - 1; p >= from; --p) {
    GetCell(f, p);
    PutCell(f, p + 1, CopyPut);
  }
}

void InvertField(const Field& f) {
  GetImage(f.x, f.y, f.x + 8 * f.width, f.y + 11, f.fieldImage);
  PutImage(f.x, f.y, f.fieldImage, NotPut);
}

void FitToLength(std::string& text, int length) {
  text.resize(static_cast<std::size_t>(length), ' ');
}

// The cursor's cell for text position P.
int CellOf(const Field& f, int p) { return p - f.first; }

// Scrolls so that text position P is in view; true when the field moved.
bool ScrollTo(Field& f, int p) {
  const int first = std::clamp(f.first, p - f.width, p - 1);
  if (first == f.first) return false;
  f.first = first;
  return true;
}

// Where End puts the cursor: after the last non-blank character, or on the last position.
int EndPosition(const std::string& text, int length) {
  int p = length;
  while (p > 1 && text[static_cast<std::size_t>(p - 2)] == ' ') --p;
  return p;
}

// Shows the cursor on cell p and blinks it until a key is waiting; the cell is left plain.
void BlinkUntilKey(const Field& f, int p) {
  GetCell(f, p);
  PutCell(f, p, NotPut);
  int polls = 0;
  bool toggle = true;
  while (!KeyPressed()) {
    if (++polls > kBlinkPolls) {
      PutCell(f, p, toggle ? NotPut : CopyPut);
      toggle = !toggle;
      polls = 0;
    }
  }
  PutCell(f, p, CopyPut);
}

void InsertCharacter(const Field& f, std::string& text, int& p, char c) {
  text.insert(static_cast<std::size_t>(p - 1), 1, c);
  FitToLength(text, f.length);
  const int cell = CellOf(f, p);
  if (cell < f.width) ShiftCellsRight(f, cell);
  WriteCell(f, cell, c);
  p = std::min(p + 1, f.length);
}

// Removes the character at text position Q and closes the gap on screen. A character left
// of the field has no cell: the field is drawn anew once it has scrolled back to it.
void RemoveCharacter(const Field& f, std::string& text, int q) {
  text.erase(static_cast<std::size_t>(q - 1), 1);
  FitToLength(text, f.length);
  if (CellOf(f, q) >= 1) ShiftCellsLeft(f, text, CellOf(f, q) + 1);
}

void ClearAll(Field& f, std::string& text, int& p) {
  text.assign(static_cast<std::size_t>(f.length), ' ');
  p = 1;
  f.first = 0;
  EmptyAllCells(f);
}

bool IsExitKey(Key key, const ExitKeys& exitKeys) {
  return std::find(exitKeys.begin(), exitKeys.end(), key) != exitKeys.end();
}

// Handles a special key; true when it is an exit key.
bool SpecialKey(const Field& f, std::string& text, int& p, Key key, const ExitKeys& exitKeys) {
  switch (key) {
    case kLeft:
      p = std::max(p - 1, 1);
      return false;
    case kRight:
      p = std::min(p + 1, f.length);
      return false;
    case kHome:
      p = 1;
      return false;
    case kEnd:
      p = EndPosition(text, f.length);
      return false;
    case kDel:
      RemoveCharacter(f, text, p);
      return false;
    default:
      return IsExitKey(key, exitKeys);
  }
}

// Handles an ordinary key; true when it ends the input.
bool OrdinaryKey(Field& f, std::string& text, int& p, Key key, bool firstKey,
                 const ExitKeys& exitKeys) {
  if (key >= 32 && key <= 125) {
    if (firstKey) ClearAll(f, text, p);  // typing first replaces the offered text
    InsertCharacter(f, text, p, static_cast<char>(key));
    return false;
  }
  switch (key) {
    case kBackspace:
      if (p > 1) {
        RemoveCharacter(f, text, p - 1);
        --p;
      }
      return false;
    case kCtrlBackspace:
      ClearAll(f, text, p);
      return false;
    case kEnter:
      return true;
    default:  // Esc, Tab, and the control keys a caller lists (undo and redo)
      return IsExitKey(key, exitKeys);
  }
}

}  // namespace

Key LineInput(int x, int y, int width, std::string& text, const ExitKeys& exitKeys) {
  // Widths outside 1..79 are clamped: no caller passes them, and a field must have a cell.
  width = std::clamp(width, 1, kMaxWidth);
  return LineInput(x, y, width, width, text, exitKeys);
}

Key LineInput(int x, int y, int width, int length, std::string& text,
              const ExitKeys& listedExitKeys) {
  const ExitKeys& exitKeys = listedExitKeys.empty() ? kDefaultExitKeys : listedExitKeys;
  width = std::clamp(width, 1, kMaxWidth);
  length = std::clamp(length, width, kMaxLength);
  Field f{x, y, width, HeapAlloc(ImageSize(x, y, x + 8 * width, y + 11)), nullptr, length};
  // The cell's image is not asked for once the field's has failed: that would only put up
  // the hook's memory message a second time.
  if (f.fieldImage != nullptr) f.cellImage = HeapAlloc(ImageSize(0, 0, 6, 9));
  if (f.fieldImage == nullptr || f.cellImage == nullptr) {
    HeapFree(f.fieldImage);
    HeapFree(f.cellImage);
    ShowNotEnoughMemory();
    return exitKeys.front();  // Text is left as it was
  }

  FitToLength(text, length);
  // An offered text longer than the field opens with the cursor after it, its end (the
  // file's own name in a path) in view; one that fits opens with the cursor on cell 1.
  int p = 1;
  if (EndPosition(text, length) > width) {
    p = EndPosition(text, length);
    ScrollTo(f, p);
  }
  SetFillStyle(EmptyFill, DrawColor);
  Bar(x, y, x + 8 * width, y + 11);
  SetColor(DrawColor);
  OutTextFixed(x + 2, y - 1,
               text.substr(static_cast<std::size_t>(f.first), static_cast<std::size_t>(width)));
  InvertField(f);
  SetFillStyle(SolidFill, DrawColor);

  Key key = 0;
  bool firstKey = true;
  for (bool done = false; !done; firstKey = false) {
    FitToLength(text, length);
    BlinkUntilKey(f, CellOf(f, p));
    key = ReadWholeKey();
    if (IsExtended(key))
      done = SpecialKey(f, text, p, key, exitKeys);
    else
      done = OrdinaryKey(f, text, p, key, firstKey, exitKeys);
    if (ScrollTo(f, p)) DrawAllCells(f, text);
  }

  text.erase(text.find_last_not_of(' ') + 1);
  InvertField(f);
  HeapFree(f.fieldImage);
  HeapFree(f.cellImage);
  return key;
}
