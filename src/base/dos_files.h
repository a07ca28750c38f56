#pragma once
// Files whose operations report DOS-style error codes instead of stopping the program.
// The code of a failed operation is kept until IOResult reads it; while a code is pending,
// further operations do nothing. Codes: 2 file not found, 3 path not found, 4 too many open
// files, 5 access denied, 100 read error, 101 write error (a full disk), 103 file not open,
// 104 not open for input, 105 not open for output, 106 invalid numeric format, 152 drive
// not ready, 162 hardware failure for anything else.
//
// The one exception to "pending code, nothing happens": Close always releases the handle
// (keeping the first pending code), so that the close after a failed write the callers do
// on every way out frees the file and pushes out what was accepted.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

struct DosFile {
  std::FILE* handle = nullptr;
  bool forInput = false;
  std::string path;
  // Whether the next byte starts a line, and what that was before the byte last read.
  bool atLineStart = true;
  bool wasAtLineStart = true;
  // The line the next byte is on, counted from 1, so that a reader can say where it failed.
  long line = 1;
};

int IOResult();              // the pending code, then 0 until the next failure
int PeekIOResult();          // the pending code without clearing it
void SetIOResult(int code);  // for layers that report their own failures (printer, tests)

// Maps an errno value to the DOS code that describes it.
int DosErrorFromErrno(int error);

// The opens never block and accept regular files only: a directory, FIFO, device or socket
// gives 5 (access denied) at once.
void OpenRead(DosFile& file, std::string_view path);  // Reset
void Rewrite(DosFile& file, std::string_view path);   // create or truncate, for writing
// Creates Path for writing only when nothing of that name exists, never replacing anything;
// false, with no code pending, when something does. Other failures as Rewrite's.
bool CreateNew(DosFile& file, std::string_view path);
// Opens an existing file for writing after its last byte (a missing file is 2).
void Append(DosFile& file, std::string_view path);
// Opens Bytes for reading as the content of a file, so that a reader can be given text it
// has in memory (the fuzz targets); every read then works as on that file. Bytes must stay
// as they are until the file is closed.
void OpenReadBytes(DosFile& file, std::string_view bytes);
// Writes what is buffered and releases the handle; a failing flush of a file open for
// writing gives 101. A file that is not open gives 103.
void Close(DosFile& file);

// The readers below take the DOS end-of-file mark as the end of the file: a Ctrl-Z (0x1A)
// at the start of a line, followed by nothing but CR and LF. A Ctrl-Z anywhere else is data.
//
// Reads a text line: at most maxLength characters are kept, the rest of the line is skipped;
// CR LF or LF end a line, a lone CR is data. At the end of the file it yields the empty
// string. Memory stays bounded by maxLength whatever the file holds.
void ReadLine(DosFile& file, std::string& line, std::size_t maxLength = 255);
// ReadLine for a line that must hold data, wherever it stands (a map's icon name after its
// key): a Ctrl-Z at its start is a character of the line, not the end of the file.
void ReadDataLine(DosFile& file, std::string& line, std::size_t maxLength);
// Reads a whole number free-format: blanks, tabs, CR and LF before it are skipped, then an
// optional sign and decimal digits up to a blank, tab, CR, LF or the end of the file (that
// delimiter is left unread). Any other character in the word, a sign without digits or a
// value outside 32 bits sets 106 and gives 0; the whole word is consumed. At the end of the
// file it gives 0 with no error. The rest of the line is NOT skipped; call SkipLine for that.
// With a code pending, Line and Value come back empty and 0.
void ReadInteger(DosFile& file, std::int32_t& value);
void SkipLine(DosFile& file);
// Reads the rest of the file as it is, byte for byte (no end-of-file mark is looked for);
// false, with nothing more read, once it holds more than maxBytes.
bool ReadRest(DosFile& file, std::string& bytes, std::size_t maxBytes);
bool Eof(DosFile& file);  // true when nothing is left to read, or a code is pending

void WriteText(DosFile& file, std::string_view text);
void WriteLine(DosFile& file, std::string_view text);  // text and CR LF
void WriteBytes(DosFile& file, const void* data, std::size_t size);
// Moves the position of a file open for writing to byte Position from its start (what is
// buffered goes out first); the next write goes there. A failure gives 101.
void Seek(DosFile& file, long position);
// Pushes everything written so far to the disk (buffers and the file system's cache), so
// that a rename that follows cannot leave a file with lost contents.
void Flush(DosFile& file);

// File-system helpers used by the atomic save. RenameFile replaces To at once (17 when the
// two are on different devices). FileExists is true for an existing entry that is not a
// directory; it leaves the pending code alone.
void RenameFile(std::string_view from, std::string_view to);
void EraseFile(std::string_view path);
bool FileExists(std::string_view path);
// True for an existing entry, links followed, that is no regular file: a directory, a
// FIFO, a device or a socket.
bool IsSpecialFile(std::string_view path);
// The name a file written under Path replaces: Path itself, or, when Path is a symbolic
// link, the name its chain of links ends in (a relative link counts from the link's own
// folder), whether anything of that name exists or not. Empty when the chain does not end
// within 40 links (a loop).
std::string FollowLinks(std::string_view path);

// For tests: make the next write operations fail as a full disk would, after N more bytes.
// The write that crosses the limit stores the bytes up to it, then gives 101, and so does
// every write after it until the injection is disabled.
void InjectWriteFailureAfter(long bytes);  // negative disables
