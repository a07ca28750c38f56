#include "ui/line_input.h"

#include <algorithm>
#include <cstdint>

#include "ui/feedback.h"
#include "ui/key_names.h"
#include "ui/platform/graphics.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/memory.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

namespace {

// clang-format off
enum : std::uint8_t {
  kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27, kCtrlBackspace = 127,
  kHome = 71, kLeft = 75, kRight = 77, kEnd = 79, kDel = 83,
};
// clang-format on

// Polls without a key before the cursor cell is redrawn: the blink rate follows the
// speed of polling, as it always has.
constexpr int kBlinkPolls = 1500;
constexpr int kMaxWidth = 79;  // no caller uses more than 50

// The field on screen: cell p (1..Width) spans 7 x 10 pixels inside an 8 x 12 pitch.
struct Field {
  int x, y, width;
  void* fieldImage;
  void* cellImage;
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

// Cells from..Width move one cell left; the last cell becomes empty.
void ShiftCellsLeft(const Field& f, int from) {
  for (int p = from; p <= f.width; ++p) {
    GetCell(f, p);
    PutCell(f, p - 1, CopyPut);
  }
  EmptyCell(f, f.width);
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

void FitToWidth(std::string& text, int width) { text.resize(static_cast<std::size_t>(width), ' '); }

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
  FitToWidth(text, f.width);
  if (p < f.width) ShiftCellsRight(f, p);
  EmptyCell(f, p);
  SetColor(BackColor);
  const char s[2] = {c, '\0'};
  OutTextXY(f.x + 8 * (p - 1) + 2, f.y - 1, s);
  p = std::min(p + 1, f.width);
}

// Handles a special key; true when it is an exit key, with Result set.
bool SpecialKey(const Field& f, std::string& text, int& p, KeyCode code, ExitKeyList exitKeys,
                int& result) {
  switch (code) {
    case kLeft:
      p = std::max(p - 1, 1);
      return false;
    case kRight:
      p = std::min(p + 1, f.width);
      return false;
    case kHome:
      p = 1;
      return false;
    case kEnd:
      p = f.width;
      while (p > 1 && text[static_cast<std::size_t>(p - 2)] == ' ') --p;
      return false;
    case kDel:
      text.erase(static_cast<std::size_t>(p - 1), 1);
      ShiftCellsLeft(f, p + 1);
      return false;
    default:
      result = ExitKeyIndex(KeyName(code), exitKeys);
      return result > 0;
  }
}

// Handles an ordinary key; true when it ends the input, with Result set.
bool OrdinaryKey(const Field& f, std::string& text, int& p, KeyCode key, bool firstKey,
                 ExitKeyList exitKeys, int& result) {
  if (key >= 32 && key <= 125) {
    if (firstKey) {  // typing first replaces the offered text
      text.assign(static_cast<std::size_t>(f.width), ' ');
      p = 1;
      EmptyAllCells(f);
    }
    InsertCharacter(f, text, p, static_cast<char>(key));
    return false;
  }
  switch (key) {
    case kBackspace:
      if (p > 1) {
        text.erase(static_cast<std::size_t>(p - 2), 1);
        --p;
        ShiftCellsLeft(f, p + 1);
      }
      return false;
    case kCtrlBackspace:
      text.assign(static_cast<std::size_t>(f.width), ' ');
      p = 1;
      EmptyAllCells(f);
      return false;
    case kEnter:
      result = 0;
      return true;
    case kTab:
      result = ExitKeyIndex("TAB", exitKeys);
      return result > 0;
    case kEsc:
      result = ExitKeyIndex("ESC", exitKeys);
      return result > 0;
    default:
      return false;
  }
}

}  // namespace

int ExitKeyIndex(std::string_view name, std::string_view list) {
  // An empty name is never found, so keys without a name never end an input.
  if (name.empty()) return 0;
  const std::size_t position = list.find(name);
  if (position == std::string_view::npos) return 0;
  return 1 + static_cast<int>(std::count(list.begin(), list.begin() + position, ','));
}

int LineInput(int x, int y, int width, std::string& text, ExitKeyList exitKeys) {
  // Widths outside 1..79 are clamped: no caller passes them, and a field must have a cell.
  width = std::clamp(width, 1, kMaxWidth);
  Field f{x, y, width, HeapAlloc(ImageSize(x, y, x + 8 * width, y + 11)), nullptr};
  // The cell's image is not asked for once the field's has failed: that would only put up
  // the hook's memory message a second time.
  if (f.fieldImage != nullptr) f.cellImage = HeapAlloc(ImageSize(0, 0, 6, 9));
  if (f.fieldImage == nullptr || f.cellImage == nullptr) {
    HeapFree(f.fieldImage);
    HeapFree(f.cellImage);
    ShowNotEnoughMemory();
    return 1;  // read as Esc by every caller; Text is left as it was
  }

  FitToWidth(text, width);
  SetFillStyle(EmptyFill, DrawColor);
  Bar(x, y, x + 8 * width, y + 11);
  SetColor(DrawColor);
  OutTextFixed(x + 2, y - 1, text);
  InvertField(f);
  SetFillStyle(SolidFill, DrawColor);

  if (exitKeys.empty()) exitKeys = "F7";
  int p = 1;
  int result = 0;
  bool firstKey = true;
  for (bool done = false; !done; firstKey = false) {
    FitToWidth(text, width);
    BlinkUntilKey(f, p);
    const KeyCode key = ReadKey();
    if (key == 0)
      done = SpecialKey(f, text, p, ReadKey(), exitKeys, result);
    else
      done = OrdinaryKey(f, text, p, key, firstKey, exitKeys, result);
  }

  text.erase(text.find_last_not_of(' ') + 1);
  InvertField(f);
  HeapFree(f.fieldImage);
  HeapFree(f.cellImage);
  return result;
}
