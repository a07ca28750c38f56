#pragma once
// The LPT1 channel: raw bytes, untranslated, to a destination chosen at start: a file or
// device path, or "|command" for a pipe. The default is LPT1.PRN in the current directory.
// The destination opens with the first byte written. Failures come back as printer codes
// through IOResult: 160 device write fault, 159 out of paper (the pipe went away).

#include <cstddef>
#include <string>
#include <string_view>

void SetPrinterDestination(std::string_view destination);
const std::string& PrinterDestination();
void PrinterWrite(const void* data, std::size_t size);
void PrinterWrite(std::string_view text);
void PrinterClose();  // flushes and closes the destination; it reopens with the next write
