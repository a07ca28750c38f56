#pragma once
// What a batch command of the program needs of its surroundings beyond the DOS-style
// files: whether standard error is a terminal (for a progress bar), a clock, and a
// temporary file that an interrupt must not leave behind.

#include <cstddef>
#include <string>
#include <string_view>

bool StandardErrorIsTerminal();
bool StandardOutputIsTerminal();

// Standard input copied whole into a new temporary file, for a reader that reads files by
// name; its name, or empty when it could not be made (errno tells why). EraseInputCopy
// removes it; an interrupt before then removes it too.
std::string CopyStandardInputToFile();
void EraseInputCopy(const std::string& path);

// The whole content of a regular file of at most Most bytes, into Bytes. False when it
// cannot be read (errno tells why; EFBIG when it is larger than Most).
bool ReadWholeFile(std::string_view path, std::size_t most, std::string& bytes);

// Writes Size bytes to standard output; false when they could not all be written.
bool WriteStandardOutput(const void* data, std::size_t size);
// Flushes standard output; false when what was written did not all arrive.
bool FlushStandardOutput();
double MonotonicSeconds();  // seconds from an arbitrary start, never going back

// While on, an interrupt or termination signal erases the temporary files of the saves under
// way (base/safe_save.h) before the process ends, with the signal's usual status.
void EraseSavesOnInterrupt(bool on);
