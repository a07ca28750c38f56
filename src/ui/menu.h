#pragma once
// Menus as tables: one line per item, its name, the description the menu bar shows under
// it and the action it starts. The menu bar is built from the table, so that the names,
// the descriptions and the actions cannot fall out of step.
//
//   constexpr MenuItem<HexMap> kMenu[] = {
//     {"Edit", "Edit the hex map.", EditMap},
//     {"Load", "Load a hex map from disk.", LoadMapDialog},
//   };
//   RunMenu(kMenu, map);  // until Esc

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/menu_bar.h"

// An item of a menu over State. A name holds no comma, neither text a semicolon, and a
// menu has at most ten items (what the menu bar parses). An item without an action only
// ends the choice: the No of a question.
template <typename State>
struct MenuItem {
  std::string_view name;
  std::string_view description;
  void (*action)(State&);
};

// The menu bar's "Name,Description;Name,Description;" for Items.
template <typename State, std::size_t N>
std::string MenuBarTextOf(const MenuItem<State> (&items)[N]) {
  std::string text;
  for (const MenuItem<State>& item : items) {
    text += item.name;
    text += ',';
    text += item.description;
    text += ';';
  }
  return text;
}

// Shows the menu bar with the highlight on the first item and runs the action of the item
// chosen. Returns that item (from 1), or 0 for Esc.
template <typename State, std::size_t N>
int ChooseFromMenu(const MenuItem<State> (&items)[N], State& state) {
  const int chosen = MenuBar(MenuBarTextOf(items));
  if (chosen >= 1 && chosen <= static_cast<int>(N) && items[chosen - 1].action != nullptr)
    items[chosen - 1].action(state);
  return chosen;
}

// The menu of a screen: shown again after every action, until Esc.
template <typename State, std::size_t N>
void RunMenu(const MenuItem<State> (&items)[N], State& state) {
  while (ChooseFromMenu(items, state) != 0) {
  }
}

// A key a screen's menu answers beside its items (undo, redo, save) and what it does. The
// action returns a note that the menu shows at the right end of its bar until the next
// choice (MenuBarKeys::note), or nothing.
template <typename State>
struct MenuKey {
  Key key;
  std::string (*action)(State&);
};

// RunMenu, with Keys acting too. After a key's action the menu comes back with the highlight
// where it was; after an item's, on the first item as always.
template <typename State, std::size_t N, std::size_t M>
void RunMenu(const MenuItem<State> (&items)[N], const MenuKey<State> (&keys)[M], State& state) {
  Key codes[M];
  for (std::size_t i = 0; i < M; ++i) codes[i] = keys[i].key;
  MenuBarKeys extra{codes};
  const std::string text = MenuBarTextOf(items);
  std::string note;
  for (;;) {
    extra.note = note;
    const int chosen = MenuBar(text, extra);
    note.clear();
    if (chosen == 0) return;
    if (chosen == kMenuKeyPressed) {
      for (const MenuKey<State>& k : keys)
        if (k.key == extra.pressed) note = k.action(state);
      continue;
    }
    if (chosen <= static_cast<int>(N) && items[chosen - 1].action != nullptr)
      items[chosen - 1].action(state);
    extra.item = 1;
  }
}
