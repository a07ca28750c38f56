#pragma once
// The "Choose Icon" window: a page of eleven icon names browsed with the cursor keys. The
// caller owns the browsing cursor; it keeps its place from one call to the next.

#include "icons/icon_library.h"

// True when the user picked an icon with Enter; false for Esc, an empty library (after its
// message; Cursor becomes none) or a window that cannot open. Cursor is left on the icon
// highlighted last, also after Esc. A cursor that is not an icon of Library (none, or one
// removed since) starts on the first icon.
bool ChooseIcon(IconLibrary library, IconDef*& cursor);
