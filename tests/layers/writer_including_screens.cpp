// A writer that reaches for the screens of the outputs above it, compiled by the layer test
// with the include path of the writers' layer check: the writer's own header is found, the
// PCX dialog's is not.
#include "output/map_picture.h"
// Apart, so that the order stays: the header that must be found comes first.
#include "output_screens/pcx_dialog.h"
