#pragma once
// The icon library: icons in ascending name order, each owning a list of pen commands.
// Both lists are doubly linked heap records from the program heap. The operations take the
// caller's cursor by reference and leave it on the element they created, or on the element
// that followed a deleted one; the editors rely on exactly that.
//
// When a record cannot be allocated the heap's failure hook (installed by the program) has
// already shown the memory message; the operation then returns false and leaves the list and
// the cursor as they were.

#include <cstdint>
#include <string>
#include <string_view>

// A string of at most 8 characters held inside its record, so that a heap record needs no
// allocation of its own. Longer text is cut to its first 8 characters when it is stored.
struct ShortString {
  static constexpr std::size_t kCapacity = 8;

  std::uint8_t length = 0;
  char chars[kCapacity] = {};

  ShortString() = default;
  ShortString(std::string_view text);
  ShortString(const char* text) : ShortString(std::string_view(text)) {}
  ShortString(const std::string& text) : ShortString(std::string_view(text)) {}

  std::string_view view() const { return {chars, length}; }
  std::string str() const { return std::string(view()); }
  bool empty() const { return length == 0; }
};

bool operator==(const ShortString& a, const ShortString& b);

using IconName = ShortString;

// Byte by byte as unsigned character codes, case-sensitive; a prefix sorts first (A, AB, B).
// Negative when A sorts before B, 0 when equal, positive when after.
int CompareIconNames(const IconName& a, const IconName& b);

struct IconCommand {
  ShortString Text;        // as written, e.g. D3,-2
  std::uint16_t Code = 0;  // ParseCommand of Text (icon_command.h)
  std::int16_t PenX = 0;   // pen on the editing grid after this command; the editor's own
  std::int16_t PenY = 0;
  IconCommand* Next = nullptr;
  IconCommand* Prev = nullptr;
};

struct IconDef {
  IconName Name;
  IconCommand* Commands = nullptr;  // first command, or none
  IconDef* Next = nullptr;
  IconDef* Prev = nullptr;
};

// The first icon, or none when the library is empty.
using IconLibrary = IconDef*;

// Module state of the icon subsystem, alive for the whole run.
extern IconLibrary Icons;
extern bool IconsChanged;
extern bool ShowIconGrid;
extern std::string CurrentIconFile;

// Walks in name order and stops at the first name that is not smaller than Name.
IconDef* FindIcon(IconLibrary library, const IconName& name);
bool IconExists(IconLibrary library, const IconName& name);

// Inserts a new icon without commands before the first icon whose name is not smaller (the
// walk starts at the first icon, whatever Cursor held); Cursor then refers to it. The caller
// makes sure that the name is not yet present.
bool AddIcon(IconLibrary& library, IconDef*& cursor, const IconName& name);

// AddIcon for a name that sorts after every icon present, without the walk: Last is the
// library's last icon, none for an empty library. A load of a file written in
// name order adds each icon this way, so that it takes time in proportion to the file.
bool AppendIcon(IconLibrary& library, IconDef*& cursor, IconDef* last, const IconName& name);

// The last icon of Library, or none when it is empty.
IconDef* LastIcon(IconLibrary library);

// Frees the icon under Cursor with all its commands. Cursor moves to the following icon, to
// the preceding one when the last was removed, to none when the library is now empty. An
// empty library or a cursor on none changes nothing.
void DeleteIcon(IconLibrary& library, IconDef*& cursor);

// DeleteIcon on the first icon until the library is empty.
void ClearIconLibrary(IconLibrary& library);

// The list is referenced by its first element (an icon's Commands). The new element holds
// copies of Record's Text, Code, PenX and PenY; Cursor then refers to it. Into an empty list
// it goes as the only element. With a cursor on none in a non-empty list, both append.
bool InsertCommandAfter(IconCommand*& list, IconCommand*& cursor, const IconCommand& record);
bool InsertCommandBefore(IconCommand*& list, IconCommand*& cursor, const IconCommand& record);

// Removes the element under Cursor. Cursor moves to the following element, to the preceding
// one when the last was removed, to none when the list is now empty. An empty list or a
// cursor on none changes nothing.
void DeleteCommand(IconCommand*& list, IconCommand*& cursor);

void ClearCommands(IconCommand*& list);

// Moves Cursor to the preceding element when there is one; otherwise it stays.
void PreviousCommand(IconCommand*& cursor);

// The last element of List, or none when it is empty.
IconCommand* LastCommand(IconCommand* list);
