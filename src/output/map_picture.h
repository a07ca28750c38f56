#pragma once
// The picture of a whole-map output (a PCX file, a printed page, a batch export): its
// geometry, the view of each strip, and the renderer that draws it strip by strip into the
// current raster band.
//
// A strip is the band of 100 rows (0..99); strip k starts at picture row 99 x k, so its row
// 99 is drawn again as row 0 of strip k + 1, and at most 99 rows of a strip are sent out.
// Every strip's origin is computed from its number, never by repeated subtraction, so no
// picture row is drawn twice or skipped at a seam and the picture holds exactly Y + 1 rows.

#include <cstdint>

#include "map/cell_icons.h"
#include "map/cell_tree.h"
#include "map/hex_numbering.h"
#include "map/map_view.h"
#include "output/extras_drawing.h"

inline constexpr int kStripRows = 100;    // rows drawn per strip
inline constexpr int kStripAdvance = 99;  // rows sent per strip, and the step to the next

struct PictureGeometry {
  int width = 0;        // the map's size: 2 x width columns
  int length = 0;       // and length rows
  double Tw = 0;        // picture width in map units: 30 x width + 5
  double Th = 0;        // picture length in map units: 20 x length + 10
  double Scale = 1;     // pixels per map unit across
  double Aspect = 1;    // one map unit of y is Aspect x Scale pixels
  int X = 0;            // last column of the band: the band has X + 1 drawable columns
  int Y = 0;            // last picture row: the picture has Y + 1 rows
  int bytesPerRow = 0;  // Round(X / 8) + 1
};

// The PCX picture of a map Width x Length at Scale and Aspect: X = Round(Tw x Scale),
// Y = Round(Th x Aspect x Scale).
PictureGeometry PcxPictureGeometry(int width, int length, double scale, double aspect);

// The printed page: the map scaled to fill MaxX x MaxY dots, whichever limit is reached
// first, at aspect 1. The band is the full printable width, X = Round(MaxX), whatever the
// map's width; Y = Round(Th x scale).
PictureGeometry PrintPictureGeometry(int width, int length, double maxX, double maxY);

// False when the geometry cannot be drawn into a band (a column or a byte count beyond
// the band's 16-bit fields, or no row at all).
bool PictureFitsBand(const PictureGeometry& g);

// Strips and their rows. StripCount is the number of strips that hold a picture row.
int StripCount(const PictureGeometry& g);
// The map-unit y that falls on band row 0 of strip K: Th - 99 x K / Scale / Aspect,
// evaluated in that order.
double StripOriginY(const PictureGeometry& g, int strip);
// The rows of strip K that belong to the picture and are sent out: at most 99, and the
// last strip only up to row Y.
int StripRowsWritten(const PictureGeometry& g, int strip);
// The share of the picture done once strip K is out, as a bar of Width pixels: Width for
// the last strip, else Round((1 - StripOriginY(K + 1) / Th) x Width).
int StripProgress(const PictureGeometry& g, int strip, int width);

// The view of strip K: origin (0, StripOriginY), the picture's scale and aspect and map
// size, and the strip's band (columns 0..X, rows 0..99) as its target.
MapView StripView(const PictureGeometry& g, int strip);

// What a strip shows.
struct PictureContent {
  bool grid = true;
  bool icons = true;
  IconLibrary library = nullptr;   // the icons that the cells' names are looked up in
  bool numbers = false;            // each cell's label (output/hex_numbers.h)
  NumberingScheme numbering = {};  // what the labels hold, and where
  // A player map (output/player_map.h): the numbers only on the cells of Revealed, and the
  // other cells hatched when HatchHidden is set. Off while Player is false.
  bool player = false;
  bool hatchHidden = false;
  const MapNode* revealed = nullptr;
  // The map's extras, drawn over the icons of layer 1 in order: layers 2 to 9, paths and
  // sides, labels, as Choice asks (none: layer 1 alone, as a map without extras).
  const MapExtras* extras = nullptr;
  ExtrasChoice choice = {};
};

// The pixel block of one strip from the program heap: 100 x bytesPerRow bytes, made the
// current band (left 0, top 0, right X, bottom 99). Null (after the heap's failure hook)
// when it cannot be had; the caller frees it with HeapFree.
std::uint8_t* ObtainStripBlock(const PictureGeometry& g);

// Clears the current band's block (100 rows) and draws strip K of the map into it in the
// strip's view: the grid when asked, then the icons of the tree Root, then the extras, then
// the hex numbers. The caller has made
// the block current (ObtainStripBlock). True when a corrupt icon was met: the job tells the
// user, on its own thread.
bool DrawPictureStrip(const PictureGeometry& g, int strip, PictureContent content,
                      const MapNode* root);
// The same with the icons of the tree's cells sorted once for every strip of the picture.
bool DrawPictureStrip(const PictureGeometry& g, int strip, PictureContent content,
                      const CellsByHeight& cells);
