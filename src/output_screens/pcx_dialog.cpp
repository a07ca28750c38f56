#include "output_screens/pcx_dialog.h"

#include <string>

#include "base/numbers.h"
#include "base/safe_save.h"
#include "output_screens/pcx_export.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "ui/directory_picker.h"
#include "ui/io_error.h"
#include "ui/line_input.h"
#include "ui/message_lines.h"
#include "ui/overwrite_question.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/select_from_list.h"
#include "ui/text_output.h"

namespace {

constexpr int kNameWidth = 50;
constexpr int kScaleWidth = 20;

void EditScale(PcxOptions& options) {
  std::string text = PlainDecimalText(options.Scale);
  const Key key = LineInput(96, 62, kScaleWidth, text, {kEsc});
  double value = 0;
  if (key == kEnter && ReadNumber(text, false, value) && value > 0 && value < 10)
    options.Scale = value;
  SetFillStyle(SolidFill, BackColor);
  Bar(96, 62, 336, 73);
  SetColor(DrawColor);
  OutTextFixed(97, 61, PlainDecimalText(options.Scale));
}

// Whether a save under Name can begin: its file is created and taken away again, so that a
// name that cannot be created (a folder that does not exist, a place that takes no files)
// is an I/O error at the prompt, before the export's window opens. False with the code
// pending.
bool CanCreate(const std::string& name) {
  SafeSave probe;
  if (!BeginSafeSave(probe, name)) return false;
  AbandonSafeSave(probe);
  return true;
}

constexpr int kScaleRow = 6;
constexpr int kRowCount = 7;

}  // namespace

bool ToggleYesNo(bool value, int x, int y) {
  for (;;) {
    SetFillStyle(SolidFill, DrawColor);
    Bar(x - 2, y, x + 25, y + 12);
    SetColor(BackColor);
    OutTextFixed(x, y, YesNo(value));
    // Byte by byte: the two codes of a special key flip the value twice, leaving it as it was.
    const std::uint8_t key = ReadKey();
    if (key == kEnter || key == kEsc) break;
    value = !value;
  }
  SetFillStyle(SolidFill, BackColor);
  Bar(x - 2, y, x + 25, y + 12);
  SetColor(DrawColor);
  SetBkColor(BackColor);
  OutTextFixed(x, y, YesNo(value));
  return value;
}

void EditPcxOptions(PcxOptions& options) {
  PopupWindow win;
  if (!ShowPcxWindow(options, win)) {
    ShowWarning("ERROR: Not enough memory to save PCX.");
    return;
  }
  for (int sel = 1;;) {
    ShowPcxMessage("[Esc] to exit.");
    sel = SelectFromList(4, 2, 82, kRowCount, sel);
    if (sel == 0) break;
    if (sel <= 5) {
      ShowPcxMessage("[Space] change, [Enter] accept");
      const PcxFlagRow& row = kPcxFlagRows[sel - 1];
      options.*row.flag = ToggleYesNo(options.*row.flag, 96, row.y);
    } else if (sel == kScaleRow) {
      EditScale(options);
    }
    // The Aspect row is not editable: the next dialog takes it from the screen.
  }
  CloseWindow(win);
}

void SavePcxDialog(HexMap& map) {
  PcxSettings.Scale = map.scale;
  PcxSettings.Aspect = AspectRatio;
  std::string name = ".PCX";
  for (;;) {
    if (MapHoldsNothing(map)) {
      ShowWarning("Nothing to save!  Press any key to continue...");
      return;
    }
    ShowMessage("Enter the PCX filename. [Esc] to exit. [F1] for a directory. [F2] for options.");
    const Key key = LineInput(0, 12, kNameWidth, kFileNameLength, name, {kEsc, kF1, kF2});
    if (key == kEsc) return;
    if (key == kF1) {
      BrowseDirectory();
      continue;
    }
    if (key == kF2) {
      EditPcxOptions(PcxSettings);
      continue;
    }
    if (key != kEnter || name.empty()) continue;
    ShowMessage("Saving PCX file...");
    if (!ConfirmOverwrite(name)) continue;
    if (!CanCreate(name)) {
      CheckIoError();
      continue;
    }
    if (ExportPcx(map, name)) return;
  }
}
