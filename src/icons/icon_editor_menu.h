#pragma once
// The Icon Editor: its menu and the Create, Duplicate and Remove operations.

#include "icons/icon_library.h"

// Runs until Esc. Sets MapScale to 3.0 on entry; takes RedrawPending over and sets it when
// its work changed what placed icons look like or drew over the work area.
void IconEditorMenu(IconLibrary& library, bool& redrawPending, double& mapScale);
