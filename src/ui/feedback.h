#pragma once
// Waiting, beeping and the not-enough-memory message.

#include <string>

void WaitForKey();  // consumes one key, both bytes of a special key
void Beep();        // 220 Hz for 200 ms
void ShowNotEnoughMemory();
void UpperCaseString(std::string& s);  // a-z only
