// A writer that reaches for an editor, compiled by the layer test with the include path of
// the writers' layer check: the writer's own header is found, the map editor's is not.
#include "output/png_writer.h"
// Apart, so that the order stays: the header that must be found comes first.
#include "map_editor/map_drawing.h"
