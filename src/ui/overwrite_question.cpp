/*
 * Probes the name by opening it for reading; the error code decides between going ahead, reporting
 * and asking.
 */
#include "ui/overwrite_question.h"

#include "base/dos_errors.h"
#include "base/dos_files.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/io_error.h"
#include "ui/screen_globals.h"

bool ConfirmOverwrite(std::string_view name) {
  DosFile probe;
  OpenRead(probe, name);
  const int code = IOResult();
  if (code == kFileNotFound) return true;
  if (code != 0) {
    ShowIoError(code);
    return false;
  }
  SetColor(DrawColor);
  OutTextXY(0, 12, "File exists! Overwrite(Y)?");
  Close(probe);
  // Discards a close error, which left pending would make the save's file operations do nothing.
  IOResult();
  const Key key = ReadWholeKey();
  return key == 'Y' || key == 'y';
}
