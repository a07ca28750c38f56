#include "map/map_file.h"

#include <cstdint>
#include <string>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/feedback.h"
#include "ui/file_name_prompt.h"
#include "ui/io_error.h"
#include "ui/message_lines.h"
#include "ui/safe_save.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

std::string CurrentMapFile;

namespace {

constexpr std::string_view kMagic = kMapFileHeader;
constexpr std::size_t kMagicLineLength = 255;
constexpr std::size_t kNameLineLength = 8;

// Writes the map through a temporary file; false after showing the I/O error.
bool SaveMapFile(const HexMap& map, std::string_view name) {
  SafeSave save;
  if (BeginSafeSave(save, name)) {
    WriteMapFile(save.file, map);
    if (CommitSafeSave(save)) return true;
  }
  ShowIoError(IOResult());
  return false;
}

// A whole number free-format, then the rest of its line skipped. False with the code
// pending when it cannot be read.
bool ReadNumberLine(DosFile& file, std::int32_t& value) {
  ReadInteger(file, value);
  SkipLine(file);
  return PeekIOResult() == 0;
}

bool InRange(std::int32_t value, int low, int high) { return value >= low && value <= high; }

// NotAMap and BadSize leave the map's size as it was. Failed leaves the code of the failed
// operation pending.
enum class Load { Done, NotAMap, BadSize, Failed, OutOfMemory };

// The width and length lines. A size the program cannot draw or export is refused; the
// map's size then stays as it was, as for a file that is not a map.
Load ReadMapSize(DosFile& file, HexMap& map) {
  const std::int16_t oldWidth = map.width;
  std::int32_t width = 0, length = 0;
  if (!ReadNumberLine(file, width)) return Load::Failed;
  if (!InRange(width, kMinMapWidth, kMaxMapWidth)) return Load::BadSize;
  map.width = static_cast<std::int16_t>(width);
  if (!ReadNumberLine(file, length)) return Load::Failed;
  if (!InRange(length, kMinMapLength, kMaxMapLength)) {
    map.width = oldWidth;
    return Load::BadSize;
  }
  map.length = static_cast<std::int16_t>(length);
  return Load::Done;
}

// The cells to the end of the file, inserted in the file's order.
Load ReadCells(DosFile& file, HexMap& map) {
  std::string name;
  while (!Eof(file)) {
    std::int32_t key = 0;
    if (!ReadNumberLine(file, key)) return Load::Failed;
    ReadLine(file, name, kNameLineLength);
    if (PeekIOResult() != 0) return Load::Failed;
    MapCell cell;
    cell.key = static_cast<CellKey>(static_cast<std::uint32_t>(key) & 0xFFFF);
    cell.iconName = name;
    if (!InsertCell(cell, map.root)) return Load::OutOfMemory;
  }
  return Load::Done;
}

Load ReadMapFile(DosFile& file, HexMap& map) {
  std::string magic;
  ReadLine(file, magic, kMagicLineLength);
  if (PeekIOResult() != 0) return Load::Failed;
  if (magic != kMagic) return Load::NotAMap;
  Load result = ReadMapSize(file, map);
  if (result == Load::Done) result = ReadCells(file, map);
  return result;
}

// Opens, reads and closes the named file; shows nothing. Code: the code of the failed
// operation when the result is Failed; nothing is left pending.
Load ReadNamedMapFile(std::string_view fileName, HexMap& map, int& code) {
  DosFile file;
  OpenRead(file, fileName);
  Load result = PeekIOResult() == 0 ? ReadMapFile(file, map) : Load::Failed;
  code = IOResult();
  if (file.handle != nullptr) Close(file);
  const int closeCode = IOResult();
  if (result == Load::Done && closeCode != 0) {
    result = Load::Failed;
    code = closeCode;
  }
  return result;
}

void ClearWorkArea() {
  WorkAreaView();
  SetFillStyle(SolidFill, BackColor);
  Bar(0, 0, WorkWidth, WorkHeight);
}

}  // namespace

void WriteMapFile(DosFile& file, const HexMap& map) {
  WriteLine(file, kMagic);
  WriteLine(file, std::to_string(map.width));
  WriteLine(file, std::to_string(map.length));
  ForEachCellPreOrder(map.root, [&file](const MapCell& cell) {
    WriteLine(file, std::to_string(cell.key));
    WriteLine(file, cell.iconName.view());
    return PeekIOResult() == 0;
  });
}

bool AskSaveChanges(HexMap& map) {
  if (!map.changed) return true;
  switch (AskSaveQuestion("You have made changes to the current map.",
                          "Press [Esc] to escape. Save changes (Y)?")) {
    case SaveAnswer::Yes:
      SaveMapDialog(map);
      return !map.changed;
    case SaveAnswer::No:
      return true;
    case SaveAnswer::Escape:
      break;
  }
  return false;
}

void SaveMapDialog(HexMap& map) {
  for (;;) {
    if (map.root == nullptr) {
      ShowWarning("Nothing to save!  Press any key to continue...");
      return;
    }
    if (!AskFileName(
            "Enter the filename to SAVE the hex map to. [Esc] to exit. [F1] for a directory.",
            CurrentMapFile))
      return;
    if (CurrentMapFile.empty()) continue;
    ShowMessage("Saving...");
    if (!ConfirmOverwrite(CurrentMapFile)) continue;
    if (SaveMapFile(map, CurrentMapFile)) {
      map.changed = false;
      return;
    }
  }
}

void LoadMapDialog(HexMap& map) {
  if (!AskSaveChanges(map)) return;
  while (AskFileName(
      "Enter the filename to LOAD the hex map from. [Esc] to exit. [F1] for a directory.",
      CurrentMapFile)) {
    if (LoadMap(map, CurrentMapFile)) return;
  }
}

bool LoadMap(HexMap& map, std::string_view fileName) {
  if (fileName.empty()) return false;
  map.editorStateSaved = false;
  map.redrawPending = true;
  ShowMessage("Loading map...");
  OutTextFixed(0, 12, fileName);
  ClearMap(map.root);
  ClearWorkArea();
  int code = 0;
  switch (ReadNamedMapFile(fileName, map, code)) {
    case Load::Done:
      map.changed = false;
      return true;
    case Load::NotAMap:
      ShowWarning("Not a hex map! Press any key to continue...");
      return false;
    case Load::BadSize:
      ShowWarning("Map size out of range! Press any key to continue...");
      return false;
    case Load::Failed:
      ShowIoError(code);
      break;
    case Load::OutOfMemory:  // the heap's hook has told the user
      break;
  }
  // A partly read map is discarded.
  ClearMap(map.root);
  return false;
}

bool ReadMapQuietly(std::string_view fileName, HexMap& map, std::string& problem) {
  ClearMap(map.root);
  int code = 0;
  switch (ReadNamedMapFile(fileName, map, code)) {
    case Load::Done:
      map.changed = false;
      return true;
    case Load::NotAMap:
      problem = "not a hex map (its first line is not " + std::string(kMagic) + ")";
      break;
    case Load::BadSize:
      problem = "map size out of range (width " + std::to_string(kMinMapWidth) + " to " +
                std::to_string(kMaxMapWidth) + ", length " + std::to_string(kMinMapLength) +
                " to " + std::to_string(kMaxMapLength) + ")";
      break;
    case Load::Failed:
      problem = IoErrorDescription(code);
      break;
    case Load::OutOfMemory:
      problem = "not enough memory";
      break;
  }
  ClearMap(map.root);
  return false;
}
