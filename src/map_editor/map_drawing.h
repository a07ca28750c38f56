#pragma once
// The whole map on the screen, and placing and erasing the icon of one cell, which change
// the map and the picture together.

#include "icons/icon_library.h"
#include "map/cell_tree.h"

// The grid (clearing the work area), then every placed icon.
void DrawMap(double originX, double originY, const MapNode* root);
// The scale and origin that show the whole map in the work area, then DrawMap.
void FitMapToScreen(double& originX, double& originY, const MapNode* root);
// Draws Icon on the (empty) cell and inserts it; sets changed. When the insert fails for
// want of memory the icon is taken off the screen again and nothing changes.
bool PlaceIcon(double originX, double originY, int column, int row, HexMap& map,
               const IconDef& icon);
// Draws the cell's icon in BackColor, deletes the cell and sets changed.
void EraseCellIcon(double originX, double originY, int column, int row, HexMap& map);
