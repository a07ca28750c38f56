#include "icons/icon_history.h"

#include <vector>

// Shared by the menu and the file dialogs, which clear it when icons are loaded or the library is
// emptied, because its records describe the library as it was.
UndoLog IconHistory;

namespace {

bool IsCommandChange(const IconChange& change) {
  return change.kind == IconChange::Kind::CommandInserted ||
         change.kind == IconChange::Kind::CommandDeleted;
}

// Text and code are what InsertAt needs to build the command again after the original is gone.
IconChange CommandChange(IconChange::Kind kind, const IconName& icon, std::uint32_t index,
                         const IconCommand& command) {
  IconChange change;
  change.kind = kind;
  change.icon = icon;
  change.index = index;
  change.text = command.Text;
  change.code = command.Code;
  return change;
}

// The pen fields are left at 0: every drawing of the icon on the grid fills them again.
bool InsertAt(IconCommand*& list, std::uint32_t index, const IconChange& change) {
  IconCommand record;
  record.Text = change.text;
  record.Code = change.code;
  // Index 0 has no command before it, so the record goes in front of the head; index 2 goes after
  // the command at 1.
  IconCommand* cursor = index == 0 ? list : CommandAt(list, index - 1);
  return index == 0 ? InsertCommandBefore(list, cursor, record)
                    : InsertCommandAfter(list, cursor, record);
}

// An index past the end deletes nothing.
void DeleteAt(IconCommand*& list, std::uint32_t index) {
  IconCommand* cursor = CommandAt(list, index);
  if (cursor != nullptr) DeleteCommand(list, cursor);
}

enum class Applied { Changed, Nothing, OutOfMemory };

Applied Result(bool whole) { return whole ? Applied::Changed : Applied::OutOfMemory; }

// Inserting and deleting at one place of a list take each other back exactly.
Applied ApplyToList(IconCommand*& list, const IconChange& change, bool forward) {
  if ((change.kind == IconChange::Kind::CommandInserted) == forward)
    return Result(InsertAt(list, change.index, change));
  if (CommandAt(list, change.index) == nullptr) return Applied::Nothing;
  DeleteAt(list, change.index);
  return Applied::Changed;
}

// Makes one change, or takes it back. A change whose icon is missing, or an icon to add that
// is there already (only a history out of step with its library could have one), is passed
// over: Nothing.
Applied Apply(IconLibrary& library, const IconChange& change, bool forward, IconDef*& cursor) {
  IconDef* icon = FindIcon(library, change.icon);
  switch (change.kind) {
    case IconChange::Kind::IconAdded:
    case IconChange::Kind::IconRemoved:
      if ((change.kind == IconChange::Kind::IconAdded) == forward) {
        if (icon != nullptr) return Applied::Nothing;
        return Result(AddIcon(library, cursor, change.icon));
      }
      if (icon == nullptr) return Applied::Nothing;
      cursor = icon;
      DeleteIcon(library, cursor);
      return Applied::Changed;
    case IconChange::Kind::CommandInserted:
    case IconChange::Kind::CommandDeleted:
      break;
  }
  if (icon == nullptr) return Applied::Nothing;
  cursor = icon;
  return ApplyToList(icon->Commands, change, forward);
}

// What the step is: which icon, whether it changes commands only, and the place of the
// command changed last, which is the first change of the step for an undo.
IconStepTaken Describe(const UndoStep& step, bool forward) {
  IconStepTaken taken;
  const std::size_t count = RecordCount<IconChange>(step);
  if (count == 0) return taken;
  const IconChange first = RecordAt<IconChange>(step, 0);
  taken.icon = first.icon;
  taken.commandsOnly = true;
  for (std::size_t i = 0; i < count; ++i) {
    const IconChange change = RecordAt<IconChange>(step, i);
    // One record of another kind, or of another icon, is enough to make the step more than a
    // command edit.
    if (!IsCommandChange(change) || !(change.icon == first.icon)) taken.commandsOnly = false;
  }
  taken.index = RecordAt<IconChange>(step, forward ? count - 1 : 0).index;
  taken.marksChange = step.marksChange;
  return taken;
}

// Takes the next step back or again. With a List, only a step of the commands of OnlyIcon,
// made on that list.
IconStepTaken Take(IconLibrary& library, UndoLog& history, IconDef*& cursor, bool forward,
                   const IconName* onlyIcon, IconCommand** list) {
  const UndoStep* next = forward ? StepToRedo(history) : StepToUndo(history);
  if (next == nullptr) return {};
  IconStepTaken taken = Describe(*next, forward);
  if (onlyIcon != nullptr && !(taken.commandsOnly && taken.icon == *onlyIcon)) return {};
  const auto change = [&](const IconChange& c, bool direction) {
    return list != nullptr ? ApplyToList(*list, c, direction)
                           : Apply(library, c, direction, cursor);
  };
  // All or nothing: on a failure the changes already made are made the other way, newest
  // first, which needs no more memory than they had freed, and the cursor goes back to its
  // icon. Broken when even that failed.
  bool broken = false;
  const auto apply = [&](const UndoStep& step) {
    const std::size_t count = RecordCount<IconChange>(step);
    const auto at = [&](std::size_t i) {
      return RecordAt<IconChange>(step, forward ? i : count - 1 - i);
    };
    const IconName cursorName = cursor != nullptr ? cursor->Name : IconName();
    const bool hadCursor = cursor != nullptr;
    std::vector<bool> changed(count, false);
    for (std::size_t i = 0; i < count; ++i) {
      const Applied applied = change(at(i), forward);
      if (applied != Applied::OutOfMemory) {
        changed[i] = applied == Applied::Changed;
        continue;
      }
      for (std::size_t j = i; j-- > 0;)
        if (changed[j] && change(at(j), !forward) == Applied::OutOfMemory) broken = true;
      cursor = hadCursor ? FindIcon(library, cursorName) : nullptr;
      return false;
    }
    return true;
  };
  taken.outcome = forward ? RedoWith(history, apply) : UndoWith(history, apply);
  if (broken) {
    // The library is in no state the history knows.
    ClearUndoLog(history, false);
    IconsChanged = true;
  }
  if (taken.outcome == UndoOutcome::Done) IconsChanged = !AtSavedState(history);
  return taken;
}

}  // namespace

