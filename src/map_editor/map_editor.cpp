#include "map_editor/map_editor.h"

#include <algorithm>

#include "base/numbers.h"
#include "icon_editor/icon_chooser.h"
#include "map/hex_grid.h"
#include "map/map_history.h"
#include "map_editor/editor_dialogs.h"
#include "map_editor/editor_extras.h"
#include "map_editor/editor_visit.h"
#include "map_editor/layer_path_keys.h"
#include "map_editor/map_drawing.h"
#include "map_editor/player_view.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sound.h"
#include "ui/feedback.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

namespace {

EditorState editorState;

// The labels of the status display around its number fields: the cursor column at (120, 0)
// and row at (170, 0), the scale at (260, 0), the width at (40, 12) and the length at
// (140, 12). Each label is placed against its field, so that the proportional text of the
// labels never runs into a field whatever the widths of the font's letters and blanks.
struct StatusLabel {
  int x, y;
  const char* text;
  bool endsAtX;  // right-aligned: the text ends at x
};

// clang-format off
constexpr StatusLabel kStatusLabels[] = {
  {1,   0,  "Grid Coordinates (x:", false},
  {168, 0,  "y:",                   true},
  {196, 0,  ")",                    false},
  {258, 0,  "Scale (",              true},
  {302, 0,  ")",                    false},
  {1,   12, "Width (",              false},
  {66,  12, ")",                    false},
  {138, 12, "Length (",             true},
  {166, 12, ")       Press [F1] for a help screen.", false},
};
constexpr const char* kEraseFlag = "Remove mode on";
constexpr const char* kPaintFlag = "Paint mode on";
// clang-format on

// The cursor keeps this many map units away from every edge of the work area.
constexpr double kViewMargin = 8.0;
// Each phase of the blinking cursor, outline off and then on.
constexpr std::uint64_t kBlinkPhaseMilliseconds = 250;
// The longest rest between two key tests of the blinking cursor: a key waits at most this.
constexpr std::uint64_t kRestMilliseconds = 50;
constexpr int kModeToneHertz = 600;
// One notch of the wheel multiplies or divides the scale by this, up to the scale dialog's
// largest scale.
constexpr double kWheelZoom = 1.25;
constexpr double kLargestScale = 15.0;

CursorCell Cursor(const EditorVisit& v) { return {v.state.cursorColumn, v.state.cursorRow}; }
void SetCursor(EditorVisit& v, CursorCell c) {
  v.state.cursorColumn = static_cast<std::int16_t>(c.column);
  v.state.cursorRow = static_cast<std::int16_t>(c.row);
}
CellKey CursorKey(const EditorVisit& v) {
  return MakeCellKey(v.state.cursorColumn, v.state.cursorRow);
}
bool CursorCellOccupied(const EditorVisit& v) {
  return CellOccupied(CursorKey(v), ActiveRoot(v.map));
}

// The cursor moves. Up and Down keep the column; the four diagonals go to the neighbouring
// column, one row up or down only where that column sits higher or lower, and slide along
// the top or bottom edge instead of leaving the map.

CursorCell CursorUp(CursorCell c, int, int length) {
  if (c.row < length) ++c.row;
  return c;
}
CursorCell CursorDown(CursorCell c, int, int) {
  if (c.row > 1) --c.row;
  return c;
}
CursorCell CursorLeft(CursorCell c, int, int) {
  c.column = std::max(c.column - 2, 1);
  return c;
}
CursorCell CursorRight(CursorCell c, int width, int) {
  c.column = std::min(c.column + 2, 2 * width);
  return c;
}
CursorCell CursorUpLeft(CursorCell c, int, int length) {
  if (c.column > 1) {
    --c.column;
    if (c.row < length) c.row += c.column % 2;
  }
  return c;
}
CursorCell CursorUpRight(CursorCell c, int width, int length) {
  if (c.column < 2 * width) {
    ++c.column;
    if (c.row < length) c.row += c.column % 2;
  }
  return c;
}
CursorCell CursorDownLeft(CursorCell c, int, int) {
  if (c.column > 1) {
    if (c.row - c.column % 2 >= 1) c.row -= c.column % 2;
    --c.column;
  }
  return c;
}
CursorCell CursorDownRight(CursorCell c, int width, int) {
  if (c.column < 2 * width) {
    if (c.row - c.column % 2 >= 1) c.row -= c.column % 2;
    ++c.column;
  }
  return c;
}
CursorCell CursorTopLeft(CursorCell, int, int length) { return {1, length}; }
CursorCell CursorBottomLeft(CursorCell, int, int) { return {1, 1}; }
CursorCell CursorTopRight(CursorCell, int width, int length) { return {2 * width, length}; }
CursorCell CursorBottomRight(CursorCell, int width, int) { return {2 * width, 1}; }
CursorCell CursorCentre(CursorCell, int width, int length) {
  return {width, std::max(Round(length / 2.0), 1)};
}

// Drawing helpers shared by several keys.

void WriteModeFlag(int x, int y, const char* flag, bool on) {
  SetColor(on ? DrawColor : BackColor);
  OutTextXY(x, y, flag);
  SetColor(DrawColor);
}

void WriteStatus(const EditorVisit& v) {
  ClearMessageArea();
  SetColor(DrawColor);
  for (const StatusLabel& label : kStatusLabels)
    OutTextXY(label.endsAtX ? label.x - TextWidth(label.text) : label.x, label.y, label.text);
  OutNumberFixed(40, 12, v.map.width, 3, 0);
  OutNumberFixed(140, 12, v.map.length, 3, 0);
  OutNumberFixed(260, 0, v.map.scale, 5, 2);
  if (v.state.eraseMode) WriteModeFlag(400, 0, kEraseFlag, true);
  if (v.state.paintMode) WriteModeFlag(400, 12, kPaintFlag, true);
  WriteExtraStatus(v);
  WriteLayerStatus(v);
}

void RewriteScale(const EditorVisit& v) {
  FullScreenView();
  OutNumberFixed(260, 0, v.map.scale, 5, 2);
  WorkAreaView();
}

void Recentre(EditorVisit& v) {
  CentreViewOn(v.map, v.state.cursorColumn, v.state.cursorRow, v.state.originX, v.state.originY);
  AfterDrawing(v, DrawMapWithExtras(View(v), Icons, v.map));
}

// The cursor, shown until a key or the mouse comes, and what came read. Neither wait spins:
// the dotted cursor blocks in ReadInput, which in the window sleeps on the event queue; the
// blinking one tests for input with InputWaiting and rests between two tests in
// RestForInput (in the window a Delay, a sleep on the event queue that still queues keys
// typed meanwhile; headless a step of the virtual clock; in the page a rest until input or
// the next blink). Its outline is drawn again only when the blink changes, so the
// picture changes, and is presented, four times a second rather than on every test. Input
// already waiting ends either wait at once.

void DrawCursorOutline(const EditorVisit& v, int colour) {
  WorkAreaView();
  SetColor(colour);
  DrawCellOutline(View(v), v.state.cursorColumn, v.state.cursorRow);
  SetColor(DrawColor);
}

bool InputWithin(std::uint64_t milliseconds) {
  const std::uint64_t end = ClockMilliseconds() + milliseconds;
  for (;;) {
    if (InputWaiting()) return true;
    const std::uint64_t now = ClockMilliseconds();
    if (now >= end) return false;
    RestForInput(static_cast<int>(end - now),
                 static_cast<int>(std::min<std::uint64_t>(kRestMilliseconds, end - now)));
  }
}

Input BlinkUntilInput(const EditorVisit& v) {
  if (!InputWaiting()) {
    for (bool on = false;; on = !on) {
      DrawCursorOutline(v, on ? DrawColor : BackColor);
      if (InputWithin(kBlinkPhaseMilliseconds)) break;
    }
    DrawCursorOutline(v, DrawColor);
  }
  return ReadInput();
}

// The dotted outline replaces the solid edges while the screen waits; the solid ones are
// put back before the key acts.
Input DottedUntilInput(const EditorVisit& v) {
  DrawCursorOutline(v, BackColor);
  SetLineStyle(DottedLn, 0, NormWidth);
  DrawCursorOutline(v, DrawColor);
  const Input input = ReadInput();
  SetLineStyle(SolidLn, 0, NormWidth);
  DrawCursorOutline(v, BackColor);
  DrawCursorOutline(v, DrawColor);
  return input;
}

// The keys.

void LeaveScreen(EditorVisit& v) { v.done = true; }
void ShowHelp(EditorVisit&) { EditHelp(); }

void FitToScreen(EditorVisit& v) {
  AfterDrawing(v, FitMapToScreen(v.map, Icons, v.state.originX, v.state.originY));
  RewriteScale(v);
}

void ChangeScale(EditorVisit& v) {
  const double old = v.map.scale;
  ScaleDialog(v.map);
  v.statusDirty = true;
  if (v.map.scale != old) Recentre(v);
}

template <void (*Dialog)(const MapView&, HexMap&)>
void ChangeSize(EditorVisit& v) {
  const int oldWidth = v.map.width, oldLength = v.map.length;
  Dialog(View(v), v.map);
  if (v.map.width != oldWidth || v.map.length != oldLength) {
    SetCursor(v, {1, 1});
    Recentre(v);
    RewriteScale(v);
  }
  v.statusDirty = true;
}

void ToggleMode(bool& mode, int x, int y, const char* flag) {
  Sound(kModeToneHertz);
  mode = !mode;
  FullScreenView();
  WriteModeFlag(x, y, flag, mode);
  Delay(1);
  NoSound();
}
void TogglePaint(EditorVisit& v) { ToggleMode(v.state.paintMode, 400, 12, kPaintFlag); }
void ToggleErase(EditorVisit& v) { ToggleMode(v.state.eraseMode, 400, 0, kEraseFlag); }

void ChangeCursorType(EditorVisit& v) {
  CursorTypeMenu();
  v.statusDirty = true;
}

void ShowIconInfo(EditorVisit& v) { IconInfo(v.state.cursorColumn, v.state.cursorRow, v.map); }

void InsertAtCursor(EditorVisit& v) {
  if (CursorCellOccupied(v) && v.extras.replaceMode) {
    // Replace mode: the chosen icon goes over the one the cell holds.
    if (v.currentIcon == nullptr) v.currentIcon = Icons;
    if (ChooseIcon(Icons, v.currentIcon) && v.currentIcon != nullptr)
      PutIconOverCell(v, CursorOffset(v), *v.currentIcon);
  } else if (CursorCellOccupied(v))
    Beep();
  else
    AfterDrawing(v, ChooseAndPlaceIcon(View(v), v.state.cursorColumn, v.state.cursorRow, v.map,
                                       v.currentIcon));
  // The chooser's empty-library message used the message area.
  if (v.currentIcon == nullptr) v.statusDirty = true;
}

void EraseAtCursor(EditorVisit& v) {
  if (CursorCellOccupied(v))
    AfterDrawing(v, EraseCellIcon(View(v), Icons, v.state.cursorColumn, v.state.cursorRow, v.map));
  else
    Beep();
}

void PlaceCurrentIcon(EditorVisit& v) {
  if (CursorCellOccupied(v) && v.extras.replaceMode && v.currentIcon != nullptr) {
    if (PaintMayPut(v, CursorKey(v))) PutIconOverCell(v, CursorOffset(v), *v.currentIcon);
  } else if (CursorCellOccupied(v))
    Beep();
  else if (v.currentIcon != nullptr)
    AfterDrawing(v, PlaceIcon(View(v), Icons, v.state.cursorColumn, v.state.cursorRow, v.map,
                              *v.currentIcon));
}

using CursorMove = CursorCell (*)(CursorCell, int width, int length);
using KeyAction = void (*)(EditorVisit&);

// A key either moves the cursor or acts; keys not listed do nothing.
struct EditorKeyBinding {
  Key key;
  CursorMove move;
  KeyAction action;
};

// clang-format off
constexpr EditorKeyBinding kEditorKeys[] = {
  {kEsc,      nullptr,           LeaveScreen},
  {kF1,       nullptr,           ShowHelp},
  {kF2,       nullptr,           FitToScreen},
  {kF3,       nullptr,           Recentre},
  {kF4,       nullptr,           ChangeScale},
  {kF5,       nullptr,           ChangeSize<WidthDialog>},
  {kF6,       nullptr,           ChangeSize<LengthDialog>},
  {kF7,       nullptr,           TogglePaint},
  {kF8,       nullptr,           ToggleErase},
  {kF9,       nullptr,           ChangeCursorType},
  {kF10,      nullptr,           ShowIconInfo},
  {kIns,      nullptr,           InsertAtCursor},
  {kDel,      nullptr,           EraseAtCursor},
  {kEnter,    nullptr,           PlaceCurrentIcon},
  {kUp,       CursorUp,          nullptr},
  {kDown,     CursorDown,        nullptr},
  {kLeft,     CursorLeft,        nullptr},
  {kRight,    CursorRight,       nullptr},
  {kHome,     CursorUpLeft,      nullptr},
  {kPgUp,     CursorUpRight,     nullptr},
  {kEnd,      CursorDownLeft,    nullptr},
  {kPgDn,     CursorDownRight,   nullptr},
  {kCtrlHome, CursorTopLeft,     nullptr},
  {kCtrlEnd,  CursorBottomLeft,  nullptr},
  {kCtrlPgUp, CursorTopRight,    nullptr},
  {kCtrlPgDn, CursorBottomRight, nullptr},
  {'C',       CursorCentre,      nullptr},
  {'c',       CursorCentre,      nullptr},
};
// clang-format on

const EditorKeyBinding* FindBinding(Key key) {
  for (const EditorKeyBinding& b : kEditorKeys)
    if (b.key == key) return &b;
  return nullptr;
}

void ActOnBinding(EditorVisit& v, Key key) {
  if (ActOnExtraKey(v, key) || ActOnLayerPathKey(v, key) || ActOnPlayerKey(v, key)) return;
  const EditorKeyBinding* binding = FindBinding(key);
  if (binding == nullptr) return;
  if (binding->move != nullptr)
    SetCursor(v, binding->move(Cursor(v), v.map.width, v.map.length));
  else
    binding->action(v);
}

// Paint and erase act on whatever cell the cursor is on after every key (and on the cells
// of a brush around it): erase first, so that with both modes on every cell reached ends up
// holding the current icon.
void PaintAndErase(EditorVisit& v) {
  if (!v.state.eraseMode && !v.state.paintMode) return;
  for (const CellKey key : BrushAroundCursor(v)) {
    const int column = KeyColumn(key), row = KeyRow(key);
    if (v.state.eraseMode && CellOccupied(key, ActiveRoot(v.map)))
      AfterDrawing(v, EraseCellIcon(View(v), Icons, column, row, v.map));
    if (v.state.paintMode && v.currentIcon != nullptr && PaintMayPut(v, key))
      PutIconOverCell(v, {column, row}, *v.currentIcon);
  }
}

// ---- The history: what one key changes in the cells is one step ----

void FinishStep(EditorVisit& v) {
  if (ShowIfOutOfMemory(EndMapStep(MapHistory, v.map))) v.statusDirty = true;
}

// The cells a drag painted are one step, ended by the button's release or by any other input.
void EndStroke(EditorVisit& v) {
  if (!v.strokeOpen) return;
  v.strokeOpen = false;
  FinishStep(v);
}

// Undo and redo: each cell put back or taken off is drawn or erased as placing and erasing
// do, and the cursor goes to the cell (the view follows as for any move). A new width or
// length goes back as F5 and F6 set one: the cursor on (1, 1), the map drawn again.
void TakeStep(EditorVisit& v, bool redo) {
  const CellShown shown = [&v](const MapCell& cell, bool placed) {
    SetColor(placed ? DrawColor : BackColor);
    AfterDrawing(v, DrawCellIcon(View(v), Icons, cell));
    SetColor(DrawColor);
  };
  const MapStepTaken taken =
      redo ? RedoMapStep(v.map, MapHistory, shown) : UndoMapStep(v.map, MapHistory, shown);
  if (taken.outcome == UndoOutcome::Nothing) return Beep();
  if (taken.outcome == UndoOutcome::OutOfMemory) {
    // The heap's hook has written its message over the status display, and the cells the
    // step had changed before it gave up were drawn and changed back: the map is drawn
    // again as it stands, and the cursor stays.
    v.statusDirty = true;
    AfterDrawing(v, DrawMapWithExtras(View(v), Icons, v.map));
    return;
  }
  v.state.paintWaitsForMove = true;
  // An icon of another layer or an extra taken off may have taken pixels of the others.
  if (!taken.sizeChanged && (taken.extrasChanged || HasExtras(v.map.extras)))
    AfterDrawing(v, DrawMapWithExtras(View(v), Icons, v.map));
  if (taken.sizeChanged) {
    SetCursor(v, {1, 1});
    Recentre(v);
    RewriteScale(v);
    v.statusDirty = true;
  } else if (taken.hasCell) {
    SetCursor(v, {KeyColumn(taken.cell), KeyRow(taken.cell)});
  }
}

// The paint/erase step after a key or a click, unless it waits after an undo or redo and
// the cursor is still on the cell it was on before.
void PaintAndEraseAfterMove(EditorVisit& v, CursorCell before) {
  if (!(Cursor(v) == before)) v.state.paintWaitsForMove = false;
  if (!v.state.paintWaitsForMove) PaintAndErase(v);
}

// A key's own action and the paint/erase step after it are one step; undo and redo have no
// paint/erase step (which would put back at once what undo took away), and the ones after
// them wait until the cursor moves.
void ActOnKey(EditorVisit& v, Key key) {
  EndStroke(v);
  // A path being drawn ends first, as its own step, before the keys that undo, leave, or
  // change the size (which puts the cursor on (1, 1), no move to draw a path along).
  if (PathBeingDrawn(v) &&
      (key == kUndo || key == kRedo || key == kEsc || key == kF5 || key == kF6)) {
    EndPathDrawing(v);
    FinishStep(v);
  }
  if (key == kUndo || key == kRedo) return TakeStep(v, key == kRedo);
  const CursorCell before = Cursor(v);
  // A path being drawn keeps its step open from the key that starts it to the one that
  // ends it.
  if (!PathBeingDrawn(v)) BeginUndoStep(MapHistory);
  ActOnBinding(v, key);
  PaintAndEraseAfterMove(v, before);
  ExtendPathToCursor(v);
  if (!PathBeingDrawn(v)) FinishStep(v);
}

// ---- The mouse ----

bool CellUnder(const EditorVisit& v, const MouseEvent& m, CursorCell& cell) {
  return CellAtScreenPixel(View(v), m.x, m.y, cell.column, cell.row);
}

// The wheel over the work area zooms about the cursor, as a new scale from F4 does.
void Zoom(EditorVisit& v, const MouseEvent& m) {
  const int x = m.x - 1, y = m.y - 26;  // in the work area
  if (x < 0 || y < 0 || x > WorkWidth || y > WorkHeight) return;
  const double old = v.map.scale;
  v.map.scale = m.action == MouseAction::WheelUp
                    ? std::min(old * kWheelZoom, std::max(old, kLargestScale))
                    : old / kWheelZoom;
  if (v.map.scale == old) return;
  v.statusDirty = true;
  Recentre(v);
}

// A left click on a cell moves the cursor there as a key would, and the paint/erase step
// follows; holding the button down, every cell the pointer reaches is one such move, all of
// them one step. A right click moves the cursor and does what Ins does. The wheel zooms.
void ActOnMouse(EditorVisit& v, const MouseEvent& m) {
  if (ActOnExtraMouse(v, m) || ActOnPlayerMouse(v, m)) return;
  CursorCell cell;
  const bool onCell = CellUnder(v, m, cell);
  const bool left = m.button == MouseButton::Left;
  switch (m.action) {
    case MouseAction::Press:
    case MouseAction::DoubleClick:
      if (PathBeingDrawn(v)) {  // a click extends the path being drawn
        if (onCell && left) {
          SetCursor(v, cell);
          ExtendPathToCursor(v);
        }
        if (!PathBeingDrawn(v)) FinishStep(v);
        return;
      }
      EndStroke(v);
      BeginUndoStep(MapHistory);
      if (left) v.strokeOpen = true;
      if (onCell) {
        const CursorCell before = Cursor(v);
        SetCursor(v, cell);
        if (!left) InsertAtCursor(v);
        PaintAndEraseAfterMove(v, before);
      }
      if (!left) FinishStep(v);
      return;
    case MouseAction::Drag:
      if (PathBeingDrawn(v) && onCell && left) {
        SetCursor(v, cell);
        return ExtendPathToCursor(v);
      }
      if (!v.strokeOpen || !onCell || cell == Cursor(v)) return;
      SetCursor(v, cell);
      v.state.paintWaitsForMove = false;
      PaintAndErase(v);
      return;
    case MouseAction::Release:
      if (left) EndStroke(v);
      return;
    case MouseAction::WheelUp:
    case MouseAction::WheelDown:
      EndStroke(v);
      Zoom(v, m);
      return;
  }
}

bool CursorNearEdge(const MapView& view, int sx, int sy) {
  const double marginX = kViewMargin * view.scale;
  const double marginY = kViewMargin * view.scale * view.aspect;
  return sx < marginX || sx > view.right - marginX || sy < marginY || sy > view.bottom - marginY;
}

void EnterScreen(EditorVisit& v) {
  v.currentIcon = Icons;
  EnterExtras(v, !v.map.editorStateSaved);
  EnterPlayerView(v);
  if (!v.map.editorStateSaved) {
    v.state = EditorState{};
    v.map.scale = 3.0;
    v.map.redrawPending = true;
  } else {
    v.state = editorState;
  }
  if (v.map.redrawPending) Recentre(v);
}

// The status display when it is to be written again, and the cursor's column and row.
void ShowStatus(EditorVisit& v) {
  if (v.statusDirty) {
    WriteStatus(v);
    v.statusDirty = false;
  }
  FullScreenView();
  OutNumberFixed(120, 0, v.state.cursorColumn, 3, 0);
  OutNumberFixed(170, 0, v.state.cursorRow, 3, 0);
  WorkAreaView();
}

void OnePass(EditorVisit& v) {
  const int column = v.state.cursorColumn, row = v.state.cursorRow;
  const MapView view = View(v);
  const int sx = MapToScreenX(view, CellCentreX(column));
  const int sy = MapToScreenY(view, CellCentreY(column, row));
  ShowStatus(v);
  if (CursorNearEdge(view, sx, sy)) {
    CentreViewOn(v.map, column, row, v.state.originX, v.state.originY);
    AfterDrawing(v, DrawMapWithExtras(View(v), Icons, v.map));
    // The error message of the redraw must not stay on the status lines while the screen
    // waits for the next key.
    if (v.statusDirty) ShowStatus(v);
  }
  ShowExtrasBeforeWaiting(v);
  const Input input = cursorStyle == CursorStyle::Dotted ? DottedUntilInput(v) : BlinkUntilInput(v);
  if (input.isMouse)
    ActOnMouse(v, input.mouse);
  else
    ActOnKey(v, input.key);
}

void StoreStateOnLeaving(EditorVisit& v) {
  EndStroke(v);
  LeaveExtras(v);
  LeavePlayerView();
  editorState = v.state;
  v.map.editorStateSaved = true;
  v.map.redrawPending = false;
}

}  // namespace

const EditorState& SavedEditorState() { return editorState; }

CursorCell MoveCursor(CursorCell from, Key key, int width, int length) {
  const EditorKeyBinding* binding = FindBinding(key);
  if (binding == nullptr || binding->move == nullptr) return from;
  return binding->move(from, width, length);
}

MessageLines ChooseAndPlaceIcon(const MapView& view, int column, int row, HexMap& map,
                                IconDef*& currentIcon) {
  // The chooser needs a cursor on an icon whenever the library holds one.
  if (currentIcon == nullptr) currentIcon = Icons;
  if (ChooseIcon(Icons, currentIcon) && currentIcon != nullptr)
    return PlaceIcon(view, Icons, column, row, map, *currentIcon);
  return MessageLines::Kept;
}

void EditMap(HexMap& map) {
  EditorVisit v{map, EditorState{}, nullptr, true, false, false, EditorExtras{}, PathDrawing{}};
  EnterScreen(v);
  while (!v.done) OnePass(v);
  StoreStateOnLeaving(v);
}
