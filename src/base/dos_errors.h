#pragma once
// What the DOS error codes of the file operations (base/dos_files.h) and the printer mean,
// as the error window and the batch export's messages name them.

#include <cstdint>
#include <string>
#include <string_view>

struct IoErrorEntry {
  std::uint8_t Code;
  std::string_view Message;
};

inline constexpr int kIoErrorCount = 32;
extern const IoErrorEntry IoErrorTable[kIoErrorCount];

// The table's entry for Code; null for a code it does not hold.
const IoErrorEntry* FindIoError(std::uint8_t code);
// The meaning of the low byte of Code for a line of text, e.g. "File not found (error 2)".
std::string IoErrorDescription(int code);

// The same failure in the words the system uses for it, as other command-line programs
// report it, e.g. "No such file or directory" for 2; a code the system has no words for
// gets IoErrorDescription's.
std::string SystemErrorText(int code);
