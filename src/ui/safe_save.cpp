/*
 * Data goes to a temporary file that is renamed to the target only after flush and close succeed,
 * so a failed write leaves the target as it was.
 */
#include "ui/safe_save.h"

#include <string>

std::string SafeSaveTemporaryName(std::string_view target) { return std::string(target) + ".$$$"; }

bool BeginSafeSave(SafeSave& save, std::string_view target) {
  save.target = std::string(target);
  save.temporary = SafeSaveTemporaryName(target);
  Rewrite(save.file, save.temporary);
  return PeekIOResult() == 0;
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
  return true;
}

void AbandonSafeSave(SafeSave& save) {
  // Clears the pending code so that Close and EraseFile act; it is set again last for the caller
  // to read.
  const int code = IOResult();
  if (save.file.handle != nullptr) Close(save.file);
  IOResult();
  if (FileExists(save.temporary)) EraseFile(save.temporary);
  IOResult();
  SetIOResult(code);
}
