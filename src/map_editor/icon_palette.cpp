#include "map_editor/icon_palette.h"

#include <algorithm>
#include <string>
#include <vector>

#include "map/cell_tree.h"
#include "map_editor/map_drawing.h"
#include "platform/graphics.h"
#include "platform/key_codes.h"
#include "platform/mouse.h"
#include "ui/feedback.h"
#include "ui/popup_window.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

namespace {

// A tile holds a picture 30 pixels across (1.5 pixels a map unit, the cell's hexagon 20
// units wide), as high as the screen's aspect makes it, and the name of up to 8 characters
// of the fixed 8-pixel pitch under it.
constexpr double kPictureScale = 1.5;
constexpr int kTileWidth = 76;
constexpr int kNameHeight = 12;
constexpr int kMargin = 4;  // between the work area's edge and the palette's frame

int PictureHeight() { return static_cast<int>(20 * kPictureScale * AspectRatio + 0.5); }

struct PaletteState {
  IconLibrary library = nullptr;
  std::vector<IconDef*> icons;
  std::size_t index = 0;  // the highlighted icon
  PaletteLayout layout;
};

PopupWindow Frame() {
  PopupWindow w;
  w.X1 = static_cast<std::int16_t>(1 + kMargin);
  w.Y1 = static_cast<std::int16_t>(26 + kMargin);
  w.X2 = static_cast<std::int16_t>(ScreenMaxX - 1 - kMargin);
  w.Y2 = static_cast<std::int16_t>(ScreenMaxY - 13 - kMargin);
  w.Title = "Icon Palette";
  return w;
}

struct TileRect {
  int x1, y1, x2, y2;
};

TileRect Tile(const PaletteLayout& l, std::size_t onPage) {
  const int column = static_cast<int>(onPage) % l.columns,
            row = static_cast<int>(onPage) / l.columns;
  const int x = l.left + column * l.tileWidth, y = l.top + row * l.tileHeight;
  return {x, y, x + l.tileWidth - 1, y + l.tileHeight - 1};
}

// The icon drawn as on cell (1, 1) of a view that puts that cell's centre at the middle of
// the tile's picture (the icons are drawn in the work area's viewport).
void DrawPicture(const TileRect& t, IconLibrary library, const IconDef& icon) {
  const double cx = (t.x1 + t.x2) / 2.0 - 1, cy = t.y1 + 3 + PictureHeight() / 2.0 - 26;
  MapView view;
  view.scale = kPictureScale;
  view.aspect = AspectRatio;
  view.originX = 10 - cx / view.scale;
  view.originY = 10 + cy / (view.scale * view.aspect);
  view.width = 1, view.length = 1;
  view.right = WorkWidth, view.bottom = WorkHeight;
  SetColor(DrawColor);
  DrawCellIcon(view, library, {MakeCellKey(1, 1), icon.Name});
}

void DrawTile(const TileRect& t, IconLibrary library, const IconDef& icon) {
  DrawPicture(t, library, icon);
  FullScreenView();
  const std::string_view name = icon.Name.view();
  const int nameX = t.x1 + (kTileWidth - 8 * static_cast<int>(name.size())) / 2;
  OutTextFixed(nameX, t.y1 + PictureHeight() + 6, name);
}

std::size_t PageStart(const PaletteState& s) {
  const auto per = static_cast<std::size_t>(s.layout.PerPage());
  return s.index / per * per;
}

void ShowPage(const PaletteState& s) {
  FullScreenView();
  PopupWindow w = Frame();
  DrawWindowFrame(w);
  SetTextJustify(LeftText, TopText);  // the frame centred its title
  const std::size_t first = PageStart(s);
  const auto per = static_cast<std::size_t>(s.layout.PerPage());
  for (std::size_t i = first; i < s.icons.size() && i < first + per; ++i)
    DrawTile(Tile(s.layout, i - first), s.library, *s.icons[i]);
  const std::size_t pages = (s.icons.size() + per - 1) / per;
  if (pages > 1) {
    FullScreenView();
    SetColor(DrawColor);
    const std::string page =
        "Page " + std::to_string(first / per + 1) + " of " + std::to_string(pages);
    OutTextXY(w.X2 - 8 - TextWidth(page), w.Y2 - 12, page);
  }
}

void Highlight(const PaletteState& s, bool on) {
  FullScreenView();
  const TileRect t = Tile(s.layout, s.index - PageStart(s));
  SetColor(on ? DrawColor : BackColor);
  Rectangle(t.x1 + 1, t.y1, t.x2 - 1, t.y2);
  SetColor(DrawColor);
}

// Moves the highlight to Index (kept within the library), showing another page when it
// lies on one.
void MoveTo(PaletteState& s, long index) {
  const long last = static_cast<long>(s.icons.size()) - 1;
  const auto to = static_cast<std::size_t>(std::clamp(index, 0L, last));
  Highlight(s, false);
  const std::size_t page = PageStart(s);
  s.index = to;
  if (PageStart(s) != page) ShowPage(s);
}

// The icon under a screen pixel on the page shown; false for none.
bool IconAt(const PaletteState& s, int x, int y, std::size_t& index) {
  const PaletteLayout& l = s.layout;
  if (x < l.left || y < l.top) return false;
  const int column = (x - l.left) / l.tileWidth, row = (y - l.top) / l.tileHeight;
  if (column >= l.columns || row >= l.rows) return false;
  index = PageStart(s) + static_cast<std::size_t>(row * l.columns + column);
  return index < s.icons.size();
}

}  // namespace

