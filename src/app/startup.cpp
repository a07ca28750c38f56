#include "app/startup.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/desktop_window.h"
#include "app/main_menu.h"
#include "app/program_window.h"
#include "base/ascii.h"
#include "base/dos_files.h"
#include "base/memory.h"
#include "base/paths.h"
#include "config/config_file.h"
#include "icons/icon_file.h"
#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "map/map_file.h"
#include "map_editor/map_file_dialogs.h"
#include "platform/backend.h"
#include "platform/dos_services.h"
#include "platform/graphics.h"
#include "platform/program_folders.h"
#include "platform/text_screen.h"
#include "ui/directory_picker.h"
#include "ui/feedback.h"
#include "ui/message_lines.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

std::string StartIconFile;
std::string StartMapFile;

namespace {

constexpr std::string_view kBannerNotice = "A hex map editor for game maps.";
constexpr std::string_view kTitleNotice1 = "A keyboard-driven hex map editor";
constexpr std::string_view kTitleNotice2 = "(c) 2026 The Plotwyn developers";

struct GraphicsChoice {
  char character;
  std::int16_t driver, mode;
};

// clang-format off
constexpr GraphicsChoice kGraphicsChoices[] = {
  {'1', CGA, CGAHi},           {'2', MCGA, MCGAHi}, {'3', EGA, EGAHi},
  {'4', HercMono, HercMonoHi}, {'5', ATT400, ATT400Hi},
  {'6', VGA, VGAHi},           {'7', PC3270, PC3270Hi},
};
// clang-format on

void WriteAt(int column, int row, std::string_view text) {
  GotoXY(column, row);
  TextWrite(text);
}

void DrawBannerBox() {
  const std::string edge(34, '\xCD');
  WriteAt(22, 9, "\xC9" + edge + "\xBB");
  for (int row = 10; row <= 13; ++row) WriteAt(22, row, "\xBA" + std::string(34, ' ') + "\xBA");
  WriteAt(22, 14, "\xC8" + edge + "\xBC");
}

constexpr std::string_view kLoadingLine = "Loading configuration file...";

int BannerBackground() { return IsMonochrome() || ParamStr(1) == "B" ? 0 : 1; }

void ShowBanner() {
  ClrScr();
  TextColor(7);
  TextBackground(BannerBackground());
  DrawBannerBox();
  TextColor(15);
  WriteAt(27, 10, "Plotwyn Version 1.0");
  WriteAt(24, 11, kBannerNotice);
  TextColor(7);
  WriteAt(24, 13, kLoadingLine);
}

// Writes Message over the start of the loading line; what it does not cover stays. The
// not-found message ends in blanks that cover the whole line; the disk error leaves the
// loading line's tail beside it.
void WriteOverLoadingLine(std::string_view message) {
  GotoXY(24, 13);
  TextWrite(message);
}

// Reads the configuration at Path and takes its file names, counted from Directory when
// they are relative; returns the graphics choice character.
char ReadConfigurationFile(const std::string& path, const std::string& directory) {
  const ConfigFile config = ReadConfigFile(path);
  if (config.error == ConfigError::NotOpened) {
    WriteOverLoadingLine(config.ioCode == 2 ? "\aPLOTWY.CFG file not found!   "
                                            : "ERROR: \aDisk error!");
    // Said below the box, on the screen's own black, after a moment without a key.
    WaitForKeyWithHint([] {
      TextBackground(0);
      WriteAt(26, 16, kPressAnyKey);
      TextBackground(BannerBackground());
    });
    return '8';
  }
  // A read that fails part-way leaves the defaults of what was not read.
  const bool headerRead =
      config.error == ConfigError::None || (config.error == ConfigError::Io && config.line > 1);
  if (!headerRead) return '8';
  const auto beside = [&directory](const std::string& name) {
    return name.empty() || directory.empty() ? name : PathBeside(directory, name);
  };
  StartIconFile = beside(config.iconFile);
  CurrentIconFile = StartIconFile;
  StartMapFile = beside(config.mapFile);
  CurrentMapFile = StartMapFile;
  return config.graphics.empty() ? '8' : config.graphics[0];
}

void SetGraphicsChoice(char choice) {
  for (const GraphicsChoice& c : kGraphicsChoices) {
    if (c.character == choice) {
      GraphDriver = c.driver;
      GraphMode = c.mode;
      return;
    }
  }
  GraphDriver = Detect;
}

enum class FileKind { Map, Icons, Unknown };

FileKind KindByFirstLine(const std::string& name) {
  DosFile file;
  OpenRead(file, name);
  std::string line;
  ReadLine(file, line);
  Close(file);
  if (IOResult() != 0) return FileKind::Unknown;
  if (line == kMapFileHeader) return FileKind::Map;
  return line == kIconFileHeader ? FileKind::Icons : FileKind::Unknown;
}

bool NamedLikeIconFile(std::string_view name) {
  if (name.size() < 4) return false;
  return AsciiUpperCase(name.substr(name.size() - 4)) == ".ICO";
}

// The banner's parameter comes first: B, or any other single letter that names nothing on
// disk (a lower-case b, which keeps the blue banner). Any other first word names a file.
bool FirstParameterIsBanner() {
  if (ParamCount() < 1) return false;
  const std::string first = ParamStr(1);
  if (first == "B") return true;
  return first.size() == 1 && std::isalpha(static_cast<unsigned char>(first[0])) &&
         !FileExists(first) && !IsSpecialFile(first);
}

int FirstNamedFile() { return FirstParameterIsBanner() ? 2 : 1; }

// The configuration to read: PLOTWY.CFG of the current folder; without one, the one beside
// the first map file named on the command line, so that a map opened from another folder
// gets its own icons and graphics mode, as the export finds them. Directory is where its
// relative names count from (empty for the current folder).
std::string ConfigurationPath(std::string& directory) {
  directory.clear();
  if (FileExists(kConfigFileName)) return std::string(kConfigFileName);
  for (int i = FirstNamedFile(); i <= ParamCount(); ++i) {
    const std::string name = ParamStr(i);
    if (KindByFirstLine(name) != FileKind::Map) continue;
    const std::string beside = PathBeside(DirectoryOf(name), kConfigFileName);
    if (!FileExists(beside)) break;
    directory = DirectoryOf(name);
    return beside;
  }
  return std::string(kConfigFileName);
}

// The files named after the banner's parameter take the place of the start-up files of PLOTWY.CFG:
// the first map file and the first icon file, known by their first lines, whatever their
// names. Then a file whose first line tells nothing (it cannot be read, or is neither)
// takes a place left free by its name, an icon file for .ICO and a map file otherwise, so
// that its load says what is wrong with it. A file that finds no place is named on
// standard error, since the screen has nowhere to say it.
void TakeCommandLineFiles() {
  bool mapTaken = false, iconsTaken = false;
  std::vector<std::string> unknown;
  auto take = [&](bool icons, const std::string& name) {
    bool& taken = icons ? iconsTaken : mapTaken;
    if (taken) return false;
    taken = true;
    (icons ? StartIconFile : StartMapFile) = name;
    (icons ? CurrentIconFile : CurrentMapFile) = name;
    return true;
  };
  auto refuse = [](const std::string& name) {
    std::fprintf(stderr, "plotwyn: %s not loaded: one map file and one icon file are loaded\n",
                 name.c_str());
  };
  for (int i = FirstNamedFile(); i <= ParamCount(); ++i) {
    const std::string name = ParamStr(i);
    const FileKind kind = KindByFirstLine(name);
    if (kind == FileKind::Unknown)
      unknown.push_back(name);
    else if (!take(kind == FileKind::Icons, name))
      refuse(name);
  }
  for (const std::string& name : unknown)
    if (!take(NamedLikeIconFile(name), name)) refuse(name);
}

// Started with no PLOTWY.CFG and no file named, as from the desktop's menu (in the home
// folder), an installed Plotwyn works in a folder of its own, made on the first start with
// a copy of the installed examples, and says so on standard error. A folder that holds no
// file yet counts as not made: installed under ~/.local, the examples folder lies inside
// it. A program that finds no installed examples (one run from its build folder) starts
// where it is.
void ChooseWorkingFolder() {
  if (FileExists(kConfigFileName) || ParamCount() >= FirstNamedFile()) return;
  const std::string examples = InstalledExamplesFolder();
  const std::string folder = UserDataFolder();
  if (examples.empty() || folder.empty()) return;
  std::string error;
  const bool made = !FolderHoldsFiles(folder);
  if (made && !(MakeFolder(folder, error) && CopyFolderFiles(examples, folder, error))) {
    std::fprintf(stderr, "plotwyn: cannot make the working folder %s: %s\n", folder.c_str(),
                 error.c_str());
    return;
  }
  if (!ChangeFolder(folder, error)) {
    std::fprintf(stderr, "plotwyn: cannot work in %s: %s\n", folder.c_str(), error.c_str());
    return;
  }
  if (made)
    std::fprintf(stderr, "plotwyn: working in %s, made with a copy of the examples of %s\n",
                 folder.c_str(), examples.c_str());
  else
    std::fprintf(stderr, "plotwyn: no PLOTWY.CFG in the folder started in; working in %s\n",
                 folder.c_str());
}

bool RegisterLinkedDrivers() {
  for (int driver : {CGADriver, EGAVGADriver, HercDriver, ATTDriver, PC3270Driver})
    if (RegisterBGIdriver(driver) < 0) return false;
  return RegisterBGIfont(LittFont) >= 0;
}

}  // namespace

