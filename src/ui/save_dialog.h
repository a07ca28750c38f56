#pragma once
// The save dialog and the unsaved-changes question that the map and the icon library share,
// each with its own texts, its own flag and its own way of writing the file.

#include <functional>
#include <string>
#include <string_view>

#include "base/dos_files.h"
#include "base/undo_log.h"

// Writes the work's lines to File, which is open for writing; stops at the first failure
// and leaves its code pending.
using FileWriter = std::function<void(DosFile& file)>;

// A second file that belongs with the work, saved beside it so that both are replaced or
// neither.
struct CompanionSave {
  std::function<std::string(std::string_view name)> nameFor;  // its name for the work's file
  // False: no companion is written, and one that is there goes as part of the save.
  std::function<bool()> wanted;
  FileWriter write;
  // True for a companion that must not be replaced or removed without a Y to "Companion
  // file unreadable! Replace(Y)?" (one that could not be read).
  std::function<bool(std::string_view companionName)> guarded;
};

// Saves to Name: "Saving...", the overwrite question when the file exists, then Write
// through a temporary file (base/safe_save.h), together with the companion when one is given.
// True when the file was written completely; false for an empty name (nothing is shown
// then), a No to a question, or a failure, which the I/O error window has shown.
bool SaveToFile(std::string_view name, const FileWriter& write,
                const CompanionSave* companion = nullptr);

// What the dialog and the question work on: the map or the icon library.
struct SaveSubject {
  std::string_view savePrompt;      // the file-name prompt of the save dialog
  std::string_view changesLine;     // the unsaved-changes question's first line
  std::string_view changesPrompt;   // and its second
  bool empty = false;               // nothing to save
  bool* changed = nullptr;          // the unsaved-changes flag; a save clears it
  UndoLog* history = nullptr;       // a save makes its present state the saved one
  std::string* fileName = nullptr;  // the name offered, and the one entered
  FileWriter write;
  const CompanionSave* companion = nullptr;  // none: the work is one file
  std::string* ownName = nullptr;            // the file the work was last saved to or read from
};

// "Nothing to save!" and a key for an empty subject. Otherwise asks for the file name (F1
// for a directory) and saves, again after a failure, until a save succeeds or Esc.
void RunSaveDialog(const SaveSubject& subject);

// Ctrl+S: saves under the work's own name (OwnName) at once, with no prompt and no question,
// through the same safe save. "Nothing to save!" and a key for an empty subject; without an
// own name, the save dialog. Quiet: saved with nothing shown, for the caller to confirm;
// Shown: the message lines were used (the dialog, a message, an I/O error), saved or not.
enum class QuickSaveResult { Quiet, Shown };
QuickSaveResult QuickSave(const SaveSubject& subject);

// True when the caller may go on and discard the work: nothing changed, the work was saved,
// or the user declined to save. False when the user pressed Esc or the save did not happen.
bool AskAboutUnsavedChanges(const SaveSubject& subject);
