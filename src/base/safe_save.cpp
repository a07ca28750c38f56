#include "base/safe_save.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/dos_errors.h"

namespace {

constexpr char kGroupBackup[] = ".$$~";

// The temporary file of the save under way, if any. A run that ends in the middle of a save
// (a headless script that runs out while an export asks whether to cancel) must not leave
// it behind; the target itself is untouched until the rename.
std::string pendingTemporary;

void ErasePendingTemporary() {
  if (!pendingTemporary.empty()) std::remove(pendingTemporary.c_str());
}

void SetPendingTemporary(const std::string& path) {
  static const bool registered = std::atexit(ErasePendingTemporary) == 0;
  (void)registered;
  pendingTemporary = path;
}

}  // namespace

std::string SafeSaveTemporaryName(std::string_view target) {
  const std::string file = FollowLinks(target);
  return (file.empty() ? std::string(target) : file) + ".$$$";
}

bool BeginSafeSave(SafeSave& save, std::string_view target) {
  if (PeekIOResult() != 0) return false;
  // A symbolic link stays what it is: the file it leads to gets the new content, and the
  // temporary file is written beside that file, so that the rename replaces it and not
  // the link. A dangling link gets its file.
  save.target = FollowLinks(target);
  if (save.target.empty()) {
    SetIOResult(kPathNotFound);  // links that go round in a loop
    return false;
  }
  save.temporary = save.target + ".$$$";
  // Only a file is replaced. A directory, FIFO, device or socket in its place is refused
  // as the loads refuse it, before anything is created. The name itself is looked at too:
  // the links of /proc (behind /dev/stdout) name a pipe or a socket by no path.
  if (IsSpecialFile(target) || IsSpecialFile(save.target)) {
    SetIOResult(kAccessDenied);
    return false;
  }
  // The rename would replace a file whatever its own permissions say. A file that may not
  // be written (one made read-only) refuses the save with its code, as writing over it in
  // place would; opening it for appending writes nothing.
  if (FileExists(save.target)) {
    DosFile probe;
    Append(probe, save.target);
    if (PeekIOResult() != 0) return false;
    Close(probe);
    if (PeekIOResult() != 0) return false;
  }
  Rewrite(save.file, save.temporary);
  if (PeekIOResult() != 0) return false;
  SetPendingTemporary(save.temporary);
  return true;
}

bool CommitSafeSave(SafeSave& save) {
  if (PeekIOResult() != 0) {
    AbandonSafeSave(save);
    return false;
  }
  Flush(save.file);
  if (PeekIOResult() != 0) {
    AbandonSafeSave(save);
    return false;
  }
  Close(save.file);
  if (PeekIOResult() == 0) RenameFile(save.temporary, save.target);
  if (PeekIOResult() != 0) {
    AbandonSafeSave(save);
    return false;
  }
  SetPendingTemporary("");
  return true;
}

bool CommitSafeSaveGroup(SafeSave* const* saves, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (PeekIOResult() == 0) Flush(saves[i]->file);
    if (PeekIOResult() == 0) Close(saves[i]->file);
    if (PeekIOResult() != 0) return false;
  }
  // The old targets are moved aside first, so that a failure half way can put them back.
  std::vector<bool> existed(count, false);
  std::size_t renamed = 0;
  for (; renamed < count; ++renamed) {
    const SafeSave& save = *saves[renamed];
    existed[renamed] = FileExists(save.target);
    if (existed[renamed]) RenameFile(save.target, save.target + kGroupBackup);
    if (PeekIOResult() != 0) break;
    RenameFile(save.temporary, save.target);
    if (PeekIOResult() != 0) {
      const int code = IOResult();
      if (existed[renamed]) RenameFile(save.target + kGroupBackup, save.target);
      IOResult();
      SetIOResult(code);
      break;
    }
  }
  const bool complete = renamed == count;
  const int code = IOResult();
  for (std::size_t i = 0; i < renamed; ++i) {
    const std::string& target = saves[i]->target;
    if (complete) {
      if (existed[i]) EraseFile(target + kGroupBackup);
    } else if (existed[i]) {
      RenameFile(target + kGroupBackup, target);
    } else {
      EraseFile(target);
    }
    IOResult();
  }
  SetIOResult(code);
  if (complete) SetPendingTemporary("");
  return complete;
}

bool CommitSafeSaveRemoving(SafeSave& save, std::string_view obsolete) {
  const std::string aside = std::string(obsolete) + kGroupBackup;
  if (PeekIOResult() == 0) RenameFile(obsolete, aside);
  if (CommitSafeSave(save)) {
    EraseFile(aside);
    IOResult();  // a backup left behind harms nothing
    return true;
  }
  const int code = IOResult();
  if (FileExists(aside)) RenameFile(aside, obsolete);
  IOResult();
  SetIOResult(code);
  return false;
}

void AbandonSafeSave(SafeSave& save) {
  const int code = IOResult();
  if (save.file.handle != nullptr) Close(save.file);
  IOResult();
  if (FileExists(save.temporary)) EraseFile(save.temporary);
  IOResult();
  SetPendingTemporary("");
  SetIOResult(code);
}

SafeSaveResult WriteThroughSafeSave(std::string_view name, const SafeSaveWriter& write) {
  SafeSaveResult result;
  SafeSave save;
  result.begun = BeginSafeSave(save, name);
  if (result.begun) {
    if (write(save.file))
      result.written = CommitSafeSave(save);
    else
      AbandonSafeSave(save);
  }
  result.ioError = IOResult();
  return result;
}
