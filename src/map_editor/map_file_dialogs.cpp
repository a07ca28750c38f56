#include "map_editor/map_file_dialogs.h"

#include "base/paths.h"
#include "map/companion_file.h"
#include "map/map_file.h"
#include "map/map_history.h"
#include "platform/graphics.h"
#include "ui/file_name_prompt.h"
#include "ui/io_error.h"
#include "ui/message_lines.h"
#include "ui/save_dialog.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

std::string CurrentMapFile;
std::string MapFileName;

namespace {

// The companion that could not be read at the last load: it stays as it is until the user
// agrees to replace it.
std::string unreadableCompanion;

const CompanionSave* MapCompanion(HexMap& map) {
  static CompanionSave companion;
  companion = CompanionSave{
      [](std::string_view name) { return CompanionFileName(name); },
      [&map] { return HasExtras(map.extras); },
      [&map](DosFile& file) { WriteCompanionFile(file, map.extras); },
      [](std::string_view name) { return name == unreadableCompanion; },
  };
  return &companion;
}

SaveSubject MapSubject(HexMap& map) {
  return SaveSubject{
      "Enter the filename to SAVE the hex map to. [Esc] to exit. [F1] for a directory.",
      "You have made changes to the current map.",
      "Press [Esc] to escape. Save changes (Y)?",
      MapHoldsNothing(map),
      &map.changed,
      &MapHistory,
      &CurrentMapFile,
      [&map](DosFile& file) { WriteMapFile(file, map); },
      MapCompanion(map),
      &MapFileName,
  };
}

void ClearWorkArea() {
  WorkAreaView();
  SetFillStyle(SolidFill, BackColor);
  Bar(0, 0, WorkWidth, WorkHeight);
}

// The message for a failed read; a map too large for the heap has had its message from the
// heap's hook.
void ShowReadFailure(const MapReadResult& result) {
  switch (result.error) {
    case MapFileError::None:
    case MapFileError::OutOfMemory:
      break;
    case MapFileError::NotAMap:
      ShowWarning("Not a hex map! Press any key to continue...");
      break;
    case MapFileError::BadSize:
      ShowWarning("Map size out of range! Press any key to continue...");
      break;
    case MapFileError::Io:
      ShowIoError(result.ioCode);
      break;
  }
}

// The extras from the map's companion file, if it has one. One that cannot be read leaves
// the map without extras, says why and where, and is kept from being replaced.
void ReadCompanion(HexMap& map, std::string_view mapFileName) {
  const std::string name = CompanionFileName(mapFileName);
  const CompanionReadResult result = ReadCompanionOf(mapFileName, map);
  if (result.error == CompanionError::None) return;
  unreadableCompanion = name;
  if (result.error != CompanionError::OutOfMemory)
    ShowWarning(CompanionProblem(result, FileNameOf(name)), kPressAnyKey);
}

}  // namespace

bool AskSaveChanges(HexMap& map) { return AskAboutUnsavedChanges(MapSubject(map)); }

void SaveMapDialog(HexMap& map) {
  RunSaveDialog(MapSubject(map));
  if (!map.changed && CompanionFileName(CurrentMapFile) == unreadableCompanion)
    unreadableCompanion.clear();
}

QuickSaveResult QuickSaveMap(HexMap& map) {
  const QuickSaveResult result = QuickSave(MapSubject(map));
  if (!map.changed && CompanionFileName(MapFileName) == unreadableCompanion)
    unreadableCompanion.clear();
  return result;
}

void LoadMapDialog(HexMap& map) {
  if (!AskSaveChanges(map)) return;
  // A failed load asks for a name again but not about changes. Esc after such a failure leaves the
  // map empty.
  while (AskFileName(
      "Enter the filename to LOAD the hex map from. [Esc] to exit. [F1] for a directory.",
      CurrentMapFile)) {
    if (LoadMap(map, CurrentMapFile)) return;
  }
}

bool LoadMap(HexMap& map, std::string_view fileName, std::string* problem) {
  if (fileName.empty()) return false;
  map.editorStateSaved = false;
  map.redrawPending = true;
  ShowMessage("Loading map...");
  OutTextFixed(0, 12, fileName);
  ClearWorkArea();
  const MapReadResult result = ReadMapFile(fileName, map);
  // Even a failed load has emptied the map, which its history no longer describes.
  ClearUndoLog(MapHistory, !map.changed);
  ShowReadFailure(result);
  if (result.error != MapFileError::None) {
    if (problem != nullptr) *problem = MapReadProblem(result);
    ClearExtras(map.extras);
    MapFileName.clear();
    return false;
  }
  ReadCompanion(map, fileName);
  MapFileName = fileName;
  return true;
}
