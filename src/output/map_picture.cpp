/*
 * Works out the size and scale of a whole-map picture and draws it one strip at a time. A geometry
 * comes first and should pass PictureFitsBand before ObtainStripBlock narrows its fields to 16
 * bits and makes the new block the current raster band. DrawPictureStrip then finds its pixels
 * through that shared band, so the block must stay allocated and current while strips are drawn.
 * Strips depend only on the geometry and their number, and each call clears the band first.
 */
#include "output/map_picture.h"

#include <cstring>

#include "base/memory.h"
#include "base/numbers.h"
#include "map/hex_grid.h"
#include "output/band_drawing.h"
#include "output/hex_numbers.h"
#include "output/player_map.h"
#include "output/raster_band.h"

namespace {

constexpr int kLargestBandColumn = 32767;  // the band's window is 16-bit signed
constexpr int kLargestWord = 65535;        // bytesPerRow and the header's fields

}  // namespace

PictureGeometry PcxPictureGeometry(int width, int length, double scale, double aspect) {
  PictureGeometry g;
  g.width = width;
  g.length = length;
  g.Tw = MapUnitsWide(width);
  g.Th = MapUnitsHigh(length);
  g.Scale = scale;
  g.Aspect = aspect;
  g.X = Round(g.Tw * scale);
  g.Y = Round(g.Th * aspect * scale);
  // Holds the X + 1 columns however X / 8 rounds: X = 104 gives 14 bytes for 105 pixels, and X =
  // 103 also gives 14, one to spare.
  g.bytesPerRow = Round(g.X / 8.0) + 1;
  return g;
}

PictureGeometry PrintPictureGeometry(int width, int length, double maxX, double maxY) {
  PictureGeometry g;
  g.width = width;
  g.length = length;
  g.Tw = MapUnitsWide(width);
  g.Th = MapUnitsHigh(length);
  const double byLength = maxY / g.Th;
  const double byWidth = maxX / g.Tw;
  // The smaller scale fits both limits. A 10 x 20 map is 305 x 410 units; on 2745 x 3280 dots the
  // limits give 9 and 8, so 8 is used and the map covers 2440 dots across.
  g.Scale = byLength < byWidth ? byLength : byWidth;
  g.Aspect = 1.0;
  g.X = Round(maxX);
  g.Y = Round(g.Th * g.Scale);
  g.bytesPerRow = Round(g.X / 8.0) + 1;
  return g;
}

// Scale and Aspect must be above zero because StripOriginY divides by them.
bool PictureFitsBand(const PictureGeometry& g) {
  return g.X >= 0 && g.X <= kLargestBandColumn && g.Y >= 0 && g.Y <= kLargestWord &&
         g.bytesPerRow > 0 && g.bytesPerRow <= kLargestWord && g.Scale > 0 && g.Aspect > 0;
}

// The picture has Y + 1 rows, so Y = 98 fills one strip exactly and Y = 99 needs a second for its
// last row.
int StripCount(const PictureGeometry& g) { return g.Y / kStripAdvance + 1; }

double StripOriginY(const PictureGeometry& g, int strip) {
  // Divided by Scale, then by Aspect: the order of the one-strip step, so that strip 1
  // starts on the same double as a step from the top. Dividing by the product instead can
  // differ in the last bit, which moves a line that lands on half a pixel by one row.
  return g.Th - static_cast<double>(kStripAdvance) * strip / g.Scale / g.Aspect;
}

// With Y = 250 there are 251 rows: strips 0 and 1 send 99 each, strip 2 sends 53, and a strip past
// the end sends 0.
int StripRowsWritten(const PictureGeometry& g, int strip) {
  const int left = g.Y + 1 - kStripAdvance * strip;
  if (left <= 0) return 0;
  return left < kStripAdvance ? left : kStripAdvance;
}

