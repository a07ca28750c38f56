#pragma once
// The map as a Tiled map: a TMX file with one tile layer of the map's cells, beside it a TSX
// tileset with one tile per icon the map names, and that tileset's PNG image.
//
// Tiled's hexagonal maps staggered on the x axis are the map's own layout: columns of
// flat-topped hexagons, every second column half a row off. Tiled places cells in whole
// pixels only, so the tile width is Round(20 x scale) made a multiple of 4 and the tile
// height Round(20 x scale x aspect) made even; with those, the tiles fall exactly where the
// PNG export at the same (whole-pixel) scale draws the hexagons. TmxGeometry says which
// scale and aspect the tiles are drawn at.
//
// A tile is the icon's strokes drawn about the tile's centre in black ink on a transparent
// background, with the same line drawing as the raster exports; the tileset's tiles are
// larger than the map's cells (by a border in every direction) so that strokes which reach
// beyond the hexagon show, and a tile offset puts them back over their cell. A name the
// library lacks gets the raster exports' missing-icon mark, one ink pixel at the centre.

#include <string>
#include <string_view>
#include <vector>

#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "map/hex_numbering.h"

struct TmxGeometry {
  int tileWidth = 0, tileHeight = 0;  // one cell's tile in the map
  double scale = 0, aspect = 0;       // what the tiles are drawn at
  int borderX = 0, borderY = 0;       // the tileset's tiles reach this far beyond a cell
  int imageTileWidth() const { return tileWidth + 2 * borderX; }
  int imageTileHeight() const { return tileHeight + 2 * borderY; }
};

// The geometry for a requested scale and aspect, with a border that holds every stroke of
// Icons (at most 100 map units; a stroke beyond that is clipped).
TmxGeometry TmxGeometryFor(double scale, double aspect, const std::vector<const IconDef*>& icons);

// The three names for OUTPUT: OUTPUT itself, and OUTPUT without a ".tmx" ending followed by
// ".tsx" and "-icons.png".
struct TmxFileNames {
  std::string map, tileset, image;
};
TmxFileNames TmxNamesFor(std::string_view output);
// The three files WriteTmxFiles writes for OUTPUT: TmxNamesFor the file its links lead to.
TmxFileNames TmxFilesWritten(std::string_view output);

// The names of the tiles: every name the map's cells use, once, in name order.
std::vector<IconName> TmxTileNames(const HexMap& map);

// The cells whose keys lie outside the map's columns and rows (only a hand-made file has
// them): the layer cannot hold them.
int TmxCellsOffTheMap(const HexMap& map);

// The three documents in memory. With Numbers the map gets a second layer, an object layer
// named "numbers" holding each cell's label in Numbering as a text object; with
// OnlyRevealed (a player map) only the cells of the tree it points to get theirs.
std::string TmxMapDocument(const HexMap& map, const TmxGeometry& g,
                           const std::vector<IconName>& tiles, std::string_view tilesetFile,
                           bool numbers, const NumberingScheme& numbering = NumberingScheme{},
                           const MapNode* const* onlyRevealed = nullptr);
std::string TmxTilesetDocument(const TmxGeometry& g, const std::vector<IconName>& tiles,
                               std::string_view imageFile, std::string_view name);
// The tileset image as 8-bit grey with alpha, row after row, two bytes a pixel; its width is
// Columns tiles. Empty when the heap cannot hold a tile.
struct TmxImage {
  int width = 0, height = 0, columns = 1;
  std::vector<unsigned char> pixels;
};
TmxImage DrawTmxTiles(const TmxGeometry& g, const std::vector<IconName>& tiles,
                      IconLibrary library);

struct TmxFileResult {
  bool written = false;
  int ioError = 0;  // the DOS code of the first file failure, 0 when there was none
  std::string problem;
};

// The three files for OUTPUT, each through a temporary file; they replace their old
// versions together once all three are complete, or none is changed.
TmxFileResult WriteTmxFiles(const HexMap& map, IconLibrary library, double scale, double aspect,
                            bool numbers, std::string_view output,
                            const NumberingScheme& numbering = NumberingScheme{},
                            const MapNode* const* onlyRevealed = nullptr);
