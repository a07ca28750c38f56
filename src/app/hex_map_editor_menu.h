#pragma once
// The Hex Map Editor menu: Edit, Load, Save (map or PCX), New and Print.

#include "map/cell_tree.h"

// The origin is the main menu's, kept across visits.
void HexMapEditorMenu(HexMap& map, double& originX, double& originY);
