#include "map_editor/editor_dialogs.h"

#include <string>
#include <string_view>
#include <vector>

#include "base/numbers.h"
#include "map/map_file.h"
#include "map/map_history.h"
#include "map_editor/map_drawing.h"
#include "platform/graphics.h"
#include "platform/sound.h"
#include "ui/feedback.h"
#include "ui/line_input.h"
#include "ui/menu.h"
#include "ui/message_lines.h"
#include "ui/popup_window.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

CursorStyle cursorStyle = CursorStyle::Blinking;

namespace {

struct NumberPrompt {
  std::string_view prompt;
  bool wholeOnly;
  double lowest;  // the range is lowest..highest, lowest itself excluded when the flag says
  bool lowestExcluded;
  double highest;
  double fallback;  // put in after an invalid entry, and so the next prefill
  // Turns the current value into the text that the entry field opens with.
  std::string (*prefill)(double value);
};

void InvalidNumberTone() {
  Sound(100);
  Delay(1000);
  NoSound();
}

// Asks until a valid number is confirmed. Returns true for Enter with Value set to the
// entry; false for Esc, with Value as it was on entry.
bool AskNumber(const NumberPrompt& p, double& value) {
  ShowMessage(p.prompt);
  // Kept because an invalid entry overwrites value with the fallback, which Esc must not leave
  // behind.
  const double old = value;
  for (;;) {
    // Enter on the untouched prefill returns what this text reads back as, so digits that the
    // format drops are lost from the value.
    std::string text = p.prefill(value);
    const Key exitKey = LineInput(0, 12, 8, text, {kEsc});
    double entered = 0;
    // The range is tested only once the text has been read as a number. For the scale, 0 fails
    // because the lowest is excluded, while 15 passes.
    const bool valid = ReadNumber(text, p.wholeOnly, entered) &&
                       (p.lowestExcluded ? entered > p.lowest : entered >= p.lowest) &&
                       entered <= p.highest;
    // Checked before the exit key, so Esc over an invalid entry also sounds the tone and asks
    // again, now from the fallback.
    if (!valid) {
      InvalidNumberTone();
      value = p.fallback;
      continue;
    }
    if (exitKey == kEnter) {
      value = entered;
      return true;
    }
    value = old;
    return false;
  }
}

std::string ScalePrefill(double value) { return FormatReal(value, 2, 2); }
std::string WidthPrefill(double value) { return FormatReal(value, 1, 0); }
std::string LengthPrefill(double value) { return FormatReal(value, 2, 0); }

// clang-format off
constexpr NumberPrompt kScalePrompt{
  "Enter the new scale factor (0 - 15):",  false, 0, true, 15, 1.0, ScalePrefill};
// The width counts pairs of columns: an entry of 10 gives a map of 20 columns.
constexpr NumberPrompt kWidthPrompt{
  "Enter the new max width 2 x (5 - 50):", true, kMinMapWidth, false, kMaxMapWidth, 10, WidthPrefill};
constexpr NumberPrompt kLengthPrompt{
  "Enter the new max length (5 - 100):",   true, kMinMapLength, false, kMaxMapLength, 10, LengthPrefill};
// clang-format on

void ShowRemovingStrandedIcons() { ShowMessage("Removing stranded icons..."); }

// A hand-made file can hold a cell twice; every copy beyond the edge goes. The cells are
// layer 1's, whichever layer the screen's keys act on.
void EraseCell(const MapView& view, int column, int row, HexMap& map) {
  const int active = map.extras.activeLayer;
  map.extras.activeLayer = 1;
  while (CellOccupied(MakeCellKey(column, row), map.root))
    EraseCellIcon(view, Icons, column, row, map);
  map.extras.activeLayer = active;
}

// What the extras hold beyond the new edge goes too, in the same step: the icons of layers
// 2 to 9 and the paths, sides and labels (the screen draws the whole map again after a new
// size).
void EraseStrandedExtras(HexMap& map) {
  for (int layer = kFirstExtraLayer; layer <= kLastLayer; ++layer) {
    std::vector<CellKey> off;
    ForEachCellPreOrder(map.extras.layers[layer].root, [&](const MapCell& cell) {
      if (!CellOnMap(KeyColumn(cell.key), KeyRow(cell.key), map.width, map.length))
        off.push_back(cell.key);
    });
    for (CellKey key : off) EraseCellRecorded(map, MapHistory, key, layer);
  }
  ExtraEdits edits;
  KeepWithin(map.extras, map.width, map.length, &edits);
  RecordExtraEdits(MapHistory, edits);
}

// Positions are relative to the help window, whose right column of text starts at x = 255.
struct HelpLine {
  int x, y;
  std::string_view text;
};

// The right column's blanks line up its closing brackets.
// clang-format off
constexpr HelpLine kHelpLines[] = {
  {5,   3,  "[F1] - Present the help window."},
  {5,   15, "[F2] - Auto scale to screen size."},
  {5,   27, "[F3] - Center screen on current hex."},
  {5,   39, "[F4] - Change the scale."},
  {5,   51, "[F5] - Change the width (max X)."},
  {5,   63, "[F6] - Change the length (max Y)."},
  {5,   75, "[F7] - Toggle paint mode."},
  {255, 3,  "   [F8] - Toggle erase mode."},
  {255, 15, "   [F9] - Change cursor type."},
  {255, 27, "  [F10] - Show current icon name."},
  {255, 39, "  [Ins] - Place an icon on the map."},
  {255, 51, "  [Del] - Erase an icon from the map."},
  {255, 63, "[Enter] - Place current icon."},
};
// clang-format on

void Blinking(CursorStyle& style) { style = CursorStyle::Blinking; }
// These setters are the actions of the menu's items; the chosen one writes the style into the
// variable given to ChooseFromMenu.
void Dotted(CursorStyle& style) { style = CursorStyle::Dotted; }

// clang-format off
constexpr MenuItem<CursorStyle> kCursorTypeMenu[] = {
  {"Blinking", "Cursor flashes for the current position.",                          Blinking},
  {"Dotted",   "Cursor is displayed with broken lines for the current position.", Dotted},
};
// clang-format on

}  // namespace

