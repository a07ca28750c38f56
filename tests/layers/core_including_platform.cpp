// A core source that reaches for the platform, compiled by the layer test with the include
// path of the core layer check: the core header is found, the platform's is not.
#include "map/cell_tree.h"
#include "platform/graphics.h"