void OutOfMemoryHook(std::uint32_t size) {
  if (size != 0) ShowNotEnoughMemory();
}

void ReadConfiguration() {
  ShowBanner();
  StartIconFile.clear();
  StartMapFile.clear();
  std::string directory;
  const std::string configuration = ConfigurationPath(directory);
  SetGraphicsChoice(ReadConfigurationFile(configuration, directory));
  TakeCommandLineFiles();
}

bool StartGraphics() {
  if (!RegisterLinkedDrivers()) return false;
  int driver = GraphDriver, mode = GraphMode;
  InitGraph(driver, mode, "");
  if (GraphResult() != grOk) return false;
  GraphDriver = static_cast<std::int16_t>(driver);
  GraphMode = static_cast<std::int16_t>(mode);
  SetScreenGlobals();
  SetColor(DrawColor);
  SetBkColor(BackColor);
  DrawScreenFrame();
  ShowProgramWindow("Title Screen", 100, {"Version 1.0", kTitleNotice1, kTitleNotice2}, true);
  SetTextJustify(LeftText, TopText);
  SetTextStyle(SmallFont, HorizDir, 4);
  return true;
}

namespace {

// The window's close button is refused while something is unsaved.
bool HasUnsavedWork() { return Map.changed || IconsChanged; }

}  // namespace

void RunProgram() {
  ChooseWorkingFolder();
  InitSearchPath();
  CurrentMapFile.clear();
  SetUnsavedChangesQuery(HasUnsavedWork);
  ConnectDesktopWindow();
  IconsChanged = false;
  ShowIconGrid = false;
  SetHeapErrorHook(OutOfMemoryHook);
  NewMap(Map);
  ReadConfiguration();
  if (StartGraphics()) {
    MainMenu();
    CloseGraph();
  } else {
    GotoXY(22, 13);
    TextWrite("ERROR: Problem with graphics driver!");
    WaitForKey();
  }
  TextColor(7);
  TextBackground(0);
  ClrScr();
}
