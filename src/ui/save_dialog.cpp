#include "ui/save_dialog.h"

#include "base/safe_save.h"
#include "ui/file_name_prompt.h"
#include "ui/io_error.h"
#include "ui/message_lines.h"
#include "ui/overwrite_question.h"

bool SaveToFile(std::string_view name, const FileWriter& write) {
  if (name.empty()) return false;
  ShowMessage("Saving...");
  if (!ConfirmOverwrite(name)) return false;
  const SafeSaveResult save = WriteThroughSafeSave(name, [&write](DosFile& file) {
    write(file);
    return true;
  });
  if (save.written) return true;
  if (save.ioError != 0) ShowIoError(save.ioError);
  return false;
}

void RunSaveDialog(const SaveSubject& subject) {
  if (subject.empty) {
    ShowWarning("Nothing to save!  Press any key to continue...");
    return;
  }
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
      return !*subject.changed;
    case SaveAnswer::No:
      return true;
    case SaveAnswer::Escape:
      break;
  }
  return false;
}
