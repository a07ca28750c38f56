#pragma once
// Printing the map as PCL raster graphics on the LPT1 channel.

#include "map/cell_tree.h"

void PrintMap(HexMap& map, double originX, double originY);
