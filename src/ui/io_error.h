#pragma once
// Reporting a failed file or device operation: "Error #" with the code and its meaning, in
// a small window in the middle of the work area.

#include <cstdint>
#include <string>

#include "base/dos_errors.h"

// "Error #" with Code and its meaning, as the error windows show it.
std::string IoErrorText(std::uint8_t code);
// Writes the error text for Code with one OutText at the current position, under the
// current justification.
void OutIoErrorText(std::uint8_t code);
// The "I/O Error Message" window for the low byte of Code: two beeps, a key, and the screen
// and viewport as they were.
void ShowIoError(int code);
// Reads (and so clears) the pending file result; false when it was 0, otherwise shows it
// with ShowIoError and gives true.
bool CheckIoError();
