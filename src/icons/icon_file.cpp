#include "icons/icon_file.h"

#include <cstdint>
#include <string>

#include "icons/icon_command.h"
#include "ui/feedback.h"
#include "ui/file_name_prompt.h"
#include "ui/io_error.h"
#include "ui/message_lines.h"
#include "ui/platform/dos_files.h"
#include "ui/platform/graphics.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/sound.h"
#include "ui/safe_save.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

namespace {

constexpr std::string_view kHeader = "ICONVER1.0";
constexpr std::string_view kIconWord = "ICON";
constexpr std::string_view kEndIconWord = "ENDICON";
constexpr std::size_t kHeaderLineLength = 255;
constexpr std::size_t kItemLineLength = 8;  // names and commands hold 8 characters
constexpr int kSkipPauseMs = 800;

// Writes every line of the library; stops at the first failing line, whose code stays
// pending.
void WriteIconLines(DosFile& file, IconLibrary library) {
  WriteLine(file, kHeader);
  for (const IconDef* icon = library; icon != nullptr; icon = icon->Next) {
    WriteLine(file, kIconWord);
    WriteLine(file, icon->Name.view());
    for (const IconCommand* c = icon->Commands; c != nullptr && PeekIOResult() == 0; c = c->Next)
      WriteLine(file, c->Text.view());
    WriteLine(file, kEndIconWord);
    if (PeekIOResult() != 0) return;
  }
}

// Reads one item line, cut to 8 characters. False after showing an I/O error.
bool ReadItem(DosFile& file, std::string& line) {
  ReadLine(file, line, kItemLineLength);
  return !CheckIoError();
}

// How reading goes on after a part of the file: on, stopped (by a read error, already
// shown, or a missing keyword), or out of memory (the heap's hook has told the user).
enum class Step { Continue, Stop, OutOfMemory };

// Skips the lines of an icon already in memory, up to its ENDICON or the end of the file.
Step SkipIcon(DosFile& file, const std::string& name) {
  ShowMessage(name + " is already in memory, skipping...");
  Beep();
  Delay(kSkipPauseMs);
  std::string line;
  do {
    if (!ReadItem(file, line)) return Step::Stop;
  } while (line != kEndIconWord && !Eof(file));
  return Step::Continue;
}

// Reads the commands of a new icon up to its ENDICON. A line after which the file ends is
// not acted upon. Bad commands are dropped with a message.
Step ReadCommands(DosFile& file, IconDef& icon) {
  IconCommand* cursor = nullptr;
  std::string line;
  for (;;) {
    if (!ReadItem(file, line)) return Step::Stop;
    if (Eof(file) || line == kEndIconWord) return Step::Continue;
    IconCommand record;
    std::string message;
    if (!ParseCommand(line, record.Code, message)) {
      ShowWarning("Error in " + icon.Name.str() + "! " + message, kPressAnyKey);
      continue;
    }
    record.Text = line;
    if (!InsertCommandAfter(icon.Commands, cursor, record)) return Step::OutOfMemory;
  }
}

// The icon loop after the header: ICON, the name, the commands, ENDICON, for each icon.
Step ReadIcons(DosFile& file, IconLibrary& library) {
  std::string line, name;
  if (!ReadItem(file, line)) return Step::Stop;
  while (!Eof(file)) {
    if (line != kIconWord) {
      ShowWarning("Missing command word \"ICON\" in file!", kPressAnyKey);
      return Step::Stop;
    }
    if (!ReadItem(file, name)) return Step::Stop;
    Step step;
    if (IconExists(library, name)) {
      step = SkipIcon(file, name);
    } else {
      IconDef* icon = nullptr;
      if (!AddIcon(library, icon, name)) return Step::OutOfMemory;
      step = ReadCommands(file, *icon);
    }
    if (step != Step::Continue) return step;
    if (!ReadItem(file, line)) return Step::Stop;
  }
  return Step::Continue;
}

// Shows the prompt of a file dialog and edits CurrentIconFile.

}  // namespace

bool WriteIconFile(IconLibrary library, std::string_view name) {
  if (name.empty()) return false;
  ShowMessage("Saving...");
  if (!ConfirmOverwrite(name)) return false;
  SafeSave save;
  if (!BeginSafeSave(save, name)) {
    CheckIoError();
    return false;
  }
  WriteIconLines(save.file, library);
  if (!CommitSafeSave(save)) {
    CheckIoError();
    return false;
  }
  return true;
}

bool ReadIconFile(IconLibrary& library, std::string_view name) {
  if (name.empty()) return false;
  ShowMessage("Loading icons...");
  SetColor(DrawColor);
  OutTextFixed(0, 12, name);
  DosFile file;
  OpenRead(file, name);
  if (CheckIoError()) return false;
  std::string header;
  ReadLine(file, header, kHeaderLineLength);
  bool headerRead = !CheckIoError();
  if (headerRead && header != kHeader) {
    headerRead = false;
    ShowWarning("Not an icon file or wrong version! Press any key to continue...");
  }
  // A read error or a missing keyword ends the icons but not the load: the icons read so
  // far stay, and the load succeeds when the file closes. Running out of memory fails it,
  // since the library then lacks part of the file.
  const Step end = headerRead ? ReadIcons(file, library) : Step::Stop;
  Close(file);
  const bool closed = !CheckIoError();
  if (!headerRead || !closed || end == Step::OutOfMemory) return false;
  IconsChanged = false;
  return true;
}

void SaveIconsDialog(IconLibrary library) {
  for (;;) {
    if (library == nullptr) {
      ShowWarning("Nothing to save!  Press any key to continue...");
      return;
    }
    if (!AskFileName(
            "Enter the filename to SAVE the icon(s) to. [Esc] to exit. [F1] for a directory.",
            CurrentIconFile))
      return;
    if (WriteIconFile(library, CurrentIconFile)) {
      IconsChanged = false;
      return;
    }
  }
}

void LoadIconsDialog(IconLibrary& library) {
  if (!AskSaveIconChanges(library)) return;
  while (AskFileName(
      "Enter the filename to LOAD the icon(s) from. [Esc] to exit. [F1] for a directory.",
      CurrentIconFile)) {
    if (ReadIconFile(library, CurrentIconFile)) return;
  }
}

bool AskSaveIconChanges(IconLibrary library) {
  if (!IconsChanged) return true;
  switch (AskSaveQuestion("You have made changes to the current icons.",
                          "Press [Esc] to escape. Save changes (Y/N)?")) {
    case SaveAnswer::Yes:
      SaveIconsDialog(library);
      return !IconsChanged;
    case SaveAnswer::No:
      return true;
    case SaveAnswer::Escape:
      break;
  }
  return false;
}
