#include "icon_editor/icon_editor_menu.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "icon_editor/icon_chooser.h"
#include "icon_editor/icon_command_editor.h"
#include "icon_editor/icon_file_dialogs.h"
#include "icons/icon_history.h"
#include "platform/graphics.h"
#include "ui/feedback.h"
#include "ui/line_input.h"
#include "ui/menu_bar.h"
#include "ui/message_lines.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

namespace {

constexpr const char* kIconEditorMenuSpec =
    "Edit,Edit an existing icon.;Create,Create an icon for editing.;"
    "Remove,Remove an icon from memory.;Load,Load an icon(s) from disk.;"
    "Save,Save the current icon(s) to disk.;New,Clear ALL icons from memory.;"
    "Duplicate,Copy an existing icon.;";
constexpr const char* kClearAllSpec =
    "No,Do NOT clear ALL of the icons from memory!;Yes,Clear all of the icons from memory.;";

enum IconEditorItem {
  kEdit = 1,
  kCreate = 2,
  kRemove = 3,
  kLoad = 4,
  kSave = 5,
  kNew = 6,
  kDuplicate = 7,
};

// Asks for the name of a new icon until Esc (false) or a name that is not blank and not yet
// in the library (true; Name is upper case). After a refused name the prompt comes back
// with it.
bool AskNewIconName(IconLibrary library, std::string_view prompt, IconName& name) {
  std::string text;
  for (;;) {
    ShowMessage(prompt);
    if (LineInput(0, 12, IconName::kCapacity, text, {kEsc}) != kEnter) return false;
    if (text.empty()) {
      ShowWarning("Blank values are not allowed as icon names!", kPressAnyKey);
      continue;
    }
    UpperCaseString(text);
    if (IconExists(library, text)) {
      ShowWarning("An Icon already has that name!", kPressAnyKey);
      continue;
    }
    name = text;
    return true;
  }
}

void EditIcons(IconLibrary& library, IconDef*& cursor, bool& redrawPending) {
  for (;;) {
    if (!ChooseIcon(library, cursor)) return;
    if (cursor != nullptr) IconCommandEditor(*cursor, redrawPending);
  }
}

void ClearAllIcons(IconLibrary& library, IconDef*& cursor, bool& redrawPending) {
  cursor = library;
  if (MenuBar(kClearAllSpec) != 2 || !AskSaveIconChanges(library)) return;
  ClearIconLibrary(library);
  ClearUndoLog(IconHistory);
  cursor = nullptr;
  redrawPending = true;
  IconsChanged = false;
}

}  // namespace

void CreateIcon(IconLibrary& library, IconDef*& cursor, bool& redrawPending) {
  IconName name;
  if (!AskNewIconName(library, "Give the icon a name with a maximum of 8 characters.", name))
    return;
  if (!AddIcon(library, cursor, name)) return;  // the heap's hook has shown the message
  // The new icon is a step of its own, before the steps of its commands.
  BeginUndoStep(IconHistory);
  RecordIconAdded(IconHistory, name);
  FinishUndoStep(IconHistory);
  IconCommandEditor(*cursor, redrawPending);
  IconsChanged = true;
  redrawPending = true;  // cells that named a missing icon of this name now find it
}

void DuplicateIcon(IconLibrary& library, IconDef*& cursor, bool& redrawPending) {
  FullScreenView();
  ClearMessageArea();
  SetColor(DrawColor);
  OutTextFixed(0, 0, "Choose the icon to duplicate!");
  if (!ChooseIcon(library, cursor) || cursor == nullptr) return;
  IconName name;
  if (!AskNewIconName(library, "Give the NEW icon a name with a maximum of 8 characters.", name))
    return;
  IconDef* const source = cursor;
  if (!AddIcon(library, cursor, name)) return;
  IconCommand* last = nullptr;
  for (const IconCommand* command = source->Commands; command != nullptr; command = command->Next) {
    if (!InsertCommandAfter(cursor->Commands, last, *command)) {
      // A copy that lacks commands would be a different picture under a new name: without
      // memory for all of them there is no copy at all.
      DeleteIcon(library, cursor);
      cursor = source;
      return;
    }
  }
  BeginUndoStep(IconHistory);
  RecordIconAdded(IconHistory, name);
  std::uint32_t index = 0;
  for (const IconCommand* command = cursor->Commands; command != nullptr; command = command->Next)
    RecordCommandInserted(IconHistory, name, index++, *command);
  FinishUndoStep(IconHistory);
  IconsChanged = true;
  redrawPending = true;
}

void RemoveIcons(IconLibrary& library, IconDef*& cursor, bool& redrawPending) {
  ClearMessageArea();
  FullScreenView();
  ShowMessage("Choose icon to remove. [Esc] to abort.");
  while (ChooseIcon(library, cursor)) {
    if (cursor == nullptr) continue;
    BeginUndoStep(IconHistory);
    RecordIconRemoved(IconHistory, *cursor);
    DeleteIcon(library, cursor);
    FinishUndoStep(IconHistory);
    redrawPending = true;
    IconsChanged = true;
  }
}

void IconEditorMenu(IconLibrary& library, bool& redrawPending, double& mapScale) {
  SetColor(DrawColor);
  SetBkColor(BackColor);
  FullScreenView();
  SetStatusLabel("Icon Editor Ver 1.0");
  mapScale = 3.0;
  IconDef* cursor = library;
  for (int item; (item = MenuBar(kIconEditorMenuSpec)) != 0;) {
    switch (item) {
      case kEdit:
        EditIcons(library, cursor, redrawPending);
        break;
      case kCreate:
        CreateIcon(library, cursor, redrawPending);
        break;
      case kRemove:
        RemoveIcons(library, cursor, redrawPending);
        break;
      case kLoad:
        LoadIconsDialog(library);
        cursor = library;
        redrawPending = true;
        break;
      case kSave:
        SaveIconsDialog(library);
        break;
      case kNew:
        ClearAllIcons(library, cursor, redrawPending);
        break;
      case kDuplicate:
        DuplicateIcon(library, cursor, redrawPending);
        break;
      default:
        break;
    }
  }
  SetStatusLabel("Main Menu");
}
