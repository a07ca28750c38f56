#pragma once
// Waiting, beeping and the not-enough-memory message.

#include <string>

#include "base/undo_log.h"

void WaitForKey();  // consumes one key, both bytes of a special key
void Beep();        // 220 Hz for 200 ms
void ShowNotEnoughMemory();
// The end of a step recorded: when it found no memory, the history has been emptied and the
// memory message is shown (the result is then true: the message lines were written).
bool ShowIfOutOfMemory(StepRecorded recorded);
// EndUndoStep and ShowIfOutOfMemory.
bool FinishUndoStep(UndoLog& history);
