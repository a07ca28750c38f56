// A toolkit source that reaches for the icon library, compiled by the layer test with the
// include path of the toolkit's layer check: the toolkit's header is found, the icons' is not.
#include "ui/save_dialog.h"
// Apart, so that the order stays: the header that must be found comes first.
#include "icons/icon_library.h"
