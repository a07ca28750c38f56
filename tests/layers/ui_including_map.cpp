// A toolkit source that reaches for the map, compiled by the layer test with the include
// path of the toolkit's layer check: the toolkit's header is found, the map's is not.
#include "map/cell_tree.h"
#include "ui/message_lines.h"
