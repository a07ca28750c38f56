#include "ui/directory_picker.h"

#include <algorithm>
#include <cstdint>

#include "base/dos_errors.h"
#include "platform/dos_services.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/feedback.h"
#include "ui/io_error.h"
#include "ui/line_input.h"
#include "ui/message_lines.h"
#include "ui/popup_window.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

std::string SearchPath;

namespace {

constexpr std::size_t kMaxPath = 255;
constexpr std::size_t kMaxEntryText = 12;
// Ordinary files, system files and directories; hidden files and the volume label are not.
constexpr std::uint8_t kListedAttributes = ReadOnly | SysFile | Directory | Archive;
constexpr int kPageEntries = 44;
constexpr int kColumns = 4;

// There are no drives here, so a path ending in a colon is taken as it stands; only a
// path ending in the separator is completed with the mask.
void CompleteSearchPath() {
  if (!SearchPath.empty() && SearchPath.back() == kPathSeparator) SearchPath += "*.*";
  SearchPath.resize(std::min(SearchPath.size(), kMaxPath));
}

// The completed path over the field, which is cleared first: a long path may have left the
// field scrolled to another part of it. A path longer than the line shows its end.
void ShowCompletedPath() {
  constexpr std::size_t kLineCells = 79;  // from x = 2 to the screen's edge
  SetFillStyle(EmptyFill, DrawColor);
  Bar(0, 12, 8 * 50, 23);
  std::string_view shown = SearchPath;
  if (shown.size() > kLineCells) shown.remove_prefix(shown.size() - kLineCells);
  SetColor(DrawColor);
  OutTextFixed(2, 11, shown);
}

// A plain directory (no other attribute bit) is marked with a backslash before its name.
std::string EntryText(const SearchRec& entry) {
  std::string text = entry.Attr == Directory ? "\\" + entry.Name : entry.Name;
  return text.substr(0, kMaxEntryText);
}

// Reads the key at a full page; true when it was Esc. Both bytes of a special key are read.
bool PagePauseEscaped() { return ReadWholeKey() == kEsc; }

// Lists the entries into the open window; true when the picker should end afterwards
// (the listing ran to its end by itself).
bool ListEntries() {
  int count = 1;
  int x = 3, y = 3;
  bool listed = false, stopped = false;
  SearchRec entry;
  FindFirst(SearchPath, kListedAttributes, entry);
  int error = DosError;
  if (error != 0 && error != kNoMoreFiles) {
    ShowIoError(error);
    return false;
  }
  while (error == 0) {
    OutTextFixed(x, y, EntryText(entry));
    if (count % kColumns == 0) {
      x = 3;
      y += 12;
    } else {
      x += 106;
    }
    FindNext(entry);
    error = DosError;
    if (count % kPageEntries == 0) {
      if (PagePauseEscaped()) {
        error = kNoMoreFiles;
        stopped = true;
      }
      ClearViewPort();
      x = 3;
      y = 3;
      count = 0;
    }
    ++count;
    listed = true;
  }
  bool end = false;
  if (error == kNoMoreFiles && !stopped) {
    if (!listed) OutTextXY(3, 3, "No Files!");
    Beep();
    WaitForKey();
    end = true;
  }
  if (error != kNoMoreFiles) ShowIoError(error);
  return end;
}

}  // namespace

void InitSearchPath() {
  GetDir(0, SearchPath);
  if (SearchPath.empty() || SearchPath.back() != kPathSeparator) SearchPath += kPathSeparator;
  SearchPath += "*.*";
  SearchPath.resize(std::min(SearchPath.size(), kMaxPath));
}

void BrowseDirectory() {
  for (bool end = false; !end;) {
    ShowMessage("Enter the search path. [Esc] to exit.");
    if (LineInput(0, 12, 50, kFileNameLength, SearchPath, {kEsc}) == kEsc) break;
    CompleteSearchPath();
    ShowCompletedPath();
    WorkAreaView();
    PopupWindow w;
    if (OpenWindow(WorkCenterX - 213, WorkCenterY - 77, WorkCenterX + 213, WorkCenterY + 77,
                   "Directory", w)) {
      end = ListEntries();
      CloseWindow(w);
    } else {
      ShowNotEnoughMemory();
    }
    FullScreenView();
  }
}
