#pragma once
// Where a vector picture of the map (SVG or PDF) lies on paper, in millimetres: fitted to one
// sheet inside its margins, or at a true scale given by the hexagon's size (the flat-to-flat
// height of a cell, 20 map units), a PDF larger than a sheet becoming a poster of
// overlapping sheets. The SVG writer and the PDF export both lay out with it.

#include <string>

#include "map/cell_tree.h"
#include "map/hex_numbering.h"
#include "output/extras_drawing.h"

enum class Paper { A4, Letter, A3, Legal };

struct PaperSize {
  double width = 0, height = 0;  // millimetres, portrait
};
PaperSize PaperDimensions(Paper paper);

struct VectorOptions {
  bool grid = true;
  bool icons = true;
  bool inverse = false;  // white lines on a black picture
  double aspect = 1.0;   // one map unit of y is Aspect times one of x
  double hexSizeMm = 0;  // 0: fit the picture to one sheet
  Paper paper = Paper::A4;
  double marginMm = 10;
  double overlapMm = 10;           // shared by neighbouring poster sheets
  bool numbers = false;            // each cell's label in its hexagon, as text
  NumberingScheme numbering = {};  // what the labels hold, and where
  // A player map: the numbers only on the cells of Revealed, the others hatched when
  // HatchHidden is set.
  bool player = false;
  bool hatchHidden = false;
  const MapNode* revealed = nullptr;
  bool whiteBackground = false;  // a white page rather than none (transparent in an SVG)
  std::string title;             // the document's title; none when empty
  ExtrasChoice extras = {};      // which of the map's extras are drawn
};

// The missing-icon mark of the vector pictures: a dot of this radius.
inline constexpr double kMissingMarkRadiusMm = 0.4;

// Where the picture lies on the pages, in millimetres. The picture's top-left corner (map
// point (0, Th)) is at (originX, originY) on the first page; page (column c, row r), both
// from 0, shows the picture shifted left by c x stepX and up by r x stepY, clipped to its
// printable area (the sheet less the margins).
struct VectorLayout {
  double pageWidth = 0, pageHeight = 0;    // the sheet as printed (landscape when turned)
  double printWidth = 0, printHeight = 0;  // the printable area inside the margins
  double unitX = 0, unitY = 0;             // millimetres per map unit
  double pictureWidth = 0, pictureHeight = 0;
  double originX = 0, originY = 0;
  double stepX = 0, stepY = 0;  // printable size less the overlap
  int columns = 1, rows = 1;
  bool poster = false;  // more than one sheet
};

// The layout of the map's picture for a PDF (Pdf true) or an SVG. The SVG is never split
// into sheets: at a true scale its page is the picture plus the margins.
VectorLayout LayOutVectorPicture(int width, int length, const VectorOptions& options, bool pdf);

// The longest side a picture may have, in millimetres. Far beyond any print or screen, and
// far inside the coordinates cairo can hold for a PDF's points.
inline constexpr double kMaxVectorSideMm = 10000;

// Empty when the layout's picture and page are at most kMaxVectorSideMm on a side; else
// why not, in a phrase such as "the picture of 45500000 x 210 mm is larger than 10 m on a
// side".
std::string VectorLayoutProblem(const VectorLayout& layout);

// Line widths in millimetres that read well in print for a hexagon Height mm tall.
double GridLineWidthMm(double hexHeightMm);
double IconLineWidthMm(double hexHeightMm);
