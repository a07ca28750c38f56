#include "icon_editor/icon_file_dialogs.h"

#include "icons/icon_file.h"
#include "icons/icon_history.h"
#include "platform/graphics.h"
#include "platform/sound.h"
#include "ui/feedback.h"
#include "ui/file_name_prompt.h"
#include "ui/io_error.h"
#include "ui/message_lines.h"
#include "ui/save_dialog.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

std::string IconFileName;

namespace {

constexpr int kSkipPauseMs = 800;

std::size_t IconCount(IconLibrary library) {
  std::size_t count = 0;
  for (const IconDef* icon = library; icon != nullptr; icon = icon->Next) ++count;
  return count;
}

SaveSubject IconSubject(IconLibrary library) {
  return SaveSubject{
      "Enter the filename to SAVE the icon(s) to. [Esc] to exit. [F1] for a directory.",
      "You have made changes to the current icons.",
      "Press [Esc] to escape. Save changes (Y/N)?",
      library == nullptr,
      &IconsChanged,
      &IconHistory,
      &CurrentIconFile,
      [library](DosFile& file) { WriteIconFile(file, library); },
      nullptr,  // no companion
      &IconFileName,
  };
}

// A skipped icon is told without a key wait; the rest wait for a key.
void ShowNotice(const IconNotice& notice) {
  if (notice.kind == IconNoticeKind::Skipped) {
    ShowMessage(IconNoticeText(notice));
    Beep();
    Delay(kSkipPauseMs);
  } else {
    ShowWarning(IconNoticeText(notice), kPressAnyKey);
  }
}

// The message for a failed read; a library too large for the heap has had its message from
// the heap's hook.
void ShowReadFailure(const IconReadResult& result) {
  switch (result.error) {
    case IconFileError::None:
    case IconFileError::OutOfMemory:
      break;
    case IconFileError::NotAnIconFile:
      ShowWarning("Not an icon file or wrong version! Press any key to continue...");
      break;
    case IconFileError::Io:
      ShowIoError(result.ioCode);
      break;
  }
}

}  // namespace

bool SaveIconFile(IconLibrary library, std::string_view name) {
  return SaveToFile(name, [library](DosFile& file) { WriteIconFile(file, library); });
}

bool LoadIconFile(IconLibrary& library, std::string_view name, std::string* problem) {
  if (name.empty()) return false;
  ShowMessage("Loading icons...");
  SetColor(DrawColor);
  OutTextFixed(0, 12, name);
  const std::size_t before = IconCount(library);
  const IconReadResult result = ReadIconFile(library, name, ShowNotice);
  ShowReadFailure(result);
  // A read error among the icons ends them but not the load: the icons read so far stay.
  const bool loaded =
      result.error == IconFileError::None || (result.error == IconFileError::Io && result.line > 1);
  if (loaded) {
    IconsChanged = false;
    IconFileName = name;
  }
  // The history cannot undo icons it never saw come in.
  if (loaded || IconCount(library) != before) ClearUndoLog(IconHistory, loaded);
  if (!loaded && problem != nullptr) *problem = IconReadProblem(result);
  return loaded;
}

void SaveIconsDialog(IconLibrary library) { RunSaveDialog(IconSubject(library)); }

QuickSaveResult QuickSaveIcons(IconLibrary library) { return QuickSave(IconSubject(library)); }

void LoadIconsDialog(IconLibrary& library) {
  if (!AskSaveIconChanges(library)) return;
  while (AskFileName(
      "Enter the filename to LOAD the icon(s) from. [Esc] to exit. [F1] for a directory.",
      CurrentIconFile)) {
    if (LoadIconFile(library, CurrentIconFile)) return;
  }
}

bool AskSaveIconChanges(IconLibrary library) {
  return AskAboutUnsavedChanges(IconSubject(library));
}
