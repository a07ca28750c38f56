#pragma once
// What the DOS error codes of the file operations (base/dos_files.h) and the printer mean,
// as the error window and the batch export's messages name them.

#include <cstdint>
#include <string>
#include <string_view>

// The codes the program itself sets or tests for, by name.
// clang-format off
inline constexpr int kFileNotFound     = 2;
inline constexpr int kPathNotFound     = 3;
inline constexpr int kAccessDenied     = 5;
inline constexpr int kNoMoreFiles      = 18;
inline constexpr int kReadError        = 100;
inline constexpr int kWriteError       = 101;  // also a full disk
inline constexpr int kFileNotOpen      = 103;
inline constexpr int kNotOpenForInput  = 104;
inline constexpr int kNotOpenForOutput = 105;
inline constexpr int kInvalidNumber    = 106;
inline constexpr int kOutOfPaper       = 159;
inline constexpr int kWriteFault       = 160;
// clang-format on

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
// SystemErrorText for a failure on the file Path: a path whose symbolic links go round in a
// loop (which the DOS-style codes count as path not found, 3) gets the system's words for a
// loop, "Too many levels of symbolic links".
std::string SystemErrorTextFor(std::string_view path, int code);
