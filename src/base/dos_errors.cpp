/*
 * Turns the numeric codes of failed operations into text, in either of two wordings. The DOS
 * wording comes from IoErrorTable; the system's comes from strerror, after the code is mapped back
 * to an errno value. A code without such a mapping falls back on the DOS wording, and one missing
 * from the table on "Undocumented error".
 */
#include "base/dos_errors.h"

#include <cerrno>
#include <cstring>

#include "base/dos_files.h"

// clang-format off
const IoErrorEntry IoErrorTable[kIoErrorCount] = {
  {  2, "File not found"},
  {  3, "Path not found"},
  {  4, "Too many open files"},
  {  5, "File access denied"},
  {  6, "Invalid file handle"},
  {  8, "Not enough memory"},
  { 10, "Invalid environment"},
  { 11, "Invalid format"},
  { 12, "Invalid file access code"},
  { 15, "Invalid drive number"},
  { 16, "Cannot remove current directory"},
  { 17, "Cannot rename across drives"},
  {100, "Disk read error"},
  {101, "Disk write error"},
  {102, "File not assigned"},
  {103, "File not open"},
  {104, "File not open for input"},
  {105, "File not open for output"},
  {106, "Invalid numeric format"},
  {150, "Disk is write protected"},
  {151, "Unknown unit"},
  {152, "Drive not ready"},
  {153, "Unknown command"},
  {154, "CRC error in data"},
  {155, "Bad drive request structure length"},
  {156, "Disk seek error"},
  {157, "Unknown media type"},
  {158, "Sector not found"},
  {159, "Printer out of paper"},
  {160, "Device write fault"},
  {161, "Device read fault"},
  {162, "Hardware failure"},
};
// clang-format on

const IoErrorEntry* FindIoError(std::uint8_t code) {
  for (const IoErrorEntry& entry : IoErrorTable)
    if (entry.Code == code) return &entry;
  return nullptr;
}

// The lookup uses the low byte but the text shows the whole code: 258 gives "File not found (error
// 258)".
std::string IoErrorDescription(int code) {
  const IoErrorEntry* entry = FindIoError(static_cast<std::uint8_t>(code & 0xFF));
  const std::string meaning = entry != nullptr ? std::string(entry->Message) : "Undocumented error";
  return meaning + " (error " + std::to_string(code) + ")";
}

namespace {

// The system error each code stands for, where one does (the inverse of the file layer's
// reading of errno).
struct SystemError {
  // The way back loses detail: ENOTDIR is reported as 3, and 3 gives ENOENT's words.
  int code, error;
};
// clang-format off
constexpr SystemError kSystemErrors[] = {
  {2, ENOENT}, {3, ENOENT}, {4, EMFILE}, {5, EACCES}, {6, EBADF}, {8, ENOMEM}, {17, EXDEV},
  {100, EIO}, {101, ENOSPC}, {150, EROFS}, {152, ENXIO},
};
// clang-format on

}  // namespace

std::string SystemErrorText(int code) {
  for (const SystemError& entry : kSystemErrors)
    if (entry.code == code) return std::strerror(entry.error);
  // For example, 162 has no errno here and gives "Hardware failure (error 162)".
  return IoErrorDescription(code);
}

std::string SystemErrorTextFor(std::string_view path, int code) {
  // ELOOP was folded into code 3, so the links are walked again to tell a loop from a missing
  // folder.
  if (code == kPathNotFound && FollowLinks(path).empty()) return std::strerror(ELOOP);
  return SystemErrorText(code);
}
