// A toolkit source that reaches for the icon library, compiled by the layer test with the
// include path of the toolkit's layer check: the toolkit's header is found, the icons' is not.
#include "icons/icon_library.h"
#include "ui/save_dialog.h"
