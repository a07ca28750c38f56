/*
 * Prints the map on a LaserJet as raster graphics, one horizontal strip after another. PrintMap
 * asks for the resolution and the grid, sends the setup commands and then calls PrintStrip for
 * each strip until one reports that the print has ended. A PrintJob carries the window, the
 * strip's memory and the bar through these calls. The setup must go out before the first strip,
 * because strips are placed by text rows that the setup makes one dot high.
 */
#include "output_screens/laserjet.h"

#include <cstdint>

#include "base/dos_files.h"
#include "base/memory.h"
#include "base/numbers.h"
#include "output/map_picture.h"
#include "output_screens/job_progress.h"
#include "output_screens/job_questions.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "ui/feedback.h"
#include "ui/io_error.h"
#include "ui/menu.h"
#include "ui/message_lines.h"
#include "ui/popup_window.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/select_from_list.h"
#include "ui/text_output.h"

// clang-format off
const LaserJetResolution LaserJetResolutions[kLaserJetResolutionCount] = {
  //  DPI    MAX X    MAX Y
  {300.0, 2325.0,  3075.0},
  {150.0, 1162.5,  1537.5},
  {100.0,  775.0,  1025.0},
  { 75.0,  581.25,  768.75},
};
// clang-format on

namespace {

// The escape character that opens every printer command.
constexpr char kPclEscape = '\x1B';

void WithGrid(bool& grid) { grid = true; }
void WithoutGrid(bool& grid) { grid = false; }

// clang-format off
constexpr MenuItem<bool> kGridMenu[] = {
  {"Yes", "Draw the hexagon grid on the printed map.",        WithGrid},
  {"No",  "Do NOT draw the heagon grid on the printed map.", WithoutGrid},
};
// clang-format on

std::string Esc(std::string_view command) { return kPclEscape + std::string(command); }

// Reads the printer's pending code; on an error the user chooses. True when the print
// goes on (no error, or Retry).
bool PrinterGoesOn() {
  // Without an error no question is asked. AskPrinterError is true for Cancel, hence the negation.
  const int code = IOResult();
  return code == 0 || !AskPrinterError(code);
}

// The job's resources, released on every way out.
struct PrintJob {
  PopupWindow window;
  bool windowOpen = false;
  std::uint8_t* block = nullptr;
  // Top 16 puts the bar on the status line, between its 0% and 100%.
  JobProgressBar bar{16};
  bool toldCorrupt = false;  // "Error while drawing..." is shown once a print

  // PrintMap has several early returns, so the release hangs on the job's lifetime. The flag and
  // the null test cover returns made before the window or the block was obtained.
  ~PrintJob() {
    if (windowOpen) CloseWindow(window);
    if (block != nullptr) HeapFree(block);
  }
};

void OpenPrintingWindow(PrintJob& job) {
  ClearMessageArea();
  WorkAreaView();
  job.windowOpen = OpenWindow(WorkCenterX - 170, WorkCenterY - 24, WorkCenterX + 170,
                              WorkCenterY + 24, "Printing...", job.window);
  // The print goes on without a window; only the visible progress is lost.
  if (!job.windowOpen) return;
  OutTextFixed(8, 2, "Message  : HP LaserJet");
  OutTextFixed(8, 14, "Status   : 0%                       100%");
  DrawEmptyProgressBar(job.bar);
}

// The bar follows the height already sent, as a share of the picture's height. With Th 400, Scale
// 2, originY 300 and row 100, the row lies at 250, so 0.375 of the height is done and the bar
// reaches 63 of 168.
void ShowRowProgress(PrintJob& job, const PictureGeometry& g, double originY, int row) {
  const int next = Round((1 - (originY - row / g.Scale) / g.Th) * kJobProgressWidth);
  if (job.windowOpen) {
    // The bar's coordinates are relative to the window's interior, so that view is selected before
    // each fill.
    SetWindowInterior(job.window);
    FillProgressBar(job.bar, next);
  } else {
    job.bar.filled = next;
  }
}

// Sends one strip; false when the print ends here (a cancel, by the user or at an error).
bool PrintStrip(PrintJob& job, const PictureGeometry& g, int strip, bool grid, const HexMap& map) {
  // The cursor goes to column 0 and to the strip's first row, and raster graphics then start at
  // that position. Strip 2, for example, begins at row 2 x kStripAdvance.
  PrinterWrite(Esc("&a0C"));
  PrinterWrite(Esc("&a") + std::to_string(kStripAdvance * strip) + "R");
  PrinterWrite(Esc("*r1A"));
  if (!PrinterGoesOn()) return false;
  PictureContent content{grid, true, Icons};
  if (HasExtras(map.extras)) content.extras = &map.extras;
  // A drawing error does not end the print: the strip is still sent, and toldCorrupt keeps later
  // strips from repeating the message.
  if (DrawPictureStrip(g, strip, content, map.root) && !job.toldCorrupt) {
    job.toldCorrupt = true;
    ReportDrawingError();
  }
  // The number before W tells the printer how many raw bytes follow. It must equal the length of
  // the write after it, or picture bytes would be read as commands.
  const std::string rowCommand = Esc("*b") + std::to_string(g.bytesPerRow) + "W";
  const double originY = StripOriginY(g, strip);
  const int rows = StripRowsWritten(g, strip);
  for (int r = 0; r < rows; ++r) {
    PrinterWrite(rowCommand);
    PrinterWrite(job.block + static_cast<std::size_t>(r) * g.bytesPerRow,
                 static_cast<std::size_t>(g.bytesPerRow));
    if (!PrinterGoesOn()) return false;
    // Keys are polled once a row, so a cancel takes effect between rows, when no raster data is
    // half sent. The question swallows a key first, so it is asked only when one is waiting.
    if (KeyPressed() && ConfirmPrintCancel()) {
      PrinterWrite(Esc("E"));
      PrinterGoesOn();  // shown, but either answer ends the print
      return false;
    }
    ShowRowProgress(job, g, originY, r);
  }
  PrinterWrite(Esc("*rB"));
  return PrinterGoesOn();
}

// The resolution window and the list; 0 for Esc or no window.
int ChooseResolution() {
  ShowMessage("Choose a resolution.");
  WorkAreaView();
  PopupWindow w;
  if (!OpenWindow(WorkCenterX - 100, WorkCenterY - 42, WorkCenterX + 100, WorkCenterY + 42,
                  "LaserJet Resolutions", w)) {
    ShowNotEnoughMemory();
    return 0;
  }
  OutTextFixed(10, 3, "DPI    MAX X    MAX Y");
  for (int i = 0; i < kLaserJetResolutionCount; ++i) {
    const int y = 15 + 12 * i;
    OutNumberFixed(10, y, LaserJetResolutions[i].DPI, 3, 0);
    OutNumberFixed(66, y, LaserJetResolutions[i].MaxX, 5, 1);
    OutNumberFixed(138, y, LaserJetResolutions[i].MaxY, 5, 1);
  }
  // The list starts at y 15, level with the first row of numbers above. Its result counts from 1,
  // which leaves 0 free for Esc.
  const int sel = SelectFromList(6, 15, 182, kLaserJetResolutionCount, 1);
  CloseWindow(w);
  return sel;
}

}  // namespace