// At scale and aspect 1 with Th = 410, strip 0 leaves the next origin at 311, so a bar of 200
// shows Round(0.241 x 200) = 48. An origin below the map's bottom would give more than Width,
// hence the early return.
int StripProgress(const PictureGeometry& g, int strip, int width) {
  if (strip + 1 >= StripCount(g)) return width;
  const double next = StripOriginY(g, strip + 1);
  if (next < 0) return width;
  return Round((1 - next / g.Th) * width);
}

MapView StripView(const PictureGeometry& g, int strip) {
  return MapView{0,   StripOriginY(g, strip), g.Scale, g.Aspect, g.width, g.length,
                 g.X, kStripRows - 1};
}

std::uint8_t* ObtainStripBlock(const PictureGeometry& g) {
  const std::size_t size = static_cast<std::size_t>(kStripRows) * g.bytesPerRow;
  auto* block = static_cast<std::uint8_t*>(HeapAlloc(size));
  if (block == nullptr) return nullptr;
  SetRasterBand(block, 0, 0, static_cast<std::int16_t>(g.X), kStripRows - 1,
                static_cast<std::uint16_t>(g.bytesPerRow));
  return block;
}

namespace {

struct BandExtraSink : ExtraLineSink {
  void Line(int x1, int y1, int x2, int y2) override { DrawBandLine(x1, y1, x2, y2); }
};

// Layers 2 to 9, then paths and sides, then labels; true when a corrupt icon was met.
bool DrawExtrasIntoBand(const MapView& view, const MapExtras& extras,
                        const PictureContent& content) {
  bool corrupt = false;
  // Turning icons off hides layers 2 to 9 as well, but the paths, sides and labels below still
  // follow Choice.
  if (content.icons)
    for (int layer = kFirstExtraLayer; layer <= kLastLayer; ++layer)
      if (content.choice.layers[layer] && extras.layers[layer].root != nullptr)
        corrupt = DrawAllIconsToBand(view, content.library, extras.layers[layer].root) || corrupt;
  BandExtraSink sink;
  WalkExtraLines(view, extras, content.choice, sink);
  return corrupt;
}

// Clears the band, then the grid, the icons through DrawIcons and the numbers.
template <typename DrawIcons>
bool DrawStripWith(const PictureGeometry& g, int strip, PictureContent content,
                   DrawIcons&& drawIcons) {
  const RasterBand& band = CurrentRasterBand();
  // Clears kStripRows full rows whatever the strip holds, so the current band's block must be at
  // least that large.
  std::memset(band.pixels, 0, static_cast<std::size_t>(kStripRows) * band.bytesPerRow);
  const MapView view = StripView(g, strip);
  if (content.grid) DrawGridIntoRaster(view);
  // With icons or layer 1 off, DrawIcons is not called and its icons cannot report corruption. The
  // later steps run even after a corrupt icon, and their result is merged in without losing this
  // one.
  bool corrupt = content.icons && content.choice.layers[1] && drawIcons(view);
  if (content.extras != nullptr)
    corrupt = DrawExtrasIntoBand(view, *content.extras, content) || corrupt;
  // Hatching goes in after the icons and extras, and before the numbers, which a player map puts
  // only on revealed cells.
  if (content.player && content.hatchHidden) DrawHatchingIntoBand(view, content.revealed);
  if (content.numbers)
    DrawHexNumbersIntoBand(view, content.numbering, content.player, content.revealed);
  return corrupt;
}

}  // namespace

bool DrawPictureStrip(const PictureGeometry& g, int strip, PictureContent content,
                      const MapNode* root) {
  // The two overloads differ only in where layer 1's icons come from; the lambda is used up before
  // DrawStripWith returns, so capturing by reference holds.
  return DrawStripWith(g, strip, content, [&content, root](const MapView& view) {
    return DrawAllIconsToBand(view, content.library, root);
  });
}

bool DrawPictureStrip(const PictureGeometry& g, int strip, PictureContent content,
                      const CellsByHeight& cells) {
  return DrawStripWith(g, strip, content, [&content, &cells](const MapView& view) {
    return DrawAllIconsToBand(view, content.library, cells);
  });
}
