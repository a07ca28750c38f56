#include "icons/icon_file.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/dos_files.h"
#include "icons/icon_command.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "ui/feedback.h"
#include "ui/file_name_prompt.h"
#include "ui/io_error.h"
#include "ui/message_lines.h"
#include "ui/safe_save.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

namespace {

constexpr std::string_view kHeader = kIconFileHeader;
constexpr std::string_view kIconWord = "ICON";
constexpr std::string_view kEndIconWord = "ENDICON";
constexpr std::size_t kHeaderLineLength = 255;
constexpr std::size_t kItemLineLength = 8;  // names and commands hold 8 characters
constexpr int kSkipPauseMs = 800;

// Writes every line of the library; stops at the first failing line, whose code stays
// pending.
void WriteIconLines(DosFile& file, IconLibrary library) {
  WriteLine(file, kHeader);
  for (const IconDef* icon = library; icon != nullptr; icon = icon->Next) {
    WriteLine(file, kIconWord);
    WriteLine(file, icon->Name.view());
    for (const IconCommand* c = icon->Commands; c != nullptr && PeekIOResult() == 0; c = c->Next)
      WriteLine(file, c->Text.view());
    WriteLine(file, kEndIconWord);
    if (PeekIOResult() != 0) return;
  }
}

// Where the reader's messages go. On the screen (Quiet false): the message lines, the I/O
// error window and key waits. Quiet, for the batch export: a failure's reason goes to
// Problem and what the load goes past to Warnings, one line each, and nothing waits.
struct ReadReport {
  bool quiet = false;
  std::string* problem = nullptr;
  std::vector<std::string>* warnings = nullptr;
};

// Reads (and so clears) the pending file result; true after reporting a failure.
bool ReportIoError(const ReadReport& report) {
  if (!report.quiet) return CheckIoError();
  const int code = IOResult();
  if (code == 0) return false;
  *report.problem = IoErrorDescription(code);
  return true;
}

void ReportWarning(const ReadReport& report, const std::string& first,
                   std::string_view second = {}) {
  if (report.quiet)
    report.warnings->push_back(first);
  else
    ShowWarning(first, second);
}

// Reads one item line, cut to 8 characters. False after reporting an I/O error.
bool ReadItem(const ReadReport& report, DosFile& file, std::string& line) {
  ReadLine(file, line, kItemLineLength);
  return !ReportIoError(report);
}

// How reading goes on after a part of the file: on, stopped (by a read error, already
// shown, or a missing keyword), or out of memory (the heap's hook has told the user).
enum class Step { Continue, Stop, OutOfMemory };

// Skips the lines of an icon already in memory, up to its ENDICON or the end of the file.
Step SkipIcon(const ReadReport& report, DosFile& file, const std::string& name) {
  if (report.quiet) {
    report.warnings->push_back(name + " is already in memory, skipping...");
  } else {
    ShowMessage(name + " is already in memory, skipping...");
    Beep();
    Delay(kSkipPauseMs);
  }
  std::string line;
  do {
    if (!ReadItem(report, file, line)) return Step::Stop;
  } while (line != kEndIconWord && !Eof(file));
  return Step::Continue;
}

// Reads the commands of a new icon up to its ENDICON. A line after which the file ends is
// not acted upon. Bad commands are dropped with a message.
Step ReadCommands(const ReadReport& report, DosFile& file, IconDef& icon) {
  IconCommand* cursor = nullptr;
  std::string line;
  for (;;) {
    if (!ReadItem(report, file, line)) return Step::Stop;
    if (Eof(file) || line == kEndIconWord) return Step::Continue;
    IconCommand record;
    std::string message;
    if (!ParseCommand(line, record.Code, message)) {
      ReportWarning(report, "Error in " + icon.Name.str() + "! " + message, kPressAnyKey);
      continue;
    }
    record.Text = line;
    if (!InsertCommandAfter(icon.Commands, cursor, record)) return Step::OutOfMemory;
  }
}

// The icon loop after the header: ICON, the name, the commands, ENDICON, for each icon.
// Files are written in name order, so an icon read normally sorts after the last one of the
// library: it is new, and goes at the end without a walk from the first icon.
Step ReadIcons(const ReadReport& report, DosFile& file, IconLibrary& library) {
  std::string line, name;
  IconDef* last = LastIcon(library);
  if (!ReadItem(report, file, line)) return Step::Stop;
  while (!Eof(file)) {
    if (line != kIconWord) {
      ReportWarning(report, "Missing command word \"ICON\" in file!", kPressAnyKey);
      return Step::Stop;
    }
    if (!ReadItem(report, file, name)) return Step::Stop;
    const bool atEnd = last == nullptr || CompareIconNames(last->Name, name) < 0;
    Step step;
    if (!atEnd && IconExists(library, name)) {
      step = SkipIcon(report, file, name);
    } else {
      IconDef* icon = nullptr;
      if (!(atEnd ? AppendIcon(library, icon, last, name) : AddIcon(library, icon, name)))
        return Step::OutOfMemory;
      if (atEnd) last = icon;
      step = ReadCommands(report, file, *icon);
    }
    if (step != Step::Continue) return step;
    if (!ReadItem(report, file, line)) return Step::Stop;
  }
  return Step::Continue;
}

// Opens Name and reads the header, then the icons; once open, the file is closed on every
// way out. Problem (quiet) or the screen (not quiet) has been told of a failure.
bool ReadIconLines(const ReadReport& report, std::string_view name, IconLibrary& library) {
  DosFile file;
  OpenRead(file, name);
  if (ReportIoError(report)) return false;
  std::string header;
  ReadLine(file, header, kHeaderLineLength);
  bool headerRead = !ReportIoError(report);
  if (headerRead && header != kHeader) {
    headerRead = false;
    if (report.quiet)
      *report.problem = "not an icon file (its first line is not " + std::string(kHeader) + ")";
    else
      ShowWarning("Not an icon file or wrong version! Press any key to continue...");
  }
  // A read error or a missing keyword ends the icons but not the load: the icons read so
  // far stay, and the load succeeds when the file closes. Running out of memory fails it,
  // since the library then lacks part of the file.
  const Step end = headerRead ? ReadIcons(report, file, library) : Step::Stop;
  // Quiet, a read error fails the load: a batch run must not draw from part of a file.
  const bool readFailed = report.quiet && !report.problem->empty();
  Close(file);
  const bool closed = !ReportIoError(report);
  if (end == Step::OutOfMemory && report.quiet) *report.problem = "not enough memory";
  return headerRead && closed && !readFailed && end != Step::OutOfMemory;
}

}  // namespace