std::string PclResetAndResolution(int dpi) {
  // The reset comes first because it returns the printer to its defaults and would undo a
  // resolution set before it.
  return Esc("E") + Esc("*t") + FormatReal(dpi, 3, 0) + "R";
}

// This command counts in 1/48 inch, so a text row becomes one dot high: 48 / 300 gives 0.16 at 300
// DPI.
std::string PclVerticalMotion(int dpi) { return Esc("&l") + FormatReal(48.0 / dpi, 0, 4) + "C"; }

// Column width is counted in 1/120 inch, so a column becomes one dot wide: 0.4 at 300 DPI.
std::string PclHorizontalMotion(int dpi) { return Esc("&k") + FormatReal(120.0 / dpi, 0, 4) + "H"; }

void PrintMap(HexMap& map) {
  const int sel = ChooseResolution();
  if (sel == 0) return;
  bool grid = false;
  if (ChooseFromMenu(kGridMenu, grid) == 0) return;
  const LaserJetResolution& res = LaserJetResolutions[sel - 1];
  const int dpi = static_cast<int>(res.DPI);

  PrintJob job;
  OpenPrintingWindow(job);
  const BusyPolling busy;
  PrinterWrite(PclResetAndResolution(dpi));
  PrinterWrite(PclVerticalMotion(dpi));
  PrinterWrite(PclHorizontalMotion(dpi));
  if (!PrinterGoesOn()) {
    PrinterClose();
    IOResult();
    return;
  }
  const PictureGeometry g = PrintPictureGeometry(map.width, map.length, res.MaxX, res.MaxY);
  job.block = ObtainStripBlock(g);
  // The setup commands have already gone out here, so this way out closes the printer too.
  if (job.block == nullptr) {
    FullScreenView();
    ClearMessageArea();
    SetColor(DrawColor);
    OutTextFixed(0, 0, "Not enough memory to perform this function!");
    OutTextFixed(0, 12, "Press any key to continue...");
    WaitForKey();
    PrinterClose();
    IOResult();
    return;
  }
  const int strips = StripCount(g);
  for (int strip = 0; strip < strips; ++strip) {
    if (!PrintStrip(job, g, strip, grid, map)) {
      PrinterClose();
      IOResult();
      return;
    }
  }
  PrinterWrite(Esc("E"));
  // The job is complete here; closing the destination hands it over (a command's status
  // shows now). Either answer ends the print.
  PrinterClose();
  PrinterGoesOn();
}

bool AskPrinterError(int code) {
  // Only the low byte of the code selects the error text.
  return AskJobQuestion("Printer Error Message",
                        IoErrorText(static_cast<std::uint8_t>(code & 0xFF)), "(R)etry or (C)ancel?",
                        "CR") == 'C';
}

bool ConfirmPrintCancel() {
  return ConfirmJobCancel("Cancel Printing?", "Abort printing the current map?");
}
