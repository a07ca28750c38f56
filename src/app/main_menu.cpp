#include "app/main_menu.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/hex_map_editor_menu.h"
#include "app/program_window.h"
#include "app/startup.h"
#include "base/memory.h"
#include "icon_editor/icon_editor_menu.h"
#include "icon_editor/icon_file_dialogs.h"
#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "map_editor/map_file_dialogs.h"
#include "platform/graphics.h"
#include "platform/program_folders.h"
#include "ui/feedback.h"
#include "ui/menu.h"
#include "ui/popup_window.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"
#include "ui/text_output.h"

namespace {

// What the main menu works on, and whether the user has quit.
struct MainMenuVisit {
  HexMap& map;
  IconLibrary& icons;
  // Set only by Quit; if either question stops the exit, it stays false and the menu returns.
  bool done = false;
};

void EditHexmaps(MainMenuVisit& v) { HexMapEditorMenu(v.map); }
// The icon editor gets the map's redraw flag and scale, not the map itself.
void EditIcons(MainMenuVisit& v) { IconEditorMenu(v.icons, v.map.redrawPending, v.map.scale); }
void ShowMemory(MainMenuVisit&) { ShowMemoryWindow(); }
void ShowAbout(MainMenuVisit&) { ShowAboutWindow(); }

// The icon question is asked only when the map's lets the program go on.
void Quit(MainMenuVisit& v) { v.done = AskSaveChanges(v.map) && AskSaveIconChanges(v.icons); }

// clang-format off
constexpr MenuItem<MainMenuVisit> kMainMenu[] = {
  {"Hexmaps", "Create and edit hexagon maps.",           EditHexmaps},
  {"Icons",   "Create and edit icons.",                  EditIcons},
  {"Memory",  "Display the amount of memory available.", ShowMemory},
  {"About",   "Information about the program.",          ShowAbout},
  {"Quit",    "Quit the hexmap editor.",                 Quit},
};
// clang-format on

// A start-up file that cannot be loaded is named on standard error too, where a start from
// the desktop or a script leaves a trace of it after the screen's message has gone.
void ReportStartFileProblem(const std::string& name, const std::string& problem) {
  if (name.empty()) return;
  // The files refuse a folder as access denied, as DOS did; the system says what it is.
  const std::string reason = IsFolder(name) ? std::strerror(EISDIR) : problem;
  std::fprintf(stderr, "plotwyn: %s: not loaded: %s\n", name.c_str(), reason.c_str());
}

}  // namespace

void ShowMemoryWindow() {
  WorkAreaView();
  PopupWindow w;
  // A window that did not open is not closed either, hence the early return.
  if (!OpenCentredWindow(248, 44, "Memory", w)) {
    ShowNotEnoughMemory();
    return;
  }
  OutTextFixed(4, 4, "Memory Available:");
  OutTextFixed(4, 16, "Largest Segment :");
  OutNumberFixed(160, 4, static_cast<double>(MemAvail()), 10, 0);
  // Free memory may be in pieces: two free blocks of 50 KB give 100 KB above but 50 KB here.
  OutNumberFixed(160, 16, static_cast<double>(MaxAvail()), 10, 0);
  WaitForKey();
  CloseWindow(w);
}

void ShowAboutWindow() {
  WorkAreaView();
  ShowProgramWindow("About", 150,
                    {"Version 1.0, a hex map editor for game maps", "by the Plotwyn developers"});
}

void MainMenu() {
  std::string problem;
  if (!LoadIconFile(Icons, StartIconFile, &problem)) ReportStartFileProblem(StartIconFile, problem);
  if (!LoadMap(Map, StartMapFile, &problem)) ReportStartFileProblem(StartMapFile, problem);
  // Esc does not leave the main menu: it is shown again.
  MainMenuVisit visit{Map, Icons};
  while (!visit.done) ChooseFromMenu(kMainMenu, visit);
}
