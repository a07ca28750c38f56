// The icon file reader: any content loads into a library that keeps its invariants, with a
// result and notices that say what the reading met, and a second load of the same file adds
// nothing.

#include "fuzz_support.h"
#include "icons/icon_command.h"
#include "icons/icon_file.h"
#include "icons/icon_library.h"

namespace {

long lines = 0;  // of the input

// A notice is told on a line of the input, about an icon name as the file holds it.
void CheckNotice(const IconNotice& notice) {
  if (notice.line < 1 || notice.line > lines || notice.iconName.size() > 8) abort();
  if ((notice.kind == IconNoticeKind::BadCommand) == notice.message.empty()) abort();
}

int Count(IconLibrary library) {
  int count = 0;
  for (const IconDef* icon = library; icon != nullptr; icon = icon->Next) ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  lines = InputLines(data, size);
  IconLibrary library = nullptr;
  DosFile file = OpenInput(data, size);
  const IconReadResult result = ReadIconFile(library, file, CheckNotice);
  if (result.line < 0 || result.line > lines) abort();
  if ((result.error == IconFileError::None) != IconReadProblem(result).empty()) abort();
  if ((result.error == IconFileError::Io) != (result.ioCode != 0)) abort();
  // Names in order and unique, every code the parse of its text.
  for (const IconDef* icon = library; icon != nullptr; icon = icon->Next) {
    if (icon->Next != nullptr && CompareIconNames(icon->Name, icon->Next->Name) >= 0) abort();
    for (const IconCommand* c = icon->Commands; c != nullptr; c = c->Next) {
      std::uint16_t code = 0;
      std::string message;
      if (!ParseCommand(c->Text.view(), code, message) || code != c->Code) abort();
    }
  }
  const int before = Count(library);
  file = OpenInput(data, size);
  ReadIconFile(library, file, CheckNotice);
  if (Count(library) != before) abort();
  ClearIconLibrary(library);
  return 0;
}
