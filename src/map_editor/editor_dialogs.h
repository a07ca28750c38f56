#pragma once
// The small dialogs behind the editing screen's function keys: scale, width and length on
// the message lines, the cursor type menu, the help window and the icon information window.

#include "map/cell_tree.h"
#include "map/map_view.h"

enum class CursorStyle { Blinking, Dotted };
// How the editing screen shows its cursor; Blinking at start, changed only by CursorTypeMenu.
extern CursorStyle cursorStyle;

void ScaleDialog(HexMap& map);
// Both set the map's changed on Enter and, when the map got smaller, erase the icons beyond
// the new edge, on the screen too, in View: the screen's view as the dialog opens (taking
// an icon off reads only its origin, scale and aspect).
void WidthDialog(const MapView& view, HexMap& map);
void LengthDialog(const MapView& view, HexMap& map);
void CursorTypeMenu();
void EditHelp();
void IconInfo(int column, int row, const HexMap& map);
