#pragma once
// Save -> PCX: the file-name prompt with F1 for the directory and F2 for the options, then
// the export.

#include "map/cell_tree.h"

void SavePcxDialog(HexMap& map);
