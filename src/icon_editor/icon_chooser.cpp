#include "icon_editor/icon_chooser.h"

#include <cstdint>

#include "base/ascii.h"
#include "base/memory.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "ui/feedback.h"
#include "ui/message_lines.h"
#include "ui/popup_window.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

namespace {

constexpr int kPageRows = 11;
constexpr int kLastRow = kPageRows - 1;

struct ChooserState {
  IconLibrary library;
  IconDef* cursor;
  int row;  // the highlighted row of the page, 0 to 10
};

int RowTop(int row) { return 12 * row + 3; }

// The cursor's icon on row 0, the icons after it below; rows without an icon stay empty.
void ShowPage(const IconDef* first) {
  const IconDef* icon = first;
  for (int row = 0; row < kPageRows; ++row) {
    SetFillStyle(SolidFill, BackColor);
    Bar(5, RowTop(row), 69, RowTop(row) + 12);
    if (icon != nullptr) {
      OutTextFixed(7, RowTop(row), icon->Name.view());
      icon = icon->Next;
    }
  }
}

// Each move returns true when the page has to be shown again from the cursor.
bool MoveUp(ChooserState& s) {
  if (s.cursor->Prev == nullptr) return false;
  s.cursor = s.cursor->Prev;
  if (--s.row >= 0) return false;
  s.row = 0;
  return true;
}

bool MoveDown(ChooserState& s) {
  if (s.cursor->Next == nullptr) return false;
  s.cursor = s.cursor->Next;
  if (++s.row <= kLastRow) return false;
  s.row = 0;
  return true;
}

bool PageUp(ChooserState& s) {
  for (int i = 0; i < kPageRows && s.cursor->Prev != nullptr; ++i) s.cursor = s.cursor->Prev;
  s.row = 0;
  return true;
}

bool PageDown(ChooserState& s) {
  for (int i = 0; i < kPageRows && s.cursor->Next != nullptr; ++i) s.cursor = s.cursor->Next;
  s.row = 0;
  return true;
}

bool First(ChooserState& s) {
  s.cursor = s.library;
  s.row = 0;
  return true;
}

bool Last(ChooserState& s) {
  s.cursor = LastIcon(s.library);
  s.row = 0;
  return true;
}

struct ChooserKey {
  Key key;
  bool (*move)(ChooserState&);
};

// clang-format off
constexpr ChooserKey kChooserKeys[] = {
  {kUp,   MoveUp},
  {kDown, MoveDown},
  {kPgUp, PageUp},
  {kPgDn, PageDown},
  {kHome, First},
  {kEnd,  Last},
};
// clang-format on

// A letter or digit: the highlight goes to the next icon whose name starts with it (either
// case), round to the first icon after the last. It stays on the page when the icon is
// further down the page; otherwise the page is shown from it.
void JumpToLetter(ChooserState& s, char letter) {
  const IconDef* start = s.cursor;
  IconDef* found = nullptr;
  int steps = 0;
  for (IconDef* icon = start->Next != nullptr ? start->Next : s.library; icon != start;
       icon = icon->Next != nullptr ? icon->Next : s.library) {
    ++steps;
    if (!icon->Name.empty() && AsciiUpper(icon->Name.view()[0]) == AsciiUpper(letter)) {
      found = icon;
      break;
    }
    if (icon->Next == nullptr) steps = -kPageRows;  // wrapped: not further down this page
  }
  if (found == nullptr) return;
  s.cursor = found;
  if (steps > 0 && s.row + steps <= kLastRow) {
    s.row += steps;
    return;
  }
  s.row = 0;
  ShowPage(s.cursor);
}

bool IsLetterOrDigit(Key key) {
  return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9');
}

void ApplyMoveKey(ChooserState& s, Key pressed) {
  for (const ChooserKey& key : kChooserKeys) {
    if (key.key != pressed) continue;
    if (key.move(s)) ShowPage(s.cursor);
    return;
  }
}

// Shows the highlight on the current row until a key or the mouse is waiting, then takes it
// off again. InputWaiting is the wait: the window backend sleeps inside it.
void HighlightUntilInput(int row, void* saved) {
  GetImage(3, RowTop(row), 70, RowTop(row) + 12, saved);
  PutImage(3, RowTop(row), saved, NotPut);
  while (!InputWaiting()) {
  }
  PutImage(3, RowTop(row), saved, CopyPut);
}

// The mouse: a left click on a row with an icon takes that icon (the cursor moves there,
// true); the wheel moves the highlight as Up and Down do. The window's interior is the
// current viewport.
bool ApplyMouse(ChooserState& s, const MouseEvent& m) {
  if (m.action == MouseAction::WheelUp || m.action == MouseAction::WheelDown) {
    ApplyMoveKey(s, m.action == MouseAction::WheelUp ? kUp : kDown);
    return false;
  }
  if (m.action != MouseAction::Press || m.button != MouseButton::Left) return false;
  ViewPortType view;
  GetViewSettings(view);
  const int x = m.x - view.x1, y = m.y - view.y1;
  if (x < 3 || x > 70 || y < RowTop(0) || y >= RowTop(kPageRows)) return false;
  const int row = (y - RowTop(0)) / 12;
  IconDef* icon = s.cursor;
  for (int r = s.row; r > row && icon != nullptr; --r) icon = icon->Prev;
  for (int r = s.row; r < row && icon != nullptr; ++r) icon = icon->Next;
  if (icon == nullptr) return false;
  s.cursor = icon;
  s.row = row;
  return true;
}

bool InLibrary(const IconDef* library, const IconDef* cursor) {
  for (const IconDef* icon = library; icon != nullptr; icon = icon->Next)
    if (icon == cursor) return true;
  return false;
}

void ShowEmptyLibrary() {
  SetTextJustify(LeftText, TopText);
  ShowWarning("There are no icons in memory! ", kPressAnyKey);
}

}  // namespace

bool ChooseIcon(IconLibrary library, IconDef*& cursor) {
  if (library == nullptr) {
    ShowEmptyLibrary();
    cursor = nullptr;
    return false;
  }
  // A cursor kept by a caller across visits may refer to an icon that was removed or to a
  // library that was replaced since; it is only compared here, never followed, and such a
  // cursor (or none) starts on the first icon.
  if (!InLibrary(library, cursor)) cursor = library;

  const int mx = ScreenMaxX / 2, my = ScreenMaxY / 2;
  FullScreenView();
  PopupWindow window;
  if (!OpenWindow(mx - 75, my - 75, mx + 75, my + 75, "Choose Icon", window)) {
    ShowNotEnoughMemory();
    return false;
  }
  ChooserState state{library, cursor, 0};
  ShowPage(state.cursor);
  void* highlight = HeapAlloc(ImageSize(3, 3, 70, 15));
  if (highlight == nullptr) {
    ShowNotEnoughMemory();
    CloseWindow(window);
    return false;
  }

  bool picked = false;
  for (bool done = false; !done;) {
    HighlightUntilInput(state.row, highlight);
    const Input input = ReadInputMergingDrags();
    const Key key = input.key;
    if (input.isMouse) {
      picked = done = ApplyMouse(state, input.mouse);
    } else if (IsExtended(key)) {
      ApplyMoveKey(state, key);
    } else if (key == kEnter) {
      picked = true;
      done = true;
    } else if (key == kEsc) {
      done = true;
    } else if (IsLetterOrDigit(key)) {
      JumpToLetter(state, static_cast<char>(key));
    }
    cursor = state.cursor;
  }
  HeapFree(highlight);
  CloseWindow(window);
  return picked;
}
