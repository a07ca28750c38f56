#pragma once
// Saving a file without ever destroying the last good copy: the new content goes to a
// temporary file beside the target, which replaces the target by a rename only once it has
// been written, flushed and closed without an error. A failed save leaves the target as it
// was, byte for byte, and removes the temporary file.
//
// Each save has a temporary file of its own, created where nothing of its name exists, in
// the target's directory so that the rename never crosses devices: the target's name with
// ".$$$" added (SAMPLE.MAP.$$$), or when that is taken (by another save under way, or a
// leftover, which is left alone) SAMPLE.MAP.1.$$$, SAMPLE.MAP.2.$$$ and so on. Two saves to
// one file at once therefore never share a file: the last to finish replaces the target
// with its complete file. A target that is a symbolic link is followed first: the file at
// the end of the link is the target (the temporary file sits beside it), and the link stays.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dos_files.h"

struct SafeSave {
  DosFile file;        // the temporary file, open for writing while the save is under way
  std::string target;  // the file replaced: the name saved under, its links followed
  std::string temporary;
};

// Creates the temporary file for Target. False with the DOS code pending (IOResult) when it
// cannot be created, when Target exists and may not be written (5 for a read-only file),
// when it is no regular file (5 for a directory, FIFO, device or socket, also at the end
// of a link) or when its links go round in a loop (3); nothing is left behind then.
bool BeginSafeSave(SafeSave& save, std::string_view target);
// Flushes and closes the temporary file and renames it over the target. False with the code
// of the first failure pending; the temporary file is then gone and the target untouched.
// A code already pending when it is called (a failed write) counts as that first failure.
bool CommitSafeSave(SafeSave& save);
// CommitSafeSave for files that belong together: every temporary file is flushed and closed
// first, and only when all are complete are they renamed over their targets, in order, each
// old target first given a second name of its own (TARGET.$$~, a hard link) to go back to.
// When a step fails, the targets already replaced get their old files back (a target that
// did not exist is removed), so that either all the new files are there or none; the second
// names go in either case. The renames hold a lock on the targets' folders, so that two
// groups of the same files committed at once leave all the files of the one that came
// last. False with the code of the first failure pending; the caller then abandons every
// save of the group. Interrupts are not held here: see WriteGroupThroughSafeSave.
bool CommitSafeSaveGroup(SafeSave* const* saves, std::size_t count);
// CommitSafeSave that takes away Obsolete (a file that belonged with the old target) in the
// same move: it is moved aside before the rename and put back when the save fails, so that
// either the new target is there and Obsolete gone, or both old files are as they were.
bool CommitSafeSaveRemoving(SafeSave& save, std::string_view obsolete);
// Closes and erases the temporary file. The code pending before the call stays pending, so
// that the caller can still show it.
void AbandonSafeSave(SafeSave& save);

// What WriteThroughSafeSave did.
struct SafeSaveResult {
  bool begun = false;    // the temporary file was created and Write ran
  bool written = false;  // the new file replaced the target
  int ioError = 0;       // the DOS code of the first failure, taken from IOResult; 0 for none
};

// Writes to the temporary file of a save, open for writing. False drops the save (the
// target stays as it was); a code left pending fails it.
using SafeSaveWriter = std::function<bool(DosFile& file)>;

// The whole safe save of one file: BeginSafeSave for Name, Write, then CommitSafeSave, or
// AbandonSafeSave when Write returned false. With Obsolete named (a file that belonged with
// the old one), CommitSafeSaveRemoving takes it away in the same move. No code is left
// pending afterwards.
SafeSaveResult WriteThroughSafeSave(std::string_view name, const SafeSaveWriter& write,
                                    std::string_view obsolete = {});

// Writes the Index'th file of a group to its temporary file, as SafeSaveWriter does.
using SafeSaveGroupWriter = std::function<bool(std::size_t index, DosFile& file)>;

// The safe save of files that belong together (a Tiled map, its tileset and its image):
// each through its own temporary file, then CommitSafeSaveGroup. SIGINT, SIGTERM and SIGHUP
// are held from the first temporary file until every temporary is renamed or gone, so that
// an interrupt, delivered afterwards, finds all the old files or all the new ones and
// nothing else. Written only when every file was. No code is left pending afterwards.
SafeSaveResult WriteGroupThroughSafeSave(const std::vector<std::string>& names,
                                         const SafeSaveGroupWriter& write);

// Erases the temporary file of every save under way: for a signal handler (it only reads
// fixed buffers and calls unlink), and at exit.
void EraseSafeSaveTemporaries();

// For tests: Hook is called with a count after each step of a group commit that changes a
// name on disk (a second name made, a rename, a second name removed); null for none.
void SetSafeSaveStepHook(void (*hook)(int step));
