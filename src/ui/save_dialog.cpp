#include "ui/save_dialog.h"

#include <string>

#include "base/safe_save.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/file_name_prompt.h"
#include "ui/io_error.h"
#include "ui/message_lines.h"
#include "ui/overwrite_question.h"
#include "ui/screen_globals.h"

namespace {

// A companion that could not be read, which a save asks about before replacing it.
bool IsGuarded(const CompanionSave& companion, const std::string& companionName) {
  return companion.guarded && companion.guarded(companionName) && FileExists(companionName);
}

bool ConfirmReplacingGuarded(const CompanionSave& companion, const std::string& companionName) {
  if (!IsGuarded(companion, companionName)) return true;
  ShowMessage("Saving...");  // the overwrite question goes
  SetColor(DrawColor);
  OutTextXY(0, 12, "Companion file unreadable! Replace(Y)?");
  const Key key = ReadWholeKey();
  return key == 'Y' || key == 'y';
}

// The work's file, and its companion when it has one, written through temporary files: both
// as a group when the companion is wanted, else the work's file alone, taking away a
// companion left from before. A failure is in the I/O error window.
bool WriteWork(std::string_view name, const FileWriter& write, const CompanionSave* companion,
               const std::string& companionName) {
  SafeSaveResult save;
  if (companion != nullptr && companion->wanted()) {
    save = WriteGroupThroughSafeSave({std::string(name), companionName},
                                     [&](std::size_t index, DosFile& file) {
                                       (index == 0 ? write : companion->write)(file);
                                       return true;
                                     });
  } else {
    const bool obsolete = companion != nullptr && FileExists(companionName);
    save = WriteThroughSafeSave(
        name,
        [&write](DosFile& file) {
          write(file);
          return true;
        },
        obsolete ? std::string_view(companionName) : std::string_view());
  }
  if (save.written) return true;
  if (save.ioError != 0) ShowIoError(save.ioError);
  return false;
}

std::string CompanionNameFor(const CompanionSave* companion, std::string_view name) {
  return companion != nullptr ? companion->nameFor(name) : std::string();
}

void Saved(const SaveSubject& subject, std::string_view name) {
  *subject.changed = false;
  if (subject.history != nullptr) MarkUndoSaved(*subject.history);
  if (subject.ownName != nullptr) *subject.ownName = name;
}

}  // namespace

bool SaveToFile(std::string_view name, const FileWriter& write, const CompanionSave* companion) {
  if (name.empty()) return false;
  ShowMessage("Saving...");
  if (!ConfirmOverwrite(name)) return false;
  const std::string companionName = CompanionNameFor(companion, name);
  if (companion != nullptr && !ConfirmReplacingGuarded(*companion, companionName)) return false;
  return WriteWork(name, write, companion, companionName);
}

QuickSaveResult QuickSave(const SaveSubject& subject) {
  if (subject.empty || subject.ownName == nullptr || subject.ownName->empty()) {
    RunSaveDialog(subject);
    return QuickSaveResult::Shown;
  }
  const std::string name = *subject.ownName;
  const std::string companionName = CompanionNameFor(subject.companion, name);
  // A companion that could not be read is replaced only after its question, as in the dialog.
  const bool asks = subject.companion != nullptr && IsGuarded(*subject.companion, companionName);
  if (asks && !ConfirmReplacingGuarded(*subject.companion, companionName))
    return QuickSaveResult::Shown;
  if (!WriteWork(name, subject.write, subject.companion, companionName))
    return QuickSaveResult::Shown;
  Saved(subject, name);
  return asks ? QuickSaveResult::Shown : QuickSaveResult::Quiet;
}

void RunSaveDialog(const SaveSubject& subject) {
  if (subject.empty) {
    ShowWarning("Nothing to save!  Press any key to continue...");
    return;
  }
  while (AskFileName(subject.savePrompt, *subject.fileName)) {
    if (SaveToFile(*subject.fileName, subject.write, subject.companion))
      return Saved(subject, *subject.fileName);
  }
}

bool AskAboutUnsavedChanges(const SaveSubject& subject) {
  if (!*subject.changed) return true;
  switch (AskSaveQuestion(subject.changesLine, subject.changesPrompt)) {
    case SaveAnswer::Yes:
      RunSaveDialog(subject);
      // The dialog returns nothing, so the flag tells whether a save succeeded.
      return !*subject.changed;
    case SaveAnswer::No:
      return true;
    case SaveAnswer::Escape:
      break;
  }
  return false;
}
