#include "icon_editor/icon_editor_menu.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "base/ascii.h"
#include "icon_editor/icon_chooser.h"
#include "icon_editor/icon_command_editor.h"
#include "icon_editor/icon_file_dialogs.h"
#include "icons/icon_history.h"
#include "platform/graphics.h"
#include "ui/feedback.h"
#include "ui/line_input.h"
#include "ui/menu.h"
#include "ui/message_lines.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

namespace {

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
    text = AsciiUpperCase(text);
    if (IconExists(library, text)) {
      ShowWarning("An Icon already has that name!", kPressAnyKey);
      continue;
    }
    name = text;
    return true;
  }
}

// What the menu works on: the library, the browsing cursor kept from one choice to the
// next, and the map's flag that placed icons must be drawn again.
struct IconEditorVisit {
  IconLibrary& library;
  IconDef* cursor;
  bool& redrawPending;
};

void Edit(IconEditorVisit& v) {
  for (;;) {
    if (!ChooseIcon(v.library, v.cursor)) return;
    if (v.cursor != nullptr) IconCommandEditor(v.library, *v.cursor, v.redrawPending);
  }
}

void Create(IconEditorVisit& v) { CreateIcon(v.library, v.cursor, v.redrawPending); }
void Remove(IconEditorVisit& v) { RemoveIcons(v.library, v.cursor, v.redrawPending); }
void Duplicate(IconEditorVisit& v) { DuplicateIcon(v.library, v.cursor, v.redrawPending); }

void Load(IconEditorVisit& v) {
  LoadIconsDialog(v.library);
  v.cursor = v.library;
  v.redrawPending = true;
}

void Save(IconEditorVisit& v) { SaveIconsDialog(v.library); }

// The library is cleared only when its unsaved changes may go.
void ClearLibrary(IconEditorVisit& v) {
  if (!AskSaveIconChanges(v.library)) return;
  ClearIconLibrary(v.library);
  ClearUndoLog(IconHistory);
  IconFileName.clear();
  v.cursor = nullptr;
  v.redrawPending = true;
  IconsChanged = false;
}

// clang-format off
constexpr MenuItem<IconEditorVisit> kClearAllMenu[] = {
  {"No",  "Do NOT clear ALL of the icons from memory!", nullptr},
  {"Yes", "Clear all of the icons from memory.",        ClearLibrary},
};
// clang-format on

// The cursor goes back to the first icon whatever the answer.
void ClearAll(IconEditorVisit& v) {
  v.cursor = v.library;
  ChooseFromMenu(kClearAllMenu, v);
}

// clang-format off
constexpr MenuItem<IconEditorVisit> kIconEditorMenu[] = {
  {"Edit",      "Edit an existing icon.",            Edit},
  {"Create",    "Create an icon for editing.",       Create},
  {"Remove",    "Remove an icon from memory.",       Remove},
  {"Load",      "Load an icon(s) from disk.",        Load},
  {"Save",      "Save the current icon(s) to disk.", Save},
  {"New",       "Clear ALL icons from memory.",      ClearAll},
  {"Duplicate", "Copy an existing icon.",            Duplicate},
};
// clang-format on

// Undo and redo of the library's steps, and of any icon's commands: the browsing cursor goes
// to the icon changed, so that the next chooser shows it; nothing to undo or redo, a beep.
void TakeStep(IconEditorVisit& v, bool redo) {
  const IconStepTaken taken = redo ? RedoIconStep(v.library, IconHistory, v.cursor)
                                   : UndoIconStep(v.library, IconHistory, v.cursor);
  if (taken.outcome == UndoOutcome::Nothing) Beep();
  if (taken.marksChange || taken.outcome == UndoOutcome::OutOfMemory) v.redrawPending = true;
}

std::string UndoStep(IconEditorVisit& v) {
  TakeStep(v, false);
  return {};
}
std::string RedoStep(IconEditorVisit& v) {
  TakeStep(v, true);
  return {};
}

// Ctrl+S: the library saved to its own file at once; the confirmation waits for no key and
// covers none of the menu.
std::string QuickSaveStep(IconEditorVisit& v) {
  if (QuickSaveIcons(v.library) != QuickSaveResult::Quiet) return {};
  return SavedNote(IconFileName);
}

// clang-format off
constexpr MenuKey<IconEditorVisit> kIconEditorKeys[] = {
  {kUndo, UndoStep},
  {kRedo, RedoStep},
  {kCtrlS, QuickSaveStep},
};
// clang-format on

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
  // Changed before its commands are edited, so that the title, the close button and a
  // Ctrl+S in the editor know of the new icon.
  IconsChanged = true;
  IconCommandEditor(library, *cursor, redrawPending);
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
  IconEditorVisit visit{library, library, redrawPending};
  RunMenu(kIconEditorMenu, kIconEditorKeys, visit);
  SetStatusLabel("Main Menu");
}
