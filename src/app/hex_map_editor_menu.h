#pragma once
// The Hex Map Editor menu: Edit, Load, Save (map or PCX), New and Print.

#include "map/cell_tree.h"

void HexMapEditorMenu(HexMap& map);
