#pragma once
// The menu bar: item names on the first line of the message area, the description of the
// highlighted item on the second.

#include <span>
#include <string_view>

#include "platform/key_codes.h"

// "Name,Description;Name,Description;...;" - every item ends with a semicolon, a name
// holds no comma, neither part holds a semicolon.
using MenuSpec = std::string_view;

// Shows the menu with the highlight on item 1 and lets the user choose with Left/Right and
// Enter, with an item's first letter, or with a click on the item. Returns the item (from
// 1), or 0 for Esc. The menu stays on the message lines; the viewport current on entry is
// current again.
int MenuBar(MenuSpec items);

// Keys beyond the menu's own that end it too (undo and redo, where a screen offers them),
// and where the highlight starts and where it was at the end.
struct MenuBarKeys {
  std::span<const Key> keys;
  int item = 1;     // in: the item highlighted first; out: the item highlighted last
  Key pressed = 0;  // out: the key of Keys that ended the menu, 0 otherwise
  // in: a note at the right end of the names' line, what one of Keys did ("Saved X."). It
  // stays until the bar is drawn again and is left out where it would reach the names.
  std::string_view note = {};
};
inline constexpr int kMenuKeyPressed = -1;

// MenuBar, ended also by any of Extra's keys, which gives kMenuKeyPressed.
int MenuBar(MenuSpec items, MenuBarKeys& extra);
