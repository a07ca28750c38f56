#pragma once
// Saving a file without ever destroying the last good copy: the new content goes to a
// temporary file beside the target, which replaces the target by a rename only once it has
// been written, flushed and closed without an error. A failed save leaves the target as it
// was, byte for byte, and removes the temporary file.
//
// The temporary file is the target's name with ".$$$" added (SAMPLE.MAP.$$$), in the same
// directory, so that the rename never crosses devices. A leftover of that name is replaced.
// A target that is a symbolic link is followed first: the file at the end of the link is
// the target (the temporary file sits beside it), and the link stays.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/dos_files.h"

struct SafeSave {
  DosFile file;        // the temporary file, open for writing while the save is under way
  std::string target;  // the file replaced: the name saved under, its links followed
  std::string temporary;
};

// The temporary file of a save under Target: beside the file its links lead to.
std::string SafeSaveTemporaryName(std::string_view target);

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
// first, and only when all are complete are they renamed over their targets, in order. When
// a rename fails, the targets already replaced get their old files back (a target that did
// not exist is removed), so that either all the new files are there or none. False with the
// code of the first failure pending; the caller then abandons every save of the group.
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
// AbandonSafeSave when Write returned false. No code is left pending afterwards.
SafeSaveResult WriteThroughSafeSave(std::string_view name, const SafeSaveWriter& write);
