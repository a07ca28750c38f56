#pragma once
// Printing the map as PCL raster graphics on the LPT1 channel: one page, the map scaled to
// fill the printable area of 7.75 x 10.25 inches at the chosen resolution, strip by strip.

#include <string>

#include "map/cell_tree.h"

struct LaserJetResolution {
  double DPI;
  double MaxX;  // printable width in dots
  double MaxY;  // printable height in dots
};

inline constexpr int kLaserJetResolutionCount = 4;
extern const LaserJetResolution LaserJetResolutions[kLaserJetResolutionCount];

// The three start writes: reset and raster resolution (the DPI right-aligned in three
// characters), the vertical motion index (48 / DPI) and the horizontal one (120 / DPI),
// each with four decimals.
std::string PclResetAndResolution(int dpi);
std::string PclVerticalMotion(int dpi);
std::string PclHorizontalMotion(int dpi);

// Asks for a resolution and whether to draw the grid, then prints the whole map.
void PrintMap(HexMap& map);

// The "Printer Error Message" window for Code (on the message lines when the window cannot
// be opened): "(R)etry or (C)ancel?". True for cancel.
bool AskPrinterError(int code);

// "Abort printing the current map?" in the "Cancel Printing?" window; true for Y.
bool ConfirmPrintCancel();
