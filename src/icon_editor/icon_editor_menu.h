#pragma once
// The Icon Editor: its menu and the Create, Duplicate and Remove operations.

#include "icons/icon_library.h"

// Runs until Esc. Sets MapScale to 3.0 on entry; takes RedrawPending over and sets it when
// its work changed what placed icons look like or drew over the work area.
void IconEditorMenu(IconLibrary& library, bool& redrawPending, double& mapScale);

// The menu's operations on the library. Cursor is the menu's browsing cursor: it lands on a
// created or duplicated icon and follows removals. Each sets RedrawPending when cells of
// the map may now look different (a name that was missing may now be found, and the
// other way round).

// Asks for a new name (upper-cased, unique, not blank) and opens the command editor on the
// new icon.
void CreateIcon(IconLibrary& library, IconDef*& cursor, bool& redrawPending);
// Picks an icon and copies it, commands and all, under a new name. Without memory for
// every copy the library stays as it was.
void DuplicateIcon(IconLibrary& library, IconDef*& cursor, bool& redrawPending);
// Removes each icon picked with Enter, at once, until Esc or an empty library.
void RemoveIcons(IconLibrary& library, IconDef*& cursor, bool& redrawPending);
