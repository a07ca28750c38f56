// A core source that reaches for the toolkit, compiled by the layer test with the include
// path of the core layer check: the core header is found, the toolkit's is not.
#include "icons/icon_library.h"
#include "ui/message_lines.h"
