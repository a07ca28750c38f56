#pragma once
// The icon library's history for undo and redo. A step is either a change of one icon's
// command list (commands inserted and deleted at their places in the list; a changed line is
// a deletion and an insertion at one place) or a change of the library (an icon added, by
// Create or Duplicate, or removed with all its commands). Icons are named, not pointed at, so
// that a step still finds its icon after the icon was removed and brought back.
//
// Undo takes a step's changes back in reverse order, redo makes them again, and IconsChanged
// then follows the history: false exactly when the library is back at the state last saved
// or loaded. A placeholder command (the M0,0 of the list editor) is recorded as no change.

#include <cstdint>

#include "base/undo_log.h"
#include "icons/icon_library.h"

struct IconChange {
  enum class Kind : std::uint8_t { IconAdded, IconRemoved, CommandInserted, CommandDeleted };
  Kind kind = Kind::IconAdded;
  IconName icon;
  std::uint32_t index = 0;  // the command's place in the list, from 0
  ShortString text;         // the command's Text and Code
  std::uint16_t code = 0;
};

// The history of the one library of the run. New (clear all icons) and a successful load
// clear it (ClearUndoLog), a save marks its present state as saved (MarkUndoSaved).
extern UndoLog IconHistory;

// Each adds a change to the step being recorded (BeginUndoStep .. EndUndoStep); outside a
// step they do nothing.
void RecordIconAdded(UndoLog& history, const IconName& icon);
// Every command from the first on, then the icon itself.
void RecordIconRemoved(UndoLog& history, const IconDef& icon);
void RecordCommandInserted(UndoLog& history, const IconName& icon, std::uint32_t index,
                           const IconCommand& command, bool marksChange = true);
void RecordCommandDeleted(UndoLog& history, const IconName& icon, std::uint32_t index,
                          const IconCommand& command);
// Every command deleted from the first on, as New in the command editor does.
void RecordCommandsCleared(UndoLog& history, const IconName& icon, const IconCommand* list);

// The place of Command in List, from 0.
std::uint32_t CommandIndex(const IconCommand* list, const IconCommand* command);
// The command at Index, or none beyond the end.
IconCommand* CommandAt(IconCommand* list, std::uint32_t index);

// What an undo or redo did, for the screen to show it.
struct IconStepTaken {
  UndoOutcome outcome = UndoOutcome::Nothing;
  IconName icon;              // the icon the step changed
  bool commandsOnly = false;  // the step changed only the commands of Icon
  std::uint32_t index = 0;    // commands only: the place of the command changed last
  bool marksChange = false;   // false for a step of placeholders only
};

// Undoes or redoes the newest step, whatever it is. Cursor (the Icon Editor's browsing
// cursor) is put on the icon the step changed, or where the removal of it leaves a cursor.
// A step is taken whole or not at all: without memory to put something back, the heap's
// hook has shown the message, what the step had changed is changed back, and library,
// cursor and history stay where they were (OutOfMemory). Only if even that fails is the
// history emptied, with the library marked as changed.
IconStepTaken UndoIconStep(IconLibrary& library, UndoLog& history, IconDef*& cursor);
IconStepTaken RedoIconStep(IconLibrary& library, UndoLog& history, IconDef*& cursor);

// The same for the command editor of one icon, on the list it edits: only a step that changes
// the commands of Icon is taken; for any other the result is Nothing and nothing changes.
IconStepTaken UndoIconCommands(UndoLog& history, const IconName& icon, IconCommand*& list);
IconStepTaken RedoIconCommands(UndoLog& history, const IconName& icon, IconCommand*& list);
