#pragma once
// Save -> PCX: the file-name prompt with F1 for the directory and F2 for the options, then
// the export.

#include "map/cell_tree.h"
#include "output/pcx_writer.h"

// Takes Scale from the map's scale and Aspect from AspectRatio, then asks for the name
// (".PCX" every time), guards an existing file and exports.
void SavePcxDialog(HexMap& map);

// The option editor in the "Save PCX File" window: the seven rows with SelectFromList,
// the five flags toggled, Scale edited (kept unless 0 < value < 10), Aspect not editable.
void EditPcxOptions(PcxOptions& options);

// Shows Value highlighted at (X, Y) of the window and flips it with every key but Enter
// and Esc, which end; a special key's two codes flip it twice. Returns the new value.
bool ToggleYesNo(bool value, int x, int y);
