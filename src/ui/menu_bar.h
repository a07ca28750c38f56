#pragma once
// The menu bar: item names on the first line of the message area, the description of the
// highlighted item on the second.

#include <string_view>

// "Name,Description;Name,Description;...;" - every item ends with a semicolon, a name
// holds no comma, neither part holds a semicolon.
using MenuSpec = std::string_view;

// Shows the menu with the highlight on item 1 and lets the user choose with Left/Right and
// Enter, or with an item's first letter. Returns the item (from 1), or 0 for Esc. The menu
// stays on the message lines; the viewport current on entry is current again.
int MenuBar(MenuSpec items);
