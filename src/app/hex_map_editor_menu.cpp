#include "app/hex_map_editor_menu.h"

#include <string>

#include "map/map_history.h"
#include "map_editor/map_editor.h"
#include "map_editor/map_file_dialogs.h"
#include "output_screens/laserjet.h"
#include "output_screens/pcx_dialog.h"
#include "platform/graphics.h"
#include "ui/feedback.h"
#include "ui/menu.h"
#include "ui/message_lines.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

namespace {

// clang-format off
constexpr MenuItem<HexMap> kSaveMenu[] = {
  {"Map", "Save the hexmap as a Hex Map Editor compatible file.",                  SaveMapDialog},
  {"PCX", "Save the hexmap in the PC Paintbrush graphics format (Not loadable.)", SavePcxDialog},
};
// clang-format on

void SaveMenu(HexMap& map) {
  if (MapHoldsNothing(map)) {
    ShowWarning("Nothing to save!  Press any key to continue...");
    return;
  }
  ChooseFromMenu(kSaveMenu, map);
}

// The map is cleared only when its unsaved changes may go.
void ClearMap(HexMap& map) {
  if (!AskSaveChanges(map)) return;
  NewMap(map);
  ClearUndoLog(MapHistory);
  WorkAreaView();
  SetFillStyle(SolidFill, BackColor);
  Bar(0, 0, WorkWidth, WorkHeight);
  MapFileName.clear();
}

// clang-format off
constexpr MenuItem<HexMap> kNewMenu[] = {
  {"No",  "Do NOT clear the hexmap from memory.", nullptr},
  {"Yes", "Clear the hexmap from memory.",        ClearMap},
};
// clang-format on

void NewMenu(HexMap& map) { ChooseFromMenu(kNewMenu, map); }

// clang-format off
constexpr MenuItem<HexMap> kHexMapEditorMenu[] = {
  {"Edit",  "Edit the hex map.",          EditMap},
  {"Load",  "Load a hex map from disk.",  LoadMapDialog},
  {"Save",  "Save the map to disk.",      SaveMenu},
  {"New",   "Clear the map from memory.", NewMenu},
  {"Print", "Print the current map.",     PrintMap},
};
// clang-format on

// Ctrl+S: the map saved to its own file at once; the confirmation waits for no key and
// covers none of the menu.
std::string QuickSaveStep(HexMap& map) {
  if (QuickSaveMap(map) != QuickSaveResult::Quiet) return {};
  return SavedNote(MapFileName);
}

// clang-format off
constexpr MenuKey<HexMap> kHexMapEditorKeys[] = {
  {kCtrlS, QuickSaveStep},
};
// clang-format on

}  // namespace

void HexMapEditorMenu(HexMap& map) {
  FullScreenView();
  SetColor(DrawColor);
  SetBkColor(BackColor);
  SetStatusLabel("Hex Map Editor Ver 1.0");
  RunMenu(kHexMapEditorMenu, kHexMapEditorKeys, map);
  SetStatusLabel("Main Menu");
}
