#pragma once
// Waiting, beeping and the not-enough-memory message.

#include <string>

#include "base/undo_log.h"

void WaitForKey();  // consumes one key, both bytes of a special key
void Beep();        // 220 Hz for 200 ms
void ShowNotEnoughMemory();
// Ends the step being recorded; when it found no memory, the history has been emptied and
// the memory message is shown.
void FinishUndoStep(UndoLog& history);
void UpperCaseString(std::string& s);  // a-z only
