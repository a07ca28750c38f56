#pragma once
// The map drawn into the current raster band, with DrawRasterLine in colour 1: the grid
// blocks of map/hex_grid.h and the cell icons of map/cell_icons.h, through a band sink.
// The view's target is the band (its right and bottom are the band's); the outputs make
// one per strip, with originX = 0 and originY the map y of the strip's top row.

#include "map/cell_tree.h"
#include "map/map_view.h"

void DrawGridIntoRaster(const MapView& view);
// A missing icon is one ink pixel at the cell centre. A corrupt icon is reported with
// "Error while drawing...", once for the whole walk.
void DrawCellIconToBand(const MapView& view, const MapCell& cell);
void DrawAllIconsToBand(const MapView& view, const MapNode* root);
