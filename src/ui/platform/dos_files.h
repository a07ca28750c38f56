#pragma once
// Files whose operations report DOS-style error codes instead of stopping the program.
// The code of a failed operation is kept until IOResult reads it; while a code is pending,
// further operations do nothing. Codes: 2 file not found, 3 path not found, 4 too many open
// files, 5 access denied, 100 read error, 101 write error (a full disk), 103 file not open,
// 104 not open for input, 105 not open for output, 106 invalid numeric format, 152 drive
// not ready, 162 hardware failure for anything else.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

struct DosFile {
  std::FILE* handle = nullptr;
  bool forInput = false;
  std::string path;
};

int IOResult();          // the pending code, then 0 until the next failure
int PeekIOResult();      // the pending code without clearing it
void SetIOResult(int code);  // for layers that report their own failures (printer, tests)

// Maps an errno value to the DOS code that describes it.
int DosErrorFromErrno(int error);

void OpenRead(DosFile& file, std::string_view path);  // Reset
void Rewrite(DosFile& file, std::string_view path);   // create or truncate, for writing
void Close(DosFile& file);

// Reads a text line: at most maxLength characters are kept, the rest of the line is skipped;
// CR LF or LF end a line. At the end of the file it yields the empty string.
void ReadLine(DosFile& file, std::string& line, std::size_t maxLength = 255);
// Reads a whole number free-format: blanks, tabs and line ends before it are skipped; a
// number that does not parse or overflows 32 bits sets 106. At the end of file it gives 0.
// The rest of the line after the number is NOT skipped; call SkipLine for that.
void ReadInteger(DosFile& file, std::int32_t& value);
void SkipLine(DosFile& file);
bool Eof(DosFile& file);  // true when nothing is left to read

void WriteText(DosFile& file, std::string_view text);
void WriteLine(DosFile& file, std::string_view text);  // text and CR LF
void WriteBytes(DosFile& file, const void* data, std::size_t size);
void Flush(DosFile& file);

// File-system helpers used by the atomic save.
void RenameFile(std::string_view from, std::string_view to);
void EraseFile(std::string_view path);
bool FileExists(std::string_view path);

// For tests: make the next write operations fail as a full disk would, after N more bytes.
void InjectWriteFailureAfter(long bytes);  // negative disables