void RecordIconAdded(UndoLog& history, const IconName& icon) {
  IconChange change;
  change.kind = IconChange::Kind::IconAdded;
  change.icon = icon;
  AddRecordToUndoStep(history, change, true);
}

// Call this before DeleteIcon, while the commands can still be read. They are recorded ahead of
// the icon, so an undo, running backwards, adds the icon first and then has a list to fill.
void RecordIconRemoved(UndoLog& history, const IconDef& icon) {
  RecordCommandsCleared(history, icon.Name, icon.Commands);
  IconChange change;
  change.kind = IconChange::Kind::IconRemoved;
  change.icon = icon.Name;
  AddRecordToUndoStep(history, change, true);
}

void RecordCommandInserted(UndoLog& history, const IconName& icon, std::uint32_t index,
                           const IconCommand& command, bool marksChange) {
  AddRecordToUndoStep(
      history, CommandChange(IconChange::Kind::CommandInserted, icon, index, command), marksChange);
}

void RecordCommandDeleted(UndoLog& history, const IconName& icon, std::uint32_t index,
                          const IconCommand& command) {
  AddRecordToUndoStep(history,
                      CommandChange(IconChange::Kind::CommandDeleted, icon, index, command), true);
}

// Each deletion is at 0 because the one before it has moved the next command to the head. For A,
// B, C an undo inserts C, B and A at 0, which restores the order.
void RecordCommandsCleared(UndoLog& history, const IconName& icon, const IconCommand* list) {
  for (const IconCommand* command = list; command != nullptr; command = command->Next)
    RecordCommandDeleted(history, icon, 0, *command);
}

// A command that is null or not in the list gives the length of the list.
std::uint32_t CommandIndex(const IconCommand* list, const IconCommand* command) {
  std::uint32_t index = 0;
  for (const IconCommand* c = list; c != nullptr && c != command; c = c->Next) ++index;
  return index;
}

// Null when the index is at or past the end.
IconCommand* CommandAt(IconCommand* list, std::uint32_t index) {
  IconCommand* command = list;
  for (; command != nullptr && index > 0; --index) command = command->Next;
  return command;
}

IconStepTaken UndoIconStep(IconLibrary& library, UndoLog& history, IconDef*& cursor) {
  return Take(library, history, cursor, false, nullptr, nullptr);
}

IconStepTaken RedoIconStep(IconLibrary& library, UndoLog& history, IconDef*& cursor) {
  return Take(library, history, cursor, true, nullptr, nullptr);
}

// With a list given, Take does not use the library or the cursor, so empty ones stand in. The list
// is passed by reference because a change at index 0 replaces its head.
IconStepTaken UndoIconCommands(UndoLog& history, const IconName& icon, IconCommand*& list) {
  IconLibrary none = nullptr;
  IconDef* cursor = nullptr;
  return Take(none, history, cursor, false, &icon, &list);
}

IconStepTaken RedoIconCommands(UndoLog& history, const IconName& icon, IconCommand*& list) {
  IconLibrary none = nullptr;
  IconDef* cursor = nullptr;
  return Take(none, history, cursor, true, &icon, &list);
}
