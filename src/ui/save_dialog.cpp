/*
 * Runs a save from file name to finished file and reports the outcome through the subject's
 * changed flag, which the unsaved-changes question reads afterwards.
 */
#include "ui/save_dialog.h"

#include "ui/file_name_prompt.h"
#include "ui/io_error.h"
#include "ui/message_lines.h"
#include "ui/safe_save.h"

bool SaveToFile(std::string_view name, const FileWriter& write) {
  if (name.empty()) return false;
  ShowMessage("Saving...");
  if (!ConfirmOverwrite(name)) return false;
  SafeSave save;
  // A failure in any of the three steps leaves its code pending for CheckIoError below; the commit
  // also catches one left by write.
  if (BeginSafeSave(save, name)) {
    write(save.file);
    if (CommitSafeSave(save)) return true;
  }
  CheckIoError();
  return false;
}

void RunSaveDialog(const SaveSubject& subject) {
  if (subject.empty) {
    ShowWarning("Nothing to save!  Press any key to continue...");
    return;
  }
  // A declined overwrite asks for a name again, just as a failure does.
  while (AskFileName(subject.savePrompt, *subject.fileName)) {
    if (SaveToFile(*subject.fileName, subject.write)) {
      *subject.changed = false;
      if (subject.history != nullptr) MarkUndoSaved(*subject.history);
      return;
    }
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