bool WriteIconFile(IconLibrary library, std::string_view name) {
  if (name.empty()) return false;
  ShowMessage("Saving...");
  if (!ConfirmOverwrite(name)) return false;
  SafeSave save;
  if (!BeginSafeSave(save, name)) {
    CheckIoError();
    return false;
  }
  WriteIconLines(save.file, library);
  if (!CommitSafeSave(save)) {
    CheckIoError();
    return false;
  }
  return true;
}

bool ReadIconFile(IconLibrary& library, std::string_view name) {
  if (name.empty()) return false;
  ShowMessage("Loading icons...");
  SetColor(DrawColor);
  OutTextFixed(0, 12, name);
  if (!ReadIconLines(ReadReport{}, name, library)) return false;
  IconsChanged = false;
  return true;
}

bool ReadIconFileQuietly(IconLibrary& library, std::string_view name, std::string& problem,
                         std::vector<std::string>& warnings) {
  problem.clear();
  return ReadIconLines(ReadReport{true, &problem, &warnings}, name, library);
}

void SaveIconsDialog(IconLibrary library) {
  for (;;) {
    if (library == nullptr) {
      ShowWarning("Nothing to save!  Press any key to continue...");
      return;
    }
    if (!AskFileName(
            "Enter the filename to SAVE the icon(s) to. [Esc] to exit. [F1] for a directory.",
            CurrentIconFile))
      return;
    if (WriteIconFile(library, CurrentIconFile)) {
      IconsChanged = false;
      return;
    }
  }
}

void LoadIconsDialog(IconLibrary& library) {
  if (!AskSaveIconChanges(library)) return;
  while (AskFileName(
      "Enter the filename to LOAD the icon(s) from. [Esc] to exit. [F1] for a directory.",
      CurrentIconFile)) {
    if (ReadIconFile(library, CurrentIconFile)) return;
  }
}

bool AskSaveIconChanges(IconLibrary library) {
  if (!IconsChanged) return true;
  switch (AskSaveQuestion("You have made changes to the current icons.",
                          "Press [Esc] to escape. Save changes (Y/N)?")) {
    case SaveAnswer::Yes:
      SaveIconsDialog(library);
      return !IconsChanged;
    case SaveAnswer::No:
      return true;
    case SaveAnswer::Escape:
      break;
  }
  return false;
}
