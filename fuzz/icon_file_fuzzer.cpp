// The icon file reader: any content loads into a library that keeps its invariants.

#include "fuzz_graphics.h"
#include "icons/icon_command.h"
#include "icons/icon_file.h"
#include "icons/icon_library.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteInput("input.ico", data, size);
  IconLibrary library = nullptr;
  ReadIconFile(library, "input.ico");
  // Names in order and unique, every code the parse of its text.
  for (const IconDef* icon = library; icon != nullptr; icon = icon->Next) {
    if (icon->Next != nullptr && CompareIconNames(icon->Name, icon->Next->Name) >= 0) abort();
    for (const IconCommand* c = icon->Commands; c != nullptr; c = c->Next) {
      std::uint16_t code = 0;
      std::string message;
      if (!ParseCommand(c->Text.view(), code, message) || code != c->Code) abort();
    }
  }
  // A second load of the same file adds nothing.
  int before = 0, after = 0;
  for (const IconDef* icon = library; icon != nullptr; icon = icon->Next) ++before;
  ReadIconFile(library, "input.ico");
  for (const IconDef* icon = library; icon != nullptr; icon = icon->Next) ++after;
  if (after != before) abort();
  ClearIconLibrary(library);
  ClearKeyQueue();
  return 0;
}
