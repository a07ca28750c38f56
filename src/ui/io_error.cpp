#include "ui/io_error.h"

#include <string>

#include "base/dos_files.h"
#include "platform/graphics.h"
#include "ui/feedback.h"
#include "ui/popup_window.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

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

namespace {

constexpr std::size_t kMaxErrorText = 80;

const IoErrorEntry* FindIoError(std::uint8_t code) {
  for (const IoErrorEntry& entry : IoErrorTable)
    if (entry.Code == code) return &entry;
  return nullptr;
}

}  // namespace

std::string IoErrorText(std::uint8_t code) {
  std::string text = "Error #" + std::to_string(code);
  if (const IoErrorEntry* entry = FindIoError(code))
    text += " - " + std::string(entry->Message) + ".";
  else
    text += " - Error is undocumented!";
  return text.substr(0, kMaxErrorText);
}

void OutIoErrorText(std::uint8_t code) { OutText(IoErrorText(code)); }

std::string IoErrorDescription(int code) {
  const IoErrorEntry* entry = FindIoError(static_cast<std::uint8_t>(code & 0xFF));
  const std::string meaning = entry != nullptr ? std::string(entry->Message) : "Undocumented error";
  return meaning + " (error " + std::to_string(code) + ")";
}

void ShowIoError(int code) {
  ViewPortType saved;
  GetViewSettings(saved);
  WorkAreaView();
  Beep();
  Beep();
  PopupWindow w;
  if (OpenWindow(WorkCenterX - 150, WorkCenterY - 20, WorkCenterX + 150, WorkCenterY + 20,
                 "I/O Error Message", w)) {
    MoveTo(150, 14);
    SetTextJustify(CenterText, CenterText);
    SetColor(DrawColor);
    OutIoErrorText(static_cast<std::uint8_t>(code & 0xFF));
    SetTextJustify(LeftText, TopText);
    WaitForKey();
    CloseWindow(w);
  } else {
    ShowNotEnoughMemory();
  }
  SetViewPort(saved.x1, saved.y1, saved.x2, saved.y2, saved.clip);
}

bool CheckIoError() {
  const int code = IOResult();
  if (code == 0) return false;
  ShowIoError(code);
  return true;
}
