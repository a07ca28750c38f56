#pragma once
// The map editing screen: a hexagon cursor over the map, icons placed, painted and erased
// key by key, the settings dialogs on the function keys. Runs until Esc.

#include "map/cell_tree.h"

// The caller owns the view origin; the screen reads and updates it.
void EditMap(double& originX, double& originY, HexMap& map);