void ScaleDialog(HexMap& map) {
  double scale = map.scale;
  // The result can be ignored: after Esc, scale holds the old value again. Neither map.changed nor
  // the history is touched, unlike for width and length.
  AskNumber(kScalePrompt, scale);
  map.scale = scale;
}

void WidthDialog(const MapView& view, HexMap& map) {
  const int old = map.width;
  double width = old;
  if (!AskNumber(kWidthPrompt, width)) return;
  map.width = static_cast<std::int16_t>(width);
  map.changed = true;
  if (map.width != old) RecordMapWidth(MapHistory, old, map.width);
  if (map.width >= old) return;
  ShowRemovingStrandedIcons();
  for (int y = 1; y <= map.length; ++y)
    for (int x = 2 * map.width + 1; x <= 2 * old; ++x) EraseCell(view, x, y, map);
  if (HasExtras(map.extras)) EraseStrandedExtras(map);
}

void LengthDialog(const MapView& view, HexMap& map) {
  const int old = map.length;
  double length = old;
  if (!AskNumber(kLengthPrompt, length)) return;
  map.length = static_cast<std::int16_t>(length);
  map.changed = true;
  if (map.length != old) RecordMapLength(MapHistory, old, map.length);
  if (map.length >= old) return;
  ShowRemovingStrandedIcons();
  for (int x = 1; x <= 2 * map.width; ++x)
    for (int y = map.length + 1; y <= old; ++y) EraseCell(view, x, y, map);
  if (HasExtras(map.extras)) EraseStrandedExtras(map);
}

void CursorTypeMenu() { ChooseFromMenu(kCursorTypeMenu, cursorStyle); }

void EditHelp() {
  FullScreenView();
  WorkAreaView();
  PopupWindow window;
  if (OpenWindow(WorkCenterX - 250, WorkCenterY - 54, WorkCenterX + 250, WorkCenterY + 54,
                 "Edit Help", window)) {
    for (const HelpLine& line : kHelpLines) OutTextXY(line.x, line.y, line.text);
    WaitForKey();
    CloseWindow(window);
  } else {
    ShowNotEnoughMemory();
  }
  // Reached whether or not the window opened, so that the caller gets the work-area viewport back.
  WorkAreaView();
}

void IconInfo(int column, int row, const HexMap& map) {
  WorkAreaView();
  PopupWindow window;
  if (!OpenCentredWindow(88, 32, "Icon Info", window)) {
    ShowNotEnoughMemory();
    return;
  }
  const CellKey key = MakeCellKey(column, row);
  if (CellOccupied(key, ActiveRoot(map)))
    OutTextFixed(4, 4, FindCellIcon(key, ActiveRoot(map)).view());
  else
    OutTextFixed(4, 4, "Empty");
  WaitForKey();
  CloseWindow(window);
}
