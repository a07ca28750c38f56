#pragma once
// The icon file. The file is text, one item per line, lines ended by CR LF (read with CR LF
// or LF alone):
//   ICONVER1.0
//   then per icon, in library order: ICON, the name, one line per command text, ENDICON
// Only the command texts are stored; the codes are rebuilt by ParseCommand on reading.
// Loading merges into the library: an icon whose name is already present is skipped.
// Reading and writing report results; the screens (icon_editor/icon_file_dialogs.h) and the
// batch export turn them into messages.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/dos_files.h"
#include "icons/icon_library.h"

// The first line of every icon file.
inline constexpr std::string_view kIconFileHeader = "ICONVER1.0";

enum class IconFileError {
  None,
  NotAnIconFile,  // the first line is not the header
  Io,             // a file operation failed with ioCode
  OutOfMemory,    // an icon or command found no room in the heap (the heap's hook was called)
};

struct IconReadResult {
  IconFileError error = IconFileError::None;
  int ioCode = 0;  // the DOS code of the failed operation, for Io
  // The line reading failed on, counted from 1 (1 is the header); 0 when the file could not
  // be opened or closed, or nothing failed.
  long line = 0;
};

// What the reading goes past, told as it meets it.
enum class IconNoticeKind {
  Skipped,          // an icon of that name is already in the library; its lines are skipped
  BadCommand,       // a command line that does not parse is dropped
  MissingIconWord,  // a line where ICON should stand: the reading of icons stops there
};

// The texts are valid during the call that tells the notice.
struct IconNotice {
  IconNoticeKind kind;
  std::string_view iconName;  // the icon skipped, or the one the bad command is in
  std::string_view message;   // ParseCommand's message, for BadCommand
  long line = 0;
};

using IconNoticeSink = std::function<void(const IconNotice& notice)>;

// Adds the icons of the named file to the library; nothing is shown and nothing waits.
// Notice is called for each thing the reading goes past, in the file's order, before
// reading goes on. A failure ends the reading; the icons read before it stay in the library.
IconReadResult ReadIconFile(IconLibrary& library, std::string_view name,
                            const IconNoticeSink& notice);
// The same from File, open for reading, which is closed afterwards.
IconReadResult ReadIconFile(IconLibrary& library, DosFile& file, const IconNoticeSink& notice);

// Writes every line of the library to File, which is open for writing; stops at the first
// failing line, whose code stays pending.
void WriteIconFile(DosFile& file, IconLibrary library);

// A notice as one line of text, the same on the screen and in the export's warnings, e.g.
// "HILL is already in memory, skipping...".
std::string IconNoticeText(const IconNotice& notice);
// A failed read in a few words for a line of text, e.g. "not an icon file (its first line is
// not ICONVER1.0)"; empty for a read that succeeded.
std::string IconReadProblem(const IconReadResult& result);

// Reads the named file as ReadIconFile does, for the batch export, where any failure fails
// the load, since a batch run must not draw from part of a file. False with Problem saying
// why (IconReadProblem); the notices are added to Warnings, one line each.
bool ReadIconFileQuietly(IconLibrary& library, std::string_view name, std::string& problem,
                         std::vector<std::string>& warnings);
