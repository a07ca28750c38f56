// A toolkit source that reaches for the map, compiled by the layer test with the include
// path of the toolkit's layer check: the toolkit's header is found, the map's is not.
#include "ui/message_lines.h"
// Apart, so that the order stays: the header that must be found comes first.
#include "map/cell_tree.h"