PaletteLayout PaletteLayoutForScreen() {
  const PopupWindow w = Frame();
  PaletteLayout l;
  l.tileWidth = kTileWidth;
  l.tileHeight = 3 + PictureHeight() + 6 + kNameHeight + 3;
  // The interior starts under the title bar; the last line keeps the page number.
  const int width = w.X2 - w.X1 - 8, height = w.Y2 - w.Y1 - 13 - 14;
  l.columns = std::max(1, width / l.tileWidth);
  l.rows = std::max(1, height / l.tileHeight);
  l.left = w.X1 + 1 + (w.X2 - w.X1 - 1 - l.columns * l.tileWidth) / 2;
  l.top = w.Y1 + 15;
  return l;
}

bool ChooseFromPalette(IconLibrary library, IconDef*& current) {
  PaletteState s;
  s.library = library;
  for (IconDef* icon = library; icon != nullptr; icon = icon->Next) {
    if (icon == current) s.index = s.icons.size();
    s.icons.push_back(icon);
  }
  if (s.icons.empty()) {
    Beep();
    return false;
  }
  s.layout = PaletteLayoutForScreen();
  const long columns = s.layout.columns, page = s.layout.PerPage();
  ShowPage(s);
  for (;;) {
    Highlight(s, true);
    const Input input = ReadInputMergingDrags();  // the window backend sleeps here
    const long at = static_cast<long>(s.index);
    if (input.isMouse) {
      const MouseEvent& m = input.mouse;
      std::size_t index = 0;
      if (m.action == MouseAction::WheelUp) MoveTo(s, at - columns);
      if (m.action == MouseAction::WheelDown) MoveTo(s, at + columns);
      if ((m.action == MouseAction::Press || m.action == MouseAction::DoubleClick) &&
          m.button == MouseButton::Left && IconAt(s, m.x, m.y, index)) {
        current = s.icons[index];
        return true;
      }
      continue;
    }
    switch (input.key) {
      case kEnter:
        current = s.icons[s.index];
        return true;
      case kEsc:
        return false;
      case kLeft:
        MoveTo(s, at - 1);
        break;
      case kRight:
        MoveTo(s, at + 1);
        break;
      case kUp:
        MoveTo(s, at - columns);
        break;
      case kDown:
        MoveTo(s, at + columns);
        break;
      case kPgUp:
        MoveTo(s, at - page);
        break;
      case kPgDn:
        MoveTo(s, at + page);
        break;
      case kHome:
        MoveTo(s, 0);
        break;
      case kEnd:
        MoveTo(s, static_cast<long>(s.icons.size()) - 1);
        break;
      default:
        break;
    }
  }
}
