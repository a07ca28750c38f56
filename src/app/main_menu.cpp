#include "app/main_menu.h"

#include "app/hex_map_editor_menu.h"
#include "app/program_window.h"
#include "app/startup.h"
#include "base/memory.h"
#include "icon_editor/icon_editor_menu.h"
#include "icon_editor/icon_file_dialogs.h"
#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "map_editor/map_file_dialogs.h"
#include "platform/graphics.h"
#include "ui/feedback.h"
#include "ui/menu_bar.h"
#include "ui/popup_window.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

namespace {

constexpr const char* kMainMenuSpec =
    "Hexmaps,Create and edit hexagon maps.;Icons,Create and edit icons.;"
    "Memory,Display the amount of memory available.;About,Information about the program.;"
    "Quit,Quit the hexmap editor.;";

enum MainMenuItem { kHexmaps = 1, kIcons = 2, kMemory = 3, kAbout = 4, kQuit = 5 };

}  // namespace

void ShowMemoryWindow() {
  WorkAreaView();
  PopupWindow w;
  if (!OpenCentredWindow(248, 44, "Memory", w)) {
    ShowNotEnoughMemory();
    return;
  }
  OutTextFixed(4, 4, "Memory Available:");
  OutTextFixed(4, 16, "Largest Segment :");
  OutNumberFixed(160, 4, static_cast<double>(MemAvail()), 10, 0);
  OutNumberFixed(160, 16, static_cast<double>(MaxAvail()), 10, 0);
  WaitForKey();
  CloseWindow(w);
}

void ShowAboutWindow() {
  WorkAreaView();
  ShowProgramWindow("About", 150,
                    {"Version 1.0, a hex map editor for game maps", "by the Plotwyn developers"});
}

void MainMenu() {
  LoadIconFile(Icons, StartIconFile);
  LoadMap(Map, StartMapFile);
  for (bool done = false; !done;) {
    switch (MenuBar(kMainMenuSpec)) {
      case kHexmaps:
        HexMapEditorMenu(Map);
        break;
      case kIcons:
        IconEditorMenu(Icons, Map.redrawPending, Map.scale);
        break;
      case kMemory:
        ShowMemoryWindow();
        break;
      case kAbout:
        ShowAboutWindow();
        break;
      case kQuit:
        done = AskSaveChanges(Map) && AskSaveIconChanges(Icons);
        break;
      default:
        break;
    }
  }
}
