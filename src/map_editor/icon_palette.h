#pragma once
// The icon palette (Tab on the editing screen): the library's icons drawn as small pictures
// in a grid over the work area, each with its name under it, browsed with the cursor keys,
// PgUp, PgDn, Home and End and taken with Enter or a click. It draws over the work area
// without saving it: the caller draws the map again afterwards.

#include "icons/icon_library.h"

// Opens on Current (the first icon when Current is none or not in the library). True when
// an icon was taken, which Current then is; false for Esc or an empty library (a beep).
bool ChooseFromPalette(IconLibrary library, IconDef*& current);

// The layout for the screen of the current mode, for tests: how many tiles a row and a page
// hold, and the screen rectangle of tile Index of its page.
struct PaletteLayout {
  int columns = 1, rows = 1;
  int tileWidth = 0, tileHeight = 0;
  int left = 0, top = 0;  // screen pixel of the first tile's top-left corner
  int PerPage() const { return columns * rows; }
};
PaletteLayout PaletteLayoutForScreen();
