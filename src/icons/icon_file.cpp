#include "icons/icon_file.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/dos_errors.h"
#include "icons/icon_command.h"

namespace {

constexpr std::string_view kIconWord = "ICON";
constexpr std::string_view kEndIconWord = "ENDICON";
constexpr std::size_t kHeaderLineLength = 255;
constexpr std::size_t kItemLineLength = 8;  // names and commands hold 8 characters

// A file being read, where the reading is, and how it ended.
struct IconReader {
  DosFile& file;
  const IconNoticeSink& notice;
  IconReadResult result;
  long itemLine = 0;  // the line of the item read last

  bool Fail(IconFileError error, long line) {
    result.error = error;
    result.line = line;
    return false;
  }
  // Reads one line, cut to MaxLength characters. False with the code pending when the read
  // failed.
  bool ReadItem(std::string& line, std::size_t maxLength = kItemLineLength) {
    itemLine = file.line;
    ReadLine(file, line, maxLength);
    return PeekIOResult() == 0 || Fail(IconFileError::Io, itemLine);
  }
  void Tell(IconNoticeKind kind, std::string_view name, std::string_view message = {}) {
    notice(IconNotice{kind, name, message, itemLine});
  }
};

// Skips the lines of an icon already in memory, up to its ENDICON or the end of the file.
bool SkipIcon(IconReader& reader, const std::string& name) {
  reader.Tell(IconNoticeKind::Skipped, name);
  std::string line;
  do {
    if (!reader.ReadItem(line)) return false;
  } while (line != kEndIconWord && !Eof(reader.file));
  return true;
}

// Reads the commands of a new icon up to its ENDICON. A line after which the file ends is
// not acted upon. Bad commands are dropped with a notice.
bool ReadCommands(IconReader& reader, IconDef& icon) {
  IconCommand* cursor = nullptr;
  std::string line, message;
  for (;;) {
    if (!reader.ReadItem(line)) return false;
    if (Eof(reader.file) || line == kEndIconWord) return true;
    IconCommand record;
    if (!ParseCommand(line, record.Code, message)) {
      reader.Tell(IconNoticeKind::BadCommand, icon.Name.view(), message);
      continue;
    }
    record.Text = line;
    if (!InsertCommandAfter(icon.Commands, cursor, record))
      return reader.Fail(IconFileError::OutOfMemory, reader.itemLine);
  }
}

// The icon loop after the header: ICON, the name, the commands, ENDICON, for each icon.
// Files are written in name order, so an icon read normally sorts after the last one of the
// library: it is new, and goes at the end without a walk from the first icon. False when the
// reading failed; a missing keyword ends it with a notice, but is no failure.
bool ReadIcons(IconReader& reader, IconLibrary& library) {
  std::string line, name;
  IconDef* last = LastIcon(library);
  if (!reader.ReadItem(line)) return false;
  while (!Eof(reader.file)) {
    if (line != kIconWord) {
      reader.Tell(IconNoticeKind::MissingIconWord, {});
      return true;
    }
    if (!reader.ReadItem(name)) return false;
    const bool atEnd = last == nullptr || CompareIconNames(last->Name, name) < 0;
    if (!atEnd && IconExists(library, name)) {
      if (!SkipIcon(reader, name)) return false;
    } else {
      IconDef* icon = nullptr;
      if (!(atEnd ? AppendIcon(library, icon, last, name) : AddIcon(library, icon, name)))
        return reader.Fail(IconFileError::OutOfMemory, reader.itemLine);
      if (atEnd) last = icon;
      if (!ReadCommands(reader, *icon)) return false;
    }
    if (!reader.ReadItem(line)) return false;
  }
  return true;
}

// The header, then the icons.
void ReadIconLines(IconReader& reader, IconLibrary& library) {
  std::string header;
  if (!reader.ReadItem(header, kHeaderLineLength)) return;
  if (header != kIconFileHeader) {
    reader.Fail(IconFileError::NotAnIconFile, 1);
    return;
  }
  ReadIcons(reader, library);
}

}  // namespace

IconReadResult ReadIconFile(IconLibrary& library, std::string_view name,
                            const IconNoticeSink& notice) {
  DosFile file;
  OpenRead(file, name);
  if (PeekIOResult() == 0) return ReadIconFile(library, file, notice);
  return IconReadResult{IconFileError::Io, IOResult(), 0};
}

IconReadResult ReadIconFile(IconLibrary& library, DosFile& file, const IconNoticeSink& notice) {
  IconReader reader{file, notice, IconReadResult{}};
  ReadIconLines(reader, library);
  int code = IOResult();
  Close(file);
  const int closeCode = IOResult();
  if (code == 0) code = closeCode;
  // A failure to close, or a read error that only an end-of-file test met, is on no line.
  if (code != 0 && reader.result.error == IconFileError::None) reader.Fail(IconFileError::Io, 0);
  if (reader.result.error == IconFileError::Io) reader.result.ioCode = code;
  return reader.result;
}

void WriteIconFile(DosFile& file, IconLibrary library) {
  WriteLine(file, kIconFileHeader);
  for (const IconDef* icon = library; icon != nullptr; icon = icon->Next) {
    WriteLine(file, kIconWord);
    WriteLine(file, icon->Name.view());
    for (const IconCommand* c = icon->Commands; c != nullptr && PeekIOResult() == 0; c = c->Next)
      WriteLine(file, c->Text.view());
    WriteLine(file, kEndIconWord);
    if (PeekIOResult() != 0) return;
  }
}

std::string IconNoticeText(const IconNotice& notice) {
  switch (notice.kind) {
    case IconNoticeKind::Skipped:
      return std::string(notice.iconName) + " is already in memory, skipping...";
    case IconNoticeKind::BadCommand:
      return "Error in " + std::string(notice.iconName) + "! " + std::string(notice.message);
    case IconNoticeKind::MissingIconWord:
      break;
  }
  return "Missing command word \"ICON\" in file!";
}

std::string IconReadProblem(const IconReadResult& result) {
  switch (result.error) {
    case IconFileError::None:
      break;
    case IconFileError::NotAnIconFile:
      return "not an icon file (its first line is not " + std::string(kIconFileHeader) + ")";
    case IconFileError::Io:
      return SystemErrorText(result.ioCode);
    case IconFileError::OutOfMemory:
      return "not enough memory";
  }
  return {};
}

bool ReadIconFileQuietly(IconLibrary& library, std::string_view name, std::string& problem,
                         std::vector<std::string>& warnings) {
  const IconReadResult result = ReadIconFile(
      library, name, [&](const IconNotice& notice) { warnings.push_back(IconNoticeText(notice)); });
  problem = IconReadProblem(result);
  return result.error == IconFileError::None;
}
