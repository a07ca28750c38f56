#pragma once
// The editor's PCX export: the "Save PCX File" window with the options and the progress
// bar, the question that cancels a running export, and the run itself around the UI-free
// writer of output/pcx_writer.h.

#include <string>
#include <string_view>

#include "map/cell_tree.h"
#include "output/pcx_writer.h"
#include "ui/popup_window.h"

// The options of the run: start values at program start, the user's changes kept until the
// program ends.
extern PcxOptions PcxSettings;

// Plain decimal text of X from its 15-digit scientific form: 3 gives 3, 1.75 gives 1.75,
// 0.5 gives 0.5, -2.25 gives -2.25, 0 gives 0. A value whose decimal exponent lies beyond
// +-30 stays in the scientific form.
std::string PlainDecimalText(double x);

// The window's Yes/No rows, top to bottom: the option each shows, its label and its y.
struct PcxFlagRow {
  bool PcxOptions::*flag;
  std::string_view label;
  int y;
};
extern const PcxFlagRow kPcxFlagRows[5];

std::string_view YesNo(bool value);

// Opens and fills the "Save PCX File" window with the options, the message field and the
// empty status bar; false (after the heap's hook) when the window cannot be opened.
bool ShowPcxWindow(const PcxOptions& options, PopupWindow& win);

// Clears the window's message field and writes Text in it.
void ShowPcxMessage(std::string_view text);

// Swallows the waiting key and asks "Abort saving the current map?" in the "Cancel PCX
// Save?" window (on the message lines when the window cannot be opened); true for Y.
bool ConfirmPcxCancel();

// Writes the map as the PCX file FileName with PcxSettings, in the window, strip by strip
// with the progress bar; a key between strips asks whether to cancel. Every failure is
// shown on the screen. False when the file could not be created (the caller asks for the
// name again); true when the export ran, whichever way it ended.
bool ExportPcx(HexMap& map, std::string_view fileName);
