#include "icon_editor/icon_command_editor.h"

#include <cstdlib>
#include <string>

#include "base/memory.h"
#include "base/numbers.h"
#include "icon_editor/icon_file_dialogs.h"
#include "icons/icon_history.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/sound.h"
#include "ui/feedback.h"
#include "ui/line_input.h"
#include "ui/menu.h"
#include "ui/message_lines.h"
#include "ui/popup_window.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

namespace {

constexpr int kListRows = 10;
constexpr int kGridLast = 20;
constexpr PenPoint kIconOrigin{10, 10};

// A new command typed into the list starts as a move by nothing.
constexpr const char* kPlaceholderText = "M0,0";
constexpr std::uint16_t kPlaceholderCode = 0x0080;

struct Pixel {
  int x, y;
};

// Relative to the drawing area: what the drawing area's own viewport uses.
Pixel AreaPixel(const GridArea& area, PenPoint p) {
  return {Round(area.sx * p.x), Round(area.sy * p.y)};
}

// In the work area.
Pixel GridPixel(const GridArea& area, PenPoint p) {
  const Pixel local = AreaPixel(area, p);
  return {area.x1 + local.x, area.y1 + local.y};
}

// The drawing area's own viewport, in screen coordinates (the work area starts at 1, 26),
// clipping on: strokes from a pen outside the grid stay inside the icon window.
void DrawingAreaView(const GridArea& area) {
  SetViewPort(area.x1 + 1, area.y1 + 26, area.x2 + 1, area.y2 + 26, true);
}

PenPoint PenOf(const IconCommand* command) {
  return command ? PenPoint{command->PenX, command->PenY} : kIconOrigin;
}

void MarkChanged(const CommandEditor& editor) {
  *editor.redrawPending = true;
  IconsChanged = true;
}

IconCommand Placeholder(PenPoint pen) {
  IconCommand record;
  record.Text = kPlaceholderText;
  record.Code = kPlaceholderCode;
  record.PenX = pen.x;
  record.PenY = pen.y;
  return record;
}

// ---- The command list ---------------------------------------------------------------------

int RowTop(int row) { return (row - 1) * 12 + 3; }

void ClearRow(int row) {
  SetFillStyle(SolidFill, BackColor);
  Bar(10, RowTop(row), 74, RowTop(row) + 12);
}

void WriteRow(int row, const IconCommand& command) {
  SetColor(DrawColor);
  OutTextFixed(10, RowTop(row), command.Text.view());
}

// Writes Command and those after it on rows From..10; the area was cleared.
void WritePage(const IconCommand* command, int from) {
  for (int row = from; row <= kListRows && command != nullptr; ++row, command = command->Next)
    WriteRow(row, *command);
}

// ---- Pointing -----------------------------------------------------------------------------

std::uint64_t Now() { return CurrentBackend().NowMilliseconds(); }

void DrawCross(Pixel p, int colour) {
  SetColor(colour);
  Line(p.x - 2, p.y, p.x + 2, p.y);
  Line(p.x, p.y - 2, p.x, p.y + 2);
}

// The cross alternates between the drawing and the background colour on a clock, so that it
// flickers at the same rhythm on any machine. Between two looks at the keyboard (KeyPressed)
// it rests a short slice: the keyboard's own pacing alone, made for waits that count their
// polls, keeps a window's program at more than a percent of a core. A key is seen within a
// slice; headless, a waiting key ends the wait at once and the slices only move its clock;
// the page rests until input or the next toggle (RestForInput).
void FlickerCrossUntilInput(Pixel p) {
  bool shown = true;
  DrawCross(p, DrawColor);
  std::uint64_t next = Now() + kCrossPhaseMilliseconds;
  while (!InputWaiting()) {
    const std::uint64_t now = Now();
    if (now >= next) {
      shown = !shown;
      DrawCross(p, shown ? DrawColor : BackColor);
      // A late toggle keeps the rhythm; one that fell a whole phase behind starts it afresh.
      next = now - next < kCrossPhaseMilliseconds ? next + kCrossPhaseMilliseconds
                                                  : now + kCrossPhaseMilliseconds;
    }
    RestForInput(static_cast<int>(next - now), kCrossRestMilliseconds);
  }
  SetColor(DrawColor);
}

// A click moves the target to the grid point nearest to it, a double click moves it there and
// accepts it (true). Clicks farther than half a step beyond the grid are not on it.
bool PointAtClick(const MouseEvent& m, const GridArea& area, PenPoint& point) {
  const bool press = m.action == MouseAction::Press || m.action == MouseAction::DoubleClick;
  if (!press || m.button != MouseButton::Left) return false;
  // The work area starts at (1, 26) on the screen.
  const int gx = Round((m.x - 1 - area.x1) / area.sx), gy = Round((m.y - 26 - area.y1) / area.sy);
  if (gx < 0 || gx > kGridLast || gy < 0 || gy > kGridLast) return false;
  point = {static_cast<std::int16_t>(gx), static_cast<std::int16_t>(gy)};
  return m.action == MouseAction::DoubleClick;
}

int WrapGridCoordinate(int v) {
  if (v == -1) return kGridLast;
  if (v == kGridLast + 1) return 0;
  return v;
}

struct PointScreen {
  char letter;
  const char* prompt;
  CommandKind kind;
};

// clang-format off
constexpr PointScreen kDrawScreen{'D', "Point to the place to draw the line to.", CommandKind::Draw};
constexpr PointScreen kMoveScreen{'M', "Point to the place to move the cursor.", CommandKind::Move};
constexpr PointScreen kLineScreen{'L', "Point to the place to draw the line to without moving the cursor.", CommandKind::Line};
// clang-format on

// The message of the parser for a displacement that no command can hold; empty when both
// lie within 20. The pen can stand outside the grid only after commands read from a file.
std::string DisplacementFault(int dx, int dy) {
  if (std::abs(dy) > kMaxDisplacement) return "Y displacement out of range";
  if (std::abs(dx) > kMaxDisplacement) return "X displacement out of range";
  return {};
}

bool PointTo(CommandEditor& editor, const PointScreen& screen) {
  ShowMessage(screen.prompt);
  ShowSecondMessageLine("Press [Esc] to quit.");
  const PenPoint old = editor.pen;
  PenPoint target = old;
  if (!PickGridPoint(target, editor.area)) return false;
  const int dx = target.x - old.x, dy = old.y - target.y;
  if (const std::string fault = DisplacementFault(dx, dy); !fault.empty()) {
    ShowWarning(fault + "!", kPressAnyKey);
    return false;
  }
  IconCommand record;
  const std::string text =
      std::string(1, screen.letter) + std::to_string(dx) + "," + std::to_string(dy);
  std::string message;
  ParseCommand(text, record.Code, message);  // within range it always parses
  record.Text = text;
  const PenPoint after = screen.kind == CommandKind::Line ? old : target;
  record.PenX = after.x;
  record.PenY = after.y;
  // Inserted before the stroke is drawn, so that a failed insert leaves the picture as well
  // as the list as they were.
  if (!InsertCommandAfter(editor.list, editor.cursor, record)) return false;
  RecordCommandInserted(IconHistory, editor.icon, CommandIndex(editor.list, editor.cursor),
                        *editor.cursor);
  if (screen.kind != CommandKind::Move) {
    // Clipped as the whole icon is redrawn: a pen that typed commands took outside the grid
    // must not leave a stroke on the work area beside the window.
    DrawingAreaView(editor.area);
    SetColor(DrawColor);
    const Pixel from = AreaPixel(editor.area, old), to = AreaPixel(editor.area, target);
    Line(from.x, from.y, to.x, to.y);
    WorkAreaView();
  }
  editor.pen = after;
  MarkChanged(editor);
  return true;
}

// ---- The list editor's keys ---------------------------------------------------------------

// Each returns true when the list editor is done.
using ListKeyAction = bool (*)(CommandEditor&);

bool StepDown(CommandEditor& e) {
  if (e.cursor->Next == nullptr) return false;
  e.cursor = e.cursor->Next;
  if (++e.row > kListRows) ShowCommandList(3, e.cursor, e.row);
  return false;
}

bool StepUp(CommandEditor& e) {
  if (e.cursor->Prev == nullptr) return false;
  e.cursor = e.cursor->Prev;
  if (--e.row < 1) ShowCommandList(2, e.cursor, e.row);
  return false;
}

bool PageDown(CommandEditor& e) {
  for (int i = 0; i < kListRows; ++i) StepDown(e);
  return false;
}

bool PageUp(CommandEditor& e) {
  for (int i = 0; i < kListRows; ++i) StepUp(e);
  return false;
}

bool GoToFirst(CommandEditor& e) {
  e.cursor = e.list;
  e.row = 1;
  ShowCommandList(1, e.cursor, e.row);
  return false;
}

bool GoToLast(CommandEditor& e) {
  e.cursor = LastCommand(e.list);
  e.row = 1;
  ShowCommandList(1, e.cursor, e.row);
  return false;
}

bool Leave(CommandEditor&) { return true; }

bool DeleteAtCursor(CommandEditor& e) {
  RecordCommandDeleted(IconHistory, e.icon, CommandIndex(e.list, e.cursor), *e.cursor);
  const bool wasLast = e.cursor->Next == nullptr;
  DeleteCommand(e.list, e.cursor);
  if (e.cursor != nullptr) {
    if (wasLast) --e.row;
    ShowCommandList(0, e.cursor, e.row);
  } else {
    ShowCommandList(1, nullptr, e.row);
    e.row = 0;
  }
  DrawIconOnGrid(e.area, e.list);
  e.pen = PenOf(e.cursor);
  CommandListView();
  MarkChanged(e);
  return false;
}

// The placeholder changes nothing in the picture, so the library is not marked changed (its
// step is one of no change). Without memory the list stays as it was (the heap's hook has
// shown the message).
void RecordPlaceholder(const CommandEditor& e) {
  RecordCommandInserted(IconHistory, e.icon, CommandIndex(e.list, e.cursor), *e.cursor, false);
}

bool InsertPlaceholder(CommandEditor& e) {
  if (InsertCommandBefore(e.list, e.cursor, Placeholder(e.pen))) {
    RecordPlaceholder(e);
    ShowCommandList(0, e.cursor, e.row);
  }
  return false;
}

bool AddPlaceholder(CommandEditor& e) {
  if (InsertCommandAfter(e.list, e.cursor, Placeholder(e.pen))) {
    RecordPlaceholder(e);
    ++e.row;
    ShowCommandList(0, e.cursor, e.row);
  }
  return false;
}

// Undo and redo of the icon's own steps (what was pointed, typed, inserted, deleted or
// cleared): the icon and its list are drawn again with the cursor on the command changed, on
// the first row. Nothing to undo or redo here: a beep.
void TakeStep(CommandEditor& e, bool redo) {
  const IconStepTaken taken = redo ? RedoIconCommands(IconHistory, e.icon, e.list)
                                   : UndoIconCommands(IconHistory, e.icon, e.list);
  if (taken.outcome == UndoOutcome::Nothing) {
    Beep();
    return;
  }
  e.cursor = CommandAt(e.list, taken.index);
  if (e.cursor == nullptr) e.cursor = LastCommand(e.list);
  DrawIconOnGrid(e.area, e.list);
  e.row = 1;
  ShowCommandList(1, e.cursor, e.row);
  if (e.list == nullptr) e.row = 0;
  e.pen = PenOf(e.cursor);
  if (taken.marksChange || taken.outcome == UndoOutcome::OutOfMemory) *e.redrawPending = true;
}

std::string UndoCommands(CommandEditor& e) {
  TakeStep(e, false);
  return {};
}
std::string RedoCommands(CommandEditor& e) {
  TakeStep(e, true);
  return {};
}

// Ctrl+S: the library saved to its file with the icon's commands as they stand; the
// confirmation waits for no key and covers none of the menu.
std::string QuickSaveCommands(CommandEditor& e) {
  e.owner->Commands = e.list;
  if (QuickSaveIcons(e.library) != QuickSaveResult::Quiet) return {};
  return SavedNote(IconFileName);
}

bool UndoInList(CommandEditor& e) {
  TakeStep(e, false);
  CommandListView();
  return false;
}
bool RedoInList(CommandEditor& e) {
  TakeStep(e, true);
  CommandListView();
  return false;
}

struct ListKey {
  Key key;
  ListKeyAction action;
};

// clang-format off
// Enter and the keys that end the line input of a command.
constexpr ListKey kListKeys[] = {
  {kEnter,    StepDown},
  {kEsc,      Leave},
  {kUp,       StepUp},
  {kDown,     StepDown},
  {kF2,       DeleteAtCursor},
  {kF3,       InsertPlaceholder},
  {kF4,       AddPlaceholder},
  {kPgUp,     PageUp},
  {kPgDn,     PageDown},
  {kCtrlHome, GoToFirst},
  {kCtrlEnd,  GoToLast},
  {kUndo,     UndoInList},
  {kRedo,     RedoInList},
};
// clang-format on
constexpr Key kDeleteKey = kF2;

// The list's keys but Enter, Esc first: it is what the line input returns when it cannot
// start, and leaves the list editor.
const ExitKeys& ListExitKeys() {
  static const ExitKeys keys = [] {
    ExitKeys exitKeys;
    for (const ListKey& entry : kListKeys)
      if (entry.key != kEnter) exitKeys.push_back(entry.key);
    return exitKeys;
  }();
  return keys;
}

bool ActOnListKey(CommandEditor& e, Key key) {
  for (const ListKey& entry : kListKeys)
    if (entry.key == key) return entry.action(e);
  return false;
}

void ShowListEditorHelp() {
  ShowMessage("Commands:  [F2] - Delete   [F3] - Insert   [F4] - Add");
  ShowSecondMessageLine("[ESC] - To return to the menu.");
}

// Applies a changed text to the cursor's command. False when the parser rejects it and the
// command is to be edited again; a rejected text on the way to deletion is simply dropped.
bool ApplyEditedText(CommandEditor& e, const std::string& text, bool deleting) {
  std::uint16_t code = 0;
  std::string message;
  if (ParseCommand(text, code, message)) {
    const std::uint32_t index = CommandIndex(e.list, e.cursor);
    RecordCommandDeleted(IconHistory, e.icon, index, *e.cursor);
    e.cursor->Text = text;
    e.cursor->Code = code;
    RecordCommandInserted(IconHistory, e.icon, index, *e.cursor);
    DrawIconOnGrid(e.area, e.list);
    e.pen = PenOf(e.cursor);
    CommandListView();
    MarkChanged(e);
    return true;
  }
  if (deleting) return true;
  FullScreenView();
  ShowWarning(message + "!", kPressAnyKey);
  ClearMessageArea();
  CommandListView();
  return false;
}

// ---- The editor's menu items --------------------------------------------------------------

void AfterPointing(CommandEditor& e) {
  ++e.row;
  ShowCommandList(0, e.cursor, e.row);
  if (e.cursor->Next != nullptr) {  // inserted in the middle: later strokes move
    DrawIconOnGrid(e.area, e.list);
    e.pen = PenOf(e.cursor);
  }
}

void EditCommands(CommandEditor& e) {
  if (e.list == nullptr && InsertCommandAfter(e.list, e.cursor, Placeholder(kIconOrigin))) {
    BeginUndoStep(IconHistory);
    RecordPlaceholder(e);
    FinishUndoStep(IconHistory);
    e.row = 1;
  }
  CommandListEditor(e);
  e.pen = PenOf(e.cursor);
}

void ClearAllCommands(CommandEditor& e) {
  MarkChanged(e);
  RecordCommandsCleared(IconHistory, e.icon, e.list);
  ClearCommands(e.list);
  e.cursor = nullptr;
  DrawIconOnGrid(e.area, e.list);
  e.row = 0;
  ShowCommandList(0, nullptr, e.row);
  e.row = 0;
  e.pen = kIconOrigin;
}

// clang-format off
constexpr MenuItem<CommandEditor> kClearCommandsMenu[] = {
  {"No",  "Do NOT clear the commands from the icon.", nullptr},
  {"Yes", "Clear the commands from the icon.",        ClearAllCommands},
};
// clang-format on

// The question and the clearing are one step of the icon's history.
void ClearIcon(CommandEditor& e) {
  BeginUndoStep(IconHistory);
  ChooseFromMenu(kClearCommandsMenu, e);
  FinishUndoStep(IconHistory);
}

void SetGrid(const CommandEditor& e, bool shown) {
  ShowIconGrid = shown;
  DrawIconOnGrid(e.area, e.list);
}

void GridOn(const CommandEditor& e) { SetGrid(e, true); }
void GridOff(const CommandEditor& e) { SetGrid(e, false); }

// clang-format off
constexpr MenuItem<const CommandEditor> kGridMenu[] = {
  {"Yes", "Display grid while editing",         GridOn},
  {"No",  "Do NOT display grid while editing.", GridOff},
};
// clang-format on

// Each pointing is one step of the icon's history.
void PointAndShow(CommandEditor& e, bool (*pointTo)(CommandEditor&)) {
  BeginUndoStep(IconHistory);
  if (pointTo(e)) AfterPointing(e);
  FinishUndoStep(IconHistory);
}

void DrawToPoint(CommandEditor& e) { PointAndShow(e, PointToDraw); }
void MoveToPoint(CommandEditor& e) { PointAndShow(e, PointToMove); }
void LineToPoint(CommandEditor& e) { PointAndShow(e, PointToLine); }

void AskGrid(CommandEditor& e) { AskIconGrid(e); }

// clang-format off
constexpr MenuItem<CommandEditor> kEditorMenu[] = {
  {"Draw",    "Draw a line, move to the end of the line.", DrawToPoint},
  {"Move",    "Position the cursor.",                      MoveToPoint},
  {"Line",    "Draw a line but do not move.",              LineToPoint},
  {"Command", "Edit the icon commands.",                   EditCommands},
  {"Grid",    "Turn grid matrix off and on.",              AskGrid},
  {"New",     "Clear all commands from icon.",             ClearIcon},
};
constexpr MenuKey<CommandEditor> kEditorKeys[] = {
  {kUndo, UndoCommands},
  {kRedo, RedoCommands},
  {kCtrlS, QuickSaveCommands},
};
// clang-format on

}  // namespace

