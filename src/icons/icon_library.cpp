/*
 * Keeps the icons in one sorted doubly linked list and each icon's commands in another, with the
 * lookups, insertions and deletions on both. The insertions allocate their record before they
 * touch a link, which is why a failed allocation leaves list and cursor unchanged. DeleteIcon and
 * DeleteCommand share Unlink, which joins the neighbours and yields the cursor's next place before
 * the record is freed. FindIcon relies on the name order that AddIcon keeps and that AppendIcon
 * takes on trust from its caller.
 */
#include "icons/icon_library.h"

#include <algorithm>
#include <cstring>

#include "base/memory.h"

IconLibrary Icons = nullptr;
bool IconsChanged = false;
bool ShowIconGrid = false;
std::string CurrentIconFile;

ShortString::ShortString(std::string_view text) {
  // The minimum is taken before the narrowing to 8 bits: a text of 300 characters gives length 8,
  // whereas narrowing first would give 44.
  length = static_cast<std::uint8_t>(std::min(text.size(), kCapacity));
  std::memcpy(chars, text.data(), length);
}

bool operator==(const ShortString& a, const ShortString& b) { return a.view() == b.view(); }

int CompareIconNames(const IconName& a, const IconName& b) {
  const std::size_t common = std::min(a.length, b.length);
  for (std::size_t i = 0; i < common; ++i) {
    // Plain char may be signed; code 0xE4 would then count as -28 and sort before A.
    const auto ca = static_cast<unsigned char>(a.chars[i]);
    const auto cb = static_cast<unsigned char>(b.chars[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // Reached only when one name is a prefix of the other or both are equal: AB against A gives 2 -
  // 1 = 1, so AB sorts after.
  return static_cast<int>(a.length) - static_cast<int>(b.length);
}

IconDef* FindIcon(IconLibrary library, const IconName& name) {
  for (IconDef* icon = library; icon != nullptr; icon = icon->Next) {
    const int order = CompareIconNames(icon->Name, name);
    if (order == 0) return icon;
    // In ascending order a larger name proves the absence: looking for B in A, C stops at C.
    if (order > 0) return nullptr;
  }
  return nullptr;
}

bool IconExists(IconLibrary library, const IconName& name) {
  return FindIcon(library, name) != nullptr;
}

bool AddIcon(IconLibrary& library, IconDef*& cursor, const IconName& name) {
  IconDef* icon = HeapNew<IconDef>();
  if (icon == nullptr) return false;
  icon->Name = name;
  IconDef* before = nullptr;  // the icon the new one follows
  IconDef* after = library;   // the first icon whose name is not smaller
  // The walk stops at an equal name too, so a duplicate would go in front and FindIcon would no
  // longer reach the older icon.
  while (after != nullptr && CompareIconNames(after->Name, name) < 0) {
    before = after;
    after = after->Next;
  }
  icon->Prev = before;
  icon->Next = after;
  if (before != nullptr)
    before->Next = icon;
  else
    library = icon;
  if (after != nullptr) after->Prev = icon;
  cursor = icon;
  return true;
}

// Nothing here checks Last or the order. A Last that has followers would cut them off the list,
// and a name out of order would make FindIcon stop too early.
bool AppendIcon(IconLibrary& library, IconDef*& cursor, IconDef* last, const IconName& name) {
  IconDef* icon = HeapNew<IconDef>();
  if (icon == nullptr) return false;
  icon->Name = name;
  icon->Prev = last;
  if (last != nullptr)
    last->Next = icon;
  else
    library = icon;
  cursor = icon;
  return true;
}

IconDef* LastIcon(IconLibrary library) {
  if (library == nullptr) return nullptr;
  while (library->Next != nullptr) library = library->Next;
  return library;
}

namespace {

// Unlinks Element from the doubly linked list that starts at First and returns where a
// cursor on it goes: the following element, else the preceding one, else none.
template <typename Element>
Element* Unlink(Element*& first, Element* element) {
  if (element->Prev != nullptr)
    element->Prev->Next = element->Next;
  else
    first = element->Next;
  if (element->Next != nullptr) element->Next->Prev = element->Prev;
  // The element's own links are still intact here, so they can name its neighbours after it has
  // left the list.
  return element->Next != nullptr ? element->Next : element->Prev;
}

}  // namespace

void DeleteIcon(IconLibrary& library, IconDef*& cursor) {
  if (library == nullptr || cursor == nullptr) return;
  IconDef* icon = cursor;
  cursor = Unlink(library, icon);
  // The commands go first, because their list is reached through the icon record that is freed
  // next.
  ClearCommands(icon->Commands);
  HeapDelete(icon);
}

void ClearIconLibrary(IconLibrary& library) {
  while (library != nullptr) {
    // A local cursor takes the moves DeleteIcon makes, while Unlink advances the library itself.
    // Cursors the caller holds elsewhere are not reset and must not be used afterwards.
    IconDef* first = library;
    DeleteIcon(library, first);
  }
}

namespace {

// Next and Prev are not copied, so a record that is still linked in a list can serve as the
// source.
IconCommand* CopyCommand(const IconCommand& record) {
  IconCommand* element = HeapNew<IconCommand>();
  if (element == nullptr) return nullptr;
  element->Text = record.Text;
  element->Code = record.Code;
  element->PenX = record.PenX;
  element->PenY = record.PenY;
  return element;
}

// Anchor must not be none. Its old Next is read before the last line overwrites it.
void LinkAfter(IconCommand* anchor, IconCommand* element) {
  element->Prev = anchor;
  element->Next = anchor->Next;
  if (anchor->Next != nullptr) anchor->Next->Prev = element;
  anchor->Next = element;
}

}  // namespace

IconCommand* LastCommand(IconCommand* list) {
  if (list == nullptr) return nullptr;
  while (list->Next != nullptr) list = list->Next;
  return list;
}

bool InsertCommandAfter(IconCommand*& list, IconCommand*& cursor, const IconCommand& record) {
  IconCommand* element = CopyCommand(record);
  if (element == nullptr) return false;
  if (list == nullptr) {
    list = element;
  } else {
    // LinkAfter never changes the list's first element, so List needs an update only in the empty
    // case above.
    LinkAfter(cursor != nullptr ? cursor : LastCommand(list), element);
  }
  cursor = element;
  return true;
}

bool InsertCommandBefore(IconCommand*& list, IconCommand*& cursor, const IconCommand& record) {
  if (cursor == nullptr) return InsertCommandAfter(list, cursor, record);
  IconCommand* element = CopyCommand(record);
  if (element == nullptr) return false;
  element->Next = cursor;
  element->Prev = cursor->Prev;
  if (cursor->Prev != nullptr)
    cursor->Prev->Next = element;
  else
    list = element;
  // Must follow the uses of the cursor's old Prev above, or the preceding element would be lost.
  cursor->Prev = element;
  cursor = element;
  return true;
}

void DeleteCommand(IconCommand*& list, IconCommand*& cursor) {
  if (list == nullptr || cursor == nullptr) return;
  IconCommand* element = cursor;
  cursor = Unlink(list, element);
  HeapDelete(element);
}

void ClearCommands(IconCommand*& list) {
  while (list != nullptr) {
    IconCommand* element = list;
    // Next is read before the element is freed; List ends as none.
    list = element->Next;
    HeapDelete(element);
  }
}

void PreviousCommand(IconCommand*& cursor) {
  if (cursor != nullptr && cursor->Prev != nullptr) cursor = cursor->Prev;
}
