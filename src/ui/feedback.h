#pragma once
// Waiting, beeping and the not-enough-memory message.

#include <functional>
#include <string>

#include "base/undo_log.h"

void WaitForKey();  // consumes one key, both bytes of a special key
// WaitForKey, for a screen that does not say that it waits: when no key has come after a
// moment, Hint writes a line that says so where the screen has nothing. A key pressed at
// once finds the screen as it was.
void WaitForKeyWithHint(const std::function<void()>& hint);
void Beep();  // 220 Hz for 200 ms
void ShowNotEnoughMemory();
// The end of a step recorded: when it found no memory, the history has been emptied and the
// memory message is shown (the result is then true: the message lines were written).
bool ShowIfOutOfMemory(StepRecorded recorded);
// EndUndoStep and ShowIfOutOfMemory.
bool FinishUndoStep(UndoLog& history);