GridArea IconGridArea() {
  const int cx = WorkCenterX, cy = WorkCenterY, r = Round(AspectRatio * 150.0);
  GridArea area;
  area.x1 = cx - 202;
  area.y1 = cy - r + 15;
  area.x2 = cx + 92;
  area.y2 = cy + r - 3;
  area.sx = (area.x2 - area.x1) / 20.0;
  area.sy = (area.y2 - area.y1) / 20.0;
  return area;
}

void DrawIconOnGrid(const GridArea& area, IconCommand* list) {
  SetFillStyle(SolidFill, BackColor);
  WorkAreaView();
  Bar(area.x1, area.y1, area.x2, area.y2);
  SetColor(DrawColor);
  static constexpr PenPoint kHexagon[] = {{5, 20}, {15, 20}, {20, 10}, {15, 0},
                                          {5, 0},  {0, 10},  {5, 20}};
  const Pixel start = GridPixel(area, kHexagon[0]);
  MoveTo(start.x, start.y);
  for (std::size_t i = 1; i < std::size(kHexagon); ++i) {
    const Pixel p = GridPixel(area, kHexagon[i]);
    LineTo(p.x, p.y);
  }
  ViewPortType saved;
  GetViewSettings(saved);
  DrawingAreaView(area);
  if (ShowIconGrid)
    for (int i = 0; i <= kGridLast; ++i)
      for (int j = 0; j <= kGridLast; ++j)
        PutPixel(Round(area.sx * i), Round(area.sy * j), DrawColor);
  const bool whole = WalkPen(list, kIconOrigin, -1, [&](IconCommand& command, const PenStep& step) {
    if (step.strokes()) {
      const Pixel from = AreaPixel(area, step.from), to = AreaPixel(area, step.to);
      Line(from.x, from.y, to.x, to.y);
    }
    command.PenX = step.pen.x;
    command.PenY = step.pen.y;
  });
  // A corrupt command word cannot come from the parser; should one be met, the user is
  // told and the program goes on, so that nothing unsaved is lost.
  if (!whole) ReportDrawingError();
  SetViewPort(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
}

void CommandListView() {
  SetViewPort(WorkCenterX + 107, WorkCenterY - 21, WorkCenterX + 204, WorkCenterY + 103, true);
}

void ShowCommandList(int mode, const IconCommand* cursor, int& row) {
  ViewPortType saved;
  GetViewSettings(saved);
  SetColor(DrawColor);
  CommandListView();
  if (row > kListRows) mode = 3;
  if (row < 1) mode = 2;
  switch (mode) {
    case 0:
      for (int i = row; i <= kListRows; ++i) {
        ClearRow(i);
        if (cursor == nullptr) continue;
        WriteRow(i, *cursor);
        cursor = cursor->Next;
      }
      break;
    case 3: {
      // The page that ends with the cursor: up to nine commands before it.
      const IconCommand* first = cursor;
      int before = 0;
      while (first != nullptr && first->Prev != nullptr && before < kListRows - 1) {
        first = first->Prev;
        ++before;
      }
      ClearViewPort();
      WritePage(first, 1);
      row = before + 1;
      break;
    }
    default:  // 1 and 2
      row = 1;
      ClearViewPort();
      WritePage(cursor, 1);
      break;
  }
  SetViewPort(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
}

PenPoint MoveGridPoint(PenPoint from, Key key) {
  struct GridMove {
    Key key;
    int dx, dy;
  };
  // clang-format off
  static constexpr GridMove kMoves[] = {
    {kUp,    0, -1},
    {kDown,  0, +1},
    {kLeft, -1,  0},
    {kRight, +1, 0},
    {kHome, -1, -1},
    {kEnd,  -1, +1},
    {kPgUp, +1, -1},
    {kPgDn, +1, +1},
  };
  // clang-format on
  for (const GridMove& move : kMoves)
    if (move.key == key)
      return {static_cast<std::int16_t>(WrapGridCoordinate(from.x + move.dx)),
              static_cast<std::int16_t>(WrapGridCoordinate(from.y + move.dy))};
  return from;
}

bool PickGridPoint(PenPoint& point, const GridArea& area) {
  WorkAreaView();
  const std::uint16_t size = ImageSize(0, 0, 4, 4);
  void* square = HeapAlloc(size);
  if (square == nullptr) {
    ShowNotEnoughMemory();
    return false;
  }
  bool accepted = false;
  for (bool done = false; !done;) {
    const Pixel p = GridPixel(area, point);
    GetImage(p.x - 2, p.y - 2, p.x + 2, p.y + 2, square);
    FlickerCrossUntilInput(p);
    PutImage(p.x - 2, p.y - 2, square, CopyPut);
    const Input input = ReadInputMergingDrags();
    const Key key = input.key;
    if (input.isMouse) {
      accepted = done = PointAtClick(input.mouse, area, point);
    } else if (IsExtended(key)) {
      point = MoveGridPoint(point, key);
    } else if (key == kEnter) {
      accepted = done = true;
    } else if (key == kEsc) {
      done = true;
    }
  }
  HeapFree(square);
  return accepted;
}

bool PointToDraw(CommandEditor& editor) { return PointTo(editor, kDrawScreen); }
bool PointToMove(CommandEditor& editor) { return PointTo(editor, kMoveScreen); }
bool PointToLine(CommandEditor& editor) { return PointTo(editor, kLineScreen); }

void CommandListEditor(CommandEditor& e) {
  if (e.list == nullptr) return;
  ViewPortType saved;
  GetViewSettings(saved);
  FullScreenView();
  ShowListEditorHelp();
  CommandListView();
  for (bool done = false; !done && e.cursor != nullptr;) {
    std::string text = e.cursor->Text.str();
    const std::string before = text;
    SetColor(DrawColor);
    const Key key = LineInput(8, RowTop(e.row), 8, text, ListExitKeys());
    // The changed text and the key's own action are one step; before an undo or a redo the
    // text is a step of its own, which an undo then takes back.
    BeginUndoStep(IconHistory);
    if (text == before || ApplyEditedText(e, text, key == kDeleteKey)) {
      if (key == kUndo || key == kRedo) FinishUndoStep(IconHistory);
      done = ActOnListKey(e, key);
    }
    FinishUndoStep(IconHistory);
  }
  DrawIconOnGrid(e.area, e.list);
  if (e.cursor != nullptr) e.pen = PenOf(e.cursor);
  SetViewPort(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
}

void AskIconGrid(const CommandEditor& editor) { ChooseFromMenu(kGridMenu, editor); }

void IconCommandEditor(IconLibrary library, IconDef& icon, bool& redrawPending) {
  const int cx = WorkCenterX, cy = WorkCenterY, r = Round(AspectRatio * 150.0);
  PopupWindow commandsWindow, iconWindow;
  WorkAreaView();
  if (!OpenWindow(cx + 105, cy - 60, cx + 205, cy + 80, "Icon Commands", commandsWindow)) {
    ShowNotEnoughMemory();
    return;
  }
  WorkAreaView();
  if (!OpenWindow(cx - 205, cy - r, cx + 95, cy + r, icon.Name.view(), iconWindow)) {
    ShowNotEnoughMemory();
    CloseWindow(commandsWindow);
    return;
  }
  CommandEditor e;
  e.library = library;
  e.owner = &icon;
  e.icon = icon.Name;
  e.list = icon.Commands;
  e.area = IconGridArea();
  e.redrawPending = &redrawPending;
  WorkAreaView();
  e.cursor = LastCommand(e.list);
  DrawIconOnGrid(e.area, e.list);
  e.row = 1;
  ShowCommandList(1, e.cursor, e.row);
  if (e.list == nullptr) e.row = 0;
  e.pen = PenOf(e.cursor);

  RunMenu(kEditorMenu, kEditorKeys, e);
  WorkAreaView();
  icon.Commands = e.list;
  CloseWindow(iconWindow);
  CloseWindow(commandsWindow);
}
