#include "map/hex_grid.h"

int CellCentreX(int column) { return 15 * column - 5; }

// The mod keeps the sign of the dividend, so a column 0 from a hand-made file lies half a
// row lower than column 1, as the formula puts it.
int CellCentreY(int column, int row) { return 20 * row - 10 + 10 * ((column - 1) % 2); }
