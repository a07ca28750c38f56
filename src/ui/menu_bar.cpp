#include "ui/menu_bar.h"

#include <algorithm>
#include <string>

#include "base/ascii.h"
#include "base/memory.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

namespace {

constexpr int kMaxItems = 10;
constexpr std::size_t kMaxText = 80;

struct ParsedMenu {
  int count = 0;
  std::string names[kMaxItems];
  std::string descriptions[kMaxItems];
  std::string hotLetters;
};

// Items past the tenth are not used: the menu holds ten, and no menu of ours has more.
ParsedMenu ParseMenu(std::string_view items) {
  ParsedMenu menu;
  std::string_view rest = items;
  while (menu.count < kMaxItems) {
    const std::size_t semicolon = rest.find(';');
    const std::size_t comma = rest.find(',');
    if (semicolon == std::string_view::npos || comma == std::string_view::npos) break;
    const std::string_view name = rest.substr(0, comma);
    // Empty when the comma lies after the semicolon.
    const std::string_view description =
        comma < semicolon ? rest.substr(comma + 1, semicolon - comma - 1) : std::string_view{};
    menu.names[menu.count] = std::string(name.substr(0, kMaxText));
    menu.descriptions[menu.count] = std::string(description.substr(0, kMaxText));
    // An empty name has no first letter; a 0 keeps the letters in step with the items and
    // matches no key that is looked up.
    menu.hotLetters.push_back(name.empty() ? '\0' : name.front());
    ++menu.count;
    rest.remove_prefix(semicolon + 1);
    if (rest.empty()) break;
  }
  return menu;
}

// Where item i's cell box starts: two pixels left of its name.
int ItemLeft(const ParsedMenu& menu, int item) {
  int x = 0;
  for (int i = 0; i < item; ++i) x += 8 * static_cast<int>(menu.names[i].size()) + 8;
  return x;
}

void DrawNames(const ParsedMenu& menu) {
  SetColor(DrawColor);
  for (int i = 0; i < menu.count; ++i) OutTextFixed(2 + ItemLeft(menu, i), -1, menu.names[i]);
}

// Right-aligned on the names' line, one character cell clear of the last name.
void DrawNote(const ParsedMenu& menu, std::string_view note) {
  if (note.empty()) return;
  const int x = ScreenMaxX - 1 - TextWidth(note);
  if (x < ItemLeft(menu, menu.count) + 8) return;
  SetColor(DrawColor);
  OutTextXY(x, -1, note);
}

// The current item's cell box, two pixels left of its name. It is cut at the screen's edge
// so that a name too long for the line never reads pixels beyond it.
struct ItemBox {
  int x0, x1;
  bool visible;
};

ItemBox BoxOf(const ParsedMenu& menu, int item) {
  const int x0 = ItemLeft(menu, item);
  const int x1 = std::min(x0 + 8 * static_cast<int>(menu.names[item].size()), int{ScreenMaxX});
  return {x0, x1, x0 <= ScreenMaxX};
}

void ShowDescription(const ParsedMenu& menu, int item) {
  SetFillStyle(EmptyFill, DrawColor);
  Bar(0, 12, ScreenMaxX, 22);
  SetColor(DrawColor);
  OutTextFixed(0, 11, menu.descriptions[item]);
}

// The item whose name, or the gap after it, lies under a pixel of the bar's line; -1 when
// none does.
int ItemAt(const ParsedMenu& menu, int x, int y) {
  if (y < 0 || y > 11) return -1;
  for (int i = 0; i < menu.count; ++i)
    if (x >= ItemLeft(menu, i) && x < ItemLeft(menu, i + 1)) return i;
  return -1;
}

// Reads one key or click; true when it makes a choice, with Result set.
bool HandleInput(const ParsedMenu& menu, const MenuBarKeys& extra, int& item, int& result,
                 Key& pressed) {
  const Input input = ReadInputMergingDrags();
  if (input.isMouse) {
    const MouseEvent& m = input.mouse;
    if (m.action != MouseAction::Press || m.button != MouseButton::Left) return false;
    const int clicked = ItemAt(menu, m.x, m.y);
    if (clicked < 0) return false;
    result = clicked + 1;
    return true;
  }
  Key key = input.key;
  for (const Key k : extra.keys) {
    if (key == k) {
      pressed = key;
      result = kMenuKeyPressed;
      return true;
    }
  }
  key = AsciiUpper(key);
  if (key == kEsc) {
    result = 0;
    return true;
  }
  if (key == kLeft) item = item == 0 ? menu.count - 1 : item - 1;
  if (key == kRight) item = item == menu.count - 1 ? 0 : item + 1;
  if (IsExtended(key)) return false;
  if (key == kEnter) {
    result = item + 1;
    return true;
  }
  if (key >= 'A' && key <= 'Z') {
    const std::size_t hot = menu.hotLetters.find(static_cast<char>(key));
    if (hot == std::string::npos) return false;
    result = static_cast<int>(hot) + 1;
    return true;
  }
  return false;
}

}  // namespace

int MenuBar(MenuSpec items) {
  MenuBarKeys none;
  return MenuBar(items, none);
}

int MenuBar(MenuSpec items, MenuBarKeys& extra) {
  extra.pressed = 0;
  const ParsedMenu menu = ParseMenu(items);
  SetTextStyle(SmallFont, HorizDir, 4);
  ViewPortType saved;
  GetViewSettings(saved);
  FullScreenView();
  ClearMessageArea();
  int result = 0;
  // A menu string without an item leaves nothing to choose: 0 at once, the message area cleared.
  if (menu.count > 0) {
    DrawNames(menu);
    DrawNote(menu, extra.note);
    int item = std::clamp(extra.item, 1, menu.count) - 1;
    // Once the highlight image cannot be had, the menu goes on without a highlight: the
    // memory message has overwritten the bar, so the names are drawn again, and the
    // description alone shows the current item. Asking again on every key would put the
    // memory message up each time and swallow the key that dismisses it.
    bool highlightFailed = false;
    for (bool done = false; !done;) {
      const ItemBox box = BoxOf(menu, item);
      void* image = nullptr;
      if (box.visible && !highlightFailed) {
        image = HeapAlloc(ImageSize(box.x0, 0, box.x1, 11));
        if (image != nullptr) {
          GetImage(box.x0, 0, box.x1, 11, image);
          PutImage(box.x0, 0, image, NotPut);
        } else {
          highlightFailed = true;
          ClearMessageArea();
          DrawNames(menu);
        }
      }
      ShowDescription(menu, item);
      while (!InputWaiting()) {
      }
      if (image != nullptr) {
        PutImage(box.x0, 0, image, CopyPut);
        HeapFree(image);
      }
      done = HandleInput(menu, extra, item, result, extra.pressed);
    }
    extra.item = item + 1;
  }
  SetViewPort(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
  return result;
}
