// A platform source that reaches for the toolkit, compiled by the layer test with the
// include path of the platform's layer check: the platform's header is found, the toolkit's
// is not.
#include "platform/graphics.h"
#include "ui/popup_window.h"
