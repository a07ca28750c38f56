// A writer that reaches for the toolkit, compiled by the layer test with the include path of
// the writers' layer check: the writer's own header and the cores are found, the toolkit's
// header is not.
#include "output/pcx_writer.h"
#include "ui/message_lines.h"
