#pragma once
// The LPT1 channel: raw bytes, untranslated, to a destination chosen at start: a file or
// device path, or "|command" for a pipe. The default is LPT1.PRN in the current directory.
// The destination opens with the first byte written. Failures come back through IOResult
// as codes of the I/O error table: a path that cannot be opened gives the file code (3 path
// not found, 5 access denied, ...), a full disk 101, any other failed write 160 device write
// fault, a command that stopped reading 159 out of paper, a FIFO that nobody reads within a
// few seconds 152 not ready (its open would otherwise wait for ever).
// A file destination is truncated when it first opens (in the run, or after a new
// SetPrinterDestination) and appended to when it reopens after PrinterClose, so that no job
// overwrites an earlier one. A pipe whose reader went away is closed; the next write starts
// the command again.
// Every write goes straight out, so its failure shows at the check after it. While a code
// is pending (a file's or the printer's), writes do nothing, as for files.

#include <cstddef>
#include <string>
#include <string_view>

void SetPrinterDestination(std::string_view destination);
const std::string& PrinterDestination();
void PrinterWrite(const void* data, std::size_t size);
void PrinterWrite(std::string_view text);
// Flushes and closes the destination; it reopens with the next write. A failure, or a
// command that ends with a status other than 0, gives 160.
void PrinterClose();
