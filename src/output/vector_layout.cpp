#include "output/vector_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "map/hex_grid.h"

namespace {

constexpr double kCellHeightUnits = 20.0;
// Where the printable area is at least 20 mm and the overlap at most half of it (the limits
// of plotwyn export), a step is at least 10 mm: a picture within kMaxVectorSideMm needs at
// most 1000 sheets along a side.
constexpr double kMostSheetsAlong = 32768;

// clang-format off
// Millimetres, portrait.
constexpr PaperSize kPaperSizes[] = {
  {210.0, 297.0},    // A4
  {215.9, 279.4},    // Letter
  {297.0, 420.0},    // A3
  {215.9, 355.6},    // Legal
};
// clang-format on

// Sheets needed along one side: one when the picture fits, else enough steps of the
// printable size less the overlap. A hair of slack keeps an exact fit to the sheets it
// needs despite rounding. The count stops at kMostSheetsAlong, so that a picture far past
// kMaxVectorSideMm (which is refused) still gives a count that an int holds, squared.
int SheetsAlong(double picture, double printable, double step) {
  if (picture <= printable + 1e-9) return 1;
  const double steps = std::ceil((picture - printable) / step - 1e-9);
  return 1 + static_cast<int>(std::min(steps, kMostSheetsAlong - 1.0));
}

// The sheet of the layout, portrait or turned.
void SetSheet(VectorLayout& layout, const PaperSize& paper, bool landscape, double margin) {
  layout.pageWidth = landscape ? paper.height : paper.width;
  layout.pageHeight = landscape ? paper.width : paper.height;
  layout.printWidth = layout.pageWidth - 2 * margin;
  layout.printHeight = layout.pageHeight - 2 * margin;
}

// The picture centred in the printable area of one sheet.
void CentreOnSheet(VectorLayout& layout, double margin) {
  layout.originX = margin + (layout.printWidth - layout.pictureWidth) / 2;
  layout.originY = margin + (layout.printHeight - layout.pictureHeight) / 2;
}

VectorLayout FitToSheet(double unitsWide, double unitsHigh, const VectorOptions& options) {
  const PaperSize paper = PaperDimensions(options.paper);
  VectorLayout best;
  for (bool landscape : {false, true}) {
    VectorLayout layout;
    SetSheet(layout, paper, landscape, options.marginMm);
    layout.unitX =
        std::min(layout.printWidth / unitsWide, layout.printHeight / (unitsHigh * options.aspect));
    if (layout.unitX > best.unitX) best = layout;
  }
  best.unitY = best.unitX * options.aspect;
  best.pictureWidth = unitsWide * best.unitX;
  best.pictureHeight = unitsHigh * best.unitY;
  CentreOnSheet(best, options.marginMm);
  return best;
}

VectorLayout TrueScale(double unitsWide, double unitsHigh, const VectorOptions& options, bool pdf) {
  VectorLayout layout;
  layout.unitY = options.hexSizeMm / kCellHeightUnits;
  layout.unitX = layout.unitY / options.aspect;
  layout.pictureWidth = unitsWide * layout.unitX;
  layout.pictureHeight = unitsHigh * layout.unitY;
  const double margin = options.marginMm;
  if (!pdf) {
    layout.printWidth = layout.pictureWidth;
    layout.printHeight = layout.pictureHeight;
    layout.pageWidth = layout.pictureWidth + 2 * margin;
    layout.pageHeight = layout.pictureHeight + 2 * margin;
    layout.originX = layout.originY = margin;
    return layout;
  }
  // The orientation that needs fewer sheets; portrait when both need as many.
  const PaperSize paper = PaperDimensions(options.paper);
  int bestSheets = 0;
  VectorLayout best;
  for (bool landscape : {false, true}) {
    VectorLayout candidate = layout;
    SetSheet(candidate, paper, landscape, margin);
    candidate.stepX = candidate.printWidth - options.overlapMm;
    candidate.stepY = candidate.printHeight - options.overlapMm;
    candidate.columns = SheetsAlong(candidate.pictureWidth, candidate.printWidth, candidate.stepX);
    candidate.rows = SheetsAlong(candidate.pictureHeight, candidate.printHeight, candidate.stepY);
    const int sheets = candidate.columns * candidate.rows;
    if (bestSheets == 0 || sheets < bestSheets) {
      best = candidate;
      bestSheets = sheets;
    }
  }
  best.poster = bestSheets > 1;
  if (best.poster) {
    best.originX = best.originY = margin;
  } else {
    CentreOnSheet(best, margin);
  }
  return best;
}

}  // namespace

PaperSize PaperDimensions(Paper paper) { return kPaperSizes[static_cast<int>(paper)]; }

VectorLayout LayOutVectorPicture(int width, int length, const VectorOptions& options, bool pdf) {
  const double unitsWide = MapUnitsWide(width), unitsHigh = MapUnitsHigh(length);
  VectorLayout layout = options.hexSizeMm > 0 ? TrueScale(unitsWide, unitsHigh, options, pdf)
                                              : FitToSheet(unitsWide, unitsHigh, options);
  if (!layout.poster) {
    layout.stepX = layout.printWidth;
    layout.stepY = layout.printHeight;
  }
  return layout;
}

std::string VectorLayoutProblem(const VectorLayout& layout) {
  const double longest =
      std::max({layout.pictureWidth, layout.pictureHeight, layout.pageWidth, layout.pageHeight});
  if (longest <= kMaxVectorSideMm) return {};
  const auto mm = [](double value) {
    char text[32];
    std::snprintf(text, sizeof text, value < 1e12 ? "%.0f" : "%.3g", value);
    return std::string(text);
  };
  return "the picture of " + mm(layout.pictureWidth) + " x " + mm(layout.pictureHeight) +
         " mm is larger than " + mm(kMaxVectorSideMm / 1000) + " m on a side";
}

double GridLineWidthMm(double hexHeightMm) { return std::clamp(hexHeightMm / 50, 0.1, 0.35); }
double IconLineWidthMm(double hexHeightMm) { return GridLineWidthMm(hexHeightMm) * 1.4; }
