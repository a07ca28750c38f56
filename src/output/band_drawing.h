#pragma once
// The map drawn into the current raster band, with DrawRasterLine in colour 1: the grid
// blocks and the cell icons of map/hex_grid.h and map/cell_icons.h, through a band sink.
// Both outputs call these with originX = 0 and originY = the map y of the strip's top row,
// with the map's scale and AspectRatio set to their own values.

#include "map/cell_tree.h"

void DrawGridIntoRaster(double originX, double originY);
// A missing icon is one ink pixel at the cell centre.
void DrawCellIconToBand(double originX, double originY, const MapCell& cell);
void DrawAllIconsToBand(double originX, double originY, const MapNode* root);
