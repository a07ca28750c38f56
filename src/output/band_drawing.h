#pragma once
// The map drawn into the current raster band, with DrawRasterLine in colour 1: the grid
// blocks of map/hex_grid.h and the cell icons of map/cell_icons.h, through a band sink.
// The view's target is the band (its right and bottom are the band's); the outputs make
// one per strip, with originX = 0 and originY the map y of the strip's top row.

#include "map/cell_icons.h"
#include "map/cell_tree.h"
#include "map/map_view.h"

void DrawGridIntoRaster(const MapView& view);
// One line in band pixels, in ink; points beyond the band's 16 bits are held at the limit.
void DrawBandLine(int x1, int y1, int x2, int y2);
// The icons of the cells, looked up in Icons. A missing icon is one ink pixel at the cell
// centre. True when a corrupt icon was met (its strokes up to the corrupt word are drawn);
// the caller tells the user.
bool DrawCellIconToBand(const MapView& view, IconLibrary icons, const MapCell& cell);
bool DrawAllIconsToBand(const MapView& view, IconLibrary icons, const MapNode* root);
// The same from the cells sorted once for all the strips of an output.
bool DrawAllIconsToBand(const MapView& view, IconLibrary icons, const CellsByHeight& cells);
