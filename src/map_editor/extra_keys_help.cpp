#include "map_editor/extra_keys_help.h"

#include <algorithm>
#include <string>

#include "platform/graphics.h"
#include "ui/feedback.h"
#include "ui/popup_window.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

namespace {

// clang-format off
constexpr ExtraKeyHelp kExtraKeys[] = {
  {"Ctrl+Z / Ctrl+Y",  "undo / redo the last change"},
  {"Alt+1 .. Alt+9",   "the layer that Ins, Del, Enter, paint and erase act on"},
  {"Alt+R Alt+D Alt+T", "start a river, road, trail; moves extend it; same key ends"},
  {"Alt+B / Alt+W",    "then a move key or a click: border / river on that edge"},
  {"Alt+L",            "label the cursor cell (an empty text removes it)"},
  {"Alt+P",            "remove the paths through the cursor cell"},
  {"Alt+I",            "show the cell's layers, paths, sides and label"},
  {"Alt+F",            "fill the cursor's region with the current icon"},
  {"Alt+= / Alt+-",    "a larger / smaller brush for paint and erase"},
  {"Alt+O",            "replace mode: icons go over occupied cells"},
  {"Alt+K",            "mark a block (again to end); Alt+C/X/V copy, cut, paste"},
  {"Alt+Q / Alt+E",    "turn the block; Alt+M mirrors it"},
  {"Alt+N / Alt+G",    "hex numbers / game master's view, on or off"},
  {"Alt+U",            "reveal or hide the cursor cell (Shift+right click: any)"},
  {"Tab",              "the icon palette"},
  {"Ctrl+S",           "save the map to its own file at once"},
  {"Click / drag",     "move the cursor / paint; extends a path being drawn"},
  {"Shift+drag",       "mark a block with the mouse"},
  {"Right click",      "move the cursor and choose an icon (Ins)"},
  {"Wheel",            "zoom"},
  {"Alt+H",            "this window"},
};
// clang-format on

constexpr int kLineHeight = 12;
constexpr int kKeysWidth = 150;
constexpr int kWindowWidth = 500;
// The most lines a window holds: the screen saved beneath a taller one would not fit in the
// 64 KB of one saved image on a 16-colour screen, and a short screen's work area holds fewer.
// A longer table is shown in pages.
constexpr int kMostLinesInWindow = 16;
std::size_t LinesInWindow() {
  return static_cast<std::size_t>(
      std::clamp((WorkHeight - 22) / kLineHeight, 1, kMostLinesInWindow));
}

// One page of the table, until a key; false when the window could not be opened.
bool ShowPage(std::span<const ExtraKeyHelp> lines, const std::string& title) {
  WorkAreaView();
  PopupWindow window;
  const int height = static_cast<int>(lines.size()) * kLineHeight + 22;
  if (!OpenCentredWindow(kWindowWidth, height, title, window)) {
    ShowNotEnoughMemory();
    return false;
  }
  int y = 4;
  for (const ExtraKeyHelp& line : lines) {
    OutTextXY(6, y, line.keys);
    OutTextXY(kKeysWidth, y, line.what);
    y += kLineHeight;
  }
  WaitForKey();
  CloseWindow(window);
  WorkAreaView();
  return true;
}

}  // namespace

std::span<const ExtraKeyHelp> ExtraKeysHelp() { return kExtraKeys; }

void ShowExtraKeysHelp() {
  const std::span<const ExtraKeyHelp> all = ExtraKeysHelp();
  const std::size_t pages = (all.size() + LinesInWindow() - 1) / LinesInWindow();
  const std::size_t perPage = (all.size() + pages - 1) / pages;
  for (std::size_t page = 0; page < pages; ++page) {
    const std::size_t first = page * perPage;
    const std::string title =
        pages == 1 ? "Plotwyn Keys"
                   : "Plotwyn Keys " + std::to_string(page + 1) + "/" + std::to_string(pages);
    if (!ShowPage(all.subspan(first, std::min(perPage, all.size() - first)), title)) return;
  }
}
