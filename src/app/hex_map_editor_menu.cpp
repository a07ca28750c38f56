#include "app/hex_map_editor_menu.h"

#include "map/map_history.h"
#include "map_editor/map_editor.h"
#include "map_editor/map_file_dialogs.h"
#include "output/laserjet.h"
#include "output/pcx_dialog.h"
#include "platform/graphics.h"
#include "ui/feedback.h"
#include "ui/menu_bar.h"
#include "ui/message_lines.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

namespace {

// clang-format off
constexpr MenuSpec kHexMapEditorMenuSpec =
    "Edit,Edit the hex map.;Load,Load a hex map from disk.;Save,Save the map to disk.;"
    "New,Clear the map from memory.;Print,Print the current map.;";
constexpr MenuSpec kSaveMenuSpec =
    "Map,Save the hexmap as a Hex Map Editor compatible file.;"
    "PCX,Save the hexmap in the PC Paintbrush graphics format (Not loadable.);";
constexpr MenuSpec kNewMenuSpec =
    "No,Do NOT clear the hexmap from memory.;Yes,Clear the hexmap from memory.;";
// clang-format on

enum HexMapEditorItem { kEdit = 1, kLoad = 2, kSave = 3, kNew = 4, kPrint = 5 };
enum SaveItem { kSaveMap = 1, kSavePcx = 2 };
enum NewItem { kNewYes = 2 };

void SaveMenu(HexMap& map) {
  if (map.root == nullptr) {
    ShowWarning("Nothing to save!  Press any key to continue...");
    return;
  }
  switch (MenuBar(kSaveMenuSpec)) {
    case kSaveMap:
      SaveMapDialog(map);
      break;
    case kSavePcx:
      SavePcxDialog(map);
      break;
    default:
      break;
  }
}

void NewMenu(HexMap& map) {
  if (MenuBar(kNewMenuSpec) != kNewYes || !AskSaveChanges(map)) return;
  NewMap(map);
  ClearUndoLog(MapHistory);
  WorkAreaView();
  SetFillStyle(SolidFill, BackColor);
  Bar(0, 0, WorkWidth, WorkHeight);
}

}  // namespace

void HexMapEditorMenu(HexMap& map) {
  FullScreenView();
  SetColor(DrawColor);
  SetBkColor(BackColor);
  SetStatusLabel("Hex Map Editor Ver 1.0");
  for (int item; (item = MenuBar(kHexMapEditorMenuSpec)) != 0;) {
    switch (item) {
      case kEdit:
        EditMap(map);
        break;
      case kLoad:
        LoadMapDialog(map);
        break;
      case kSave:
        SaveMenu(map);
        break;
      case kNew:
        NewMenu(map);
        break;
      case kPrint:
        PrintMap(map);
        break;
      default:
        break;
    }
  }
  SetStatusLabel("Main Menu");
}
