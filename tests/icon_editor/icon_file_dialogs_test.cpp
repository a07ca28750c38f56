/*
 * Queues key presses, runs the icon load, save and dialog functions, then compares return values,
 * shown texts, library contents and files on disk with what is expected. Keys must be queued
 * before the call that reads them, and a key queue found empty afterwards shows that none was left
 * over. The library pointer, IconsChanged and CurrentIconFile carry state from one step to the
 * next, so tests that loop over cases reset what they depend on at the top of each pass.
 */
#include "icon_editor/icon_file_dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/dos_files.h"
#include "base/safe_save.h"
#include "icons/icon_command.h"
#include "icons/icon_notation.h"
#include "support/file_dialog_test.h"
#include "support/recording_backend.h"
#include "support/test_support.h"
#include "ui/directory_picker.h"
#include "ui/feedback.h"

namespace {

// For a fault inside an icon the error text and this line are two separate messages, whereas the
// wrong-version message holds both in one string. Expected lists must follow that split because
// messages are compared whole.
constexpr char kPressAnyKey[] = "Press any key to continue...";
constexpr char kSavePrompt[] =
    "Enter the filename to SAVE the icon(s) to. [Esc] to exit. [F1] for a directory.";
constexpr char kLoadPrompt[] =
    "Enter the filename to LOAD the icon(s) from. [Esc] to exit. [F1] for a directory.";
constexpr char kNothingToSave[] = "Nothing to save!  Press any key to continue...";
constexpr char kOverwrite[] = "File exists! Overwrite(Y)?";
constexpr char kChangesQuestion[] = "Press [Esc] to escape. Save changes (Y/N)?";

// Gives each test an empty library, an unset file name and a cleared change flag.
class IconFileDialogsTest : public FileDialogTest {
 protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    IconsChanged = false;
    CurrentIconFile.clear();
  }
  // The icons are released here, so a test that only fills the library member needs no cleanup of
  // its own.
  void TearDown() override {
    ClearIconLibrary(library);
    IconsChanged = false;
    CurrentIconFile.clear();
    FileDialogTest::TearDown();
  }

  // Null is the empty library: SaveDialogWithAnEmptyLibrary passes it on unassigned and gets the
  // "Nothing to save!" message.
  IconLibrary library = nullptr;
};

// The initial and library strings hold the icons in memory before and after the load. A bar
// separates icons, a colon ends the name and blanks separate commands, so "HILL:D9,9|TOWN:" is two
// icons, the second without commands.
struct ReaderCase {
  const char* file;  // in icons_data/reader
  const char* initial;
  int keys;  // key waits the load makes
  bool result;
  const char* library;
  std::vector<std::string> messages;  // after "Loading icons..."
};

// clang-format off
const ReaderCase kReaderCases[] = {
  {"header_only.ico", "", 0, true, "", {}},
  {"empty_file.ico", "", 1, false, "",
   {"Not an icon file or wrong version! Press any key to continue..."}},
  {"two_icons.ico", "", 0, true,
   "HILL:M-8,-4 D4,8 D4,-8|TOWN:M-5,-5 D10,0 D0,10 D-10,0 D0,-10", {}},
  {"two_icons_lf.ico", "", 0, true,
   "HILL:M-8,-4 D4,8 D4,-8|TOWN:M-5,-5 D10,0 D0,10 D-10,0 D0,-10", {}},
  // A DOS end-of-file mark (Ctrl-Z) on a line of its own ends the file.
  {"ctrl_z_end.ico", "", 0, true,
   "HILL:M-8,-4 D4,8 D4,-8|TOWN:M-5,-5 D10,0 D0,10 D-10,0 D0,-10", {}},
  {"ctrl_z_line_ends.ico", "", 0, true,
   "HILL:M-8,-4 D4,8 D4,-8|TOWN:M-5,-5 D10,0 D0,10 D-10,0 D0,-10", {}},
  // Names stay as written: lower case sorts after every upper-case name.
  {"lower_case_name.ico", "TOWN:", 0, true, "TOWN:|hill:D1,1", {}},
  {"long_name.ico", "", 0, true, "MOUNTAIN:D1,1", {}},
  // Commands are judged on their first 8 characters.
  {"twelve_character_commands.ico", "", 1, true, "LONG:D-20,-20",
   {"Error in LONG! Not a valid Y integer", kPressAnyKey}},
  // Without its ENDICON, the next icon's lines are read as commands of the first.
  {"missing_endicon.ico", "", 2, true, "A:D1,1 D2,2",
   {"Error in A! Bad command", kPressAnyKey, "Error in A! Bad command", kPressAnyKey}},
  // The line after which the file ends is not acted upon.
  {"last_command_without_endicon.ico", "", 0, true, "A:D1,1|B:", {}},
  {"name_line_last.ico", "", 0, true, "LAST:", {}},
  {"icon_with_blank.ico", "", 1, true, "",
   {"Missing command word \"ICON\" in file!", kPressAnyKey}},
  {"missing_icon_word.ico", "", 1, true, "A:",
   {"Missing command word \"ICON\" in file!", kPressAnyKey}},
  {"bad_commands.ico", "", 2, true, "A:D1,1 M0,0",
   {"Error in A! Bad command", kPressAnyKey,
    "Error in A! X displacement out of range", kPressAnyKey}},
  {"lower_case_header.ico", "Z:D1,1", 1, false, "Z:D1,1",
   {"Not an icon file or wrong version! Press any key to continue..."}},
  {"header_with_blank.ico", "Z:D1,1", 1, false, "Z:D1,1",
   {"Not an icon file or wrong version! Press any key to continue..."}},
  {"empty_icon.ico", "", 0, true, "EMPTY:|FULL:L0,20", {}},
  // A second load of the same icons skips each of them, without a key wait.
  {"two_icons.ico", "HILL:D9,9|TOWN:", 0, true, "HILL:D9,9|TOWN:",
   {"HILL is already in memory, skipping...", "TOWN is already in memory, skipping..."}},
  // Icons out of name order, and icons that go between those in memory, are put in place.
  {"out_of_order.ico", "", 0, true, "A:D2,2|B:|C:D1,1|D:", {}},
  {"two_icons.ico", "M:D1,1", 0, true,
   "HILL:M-8,-4 D4,8 D4,-8|M:D1,1|TOWN:M-5,-5 D10,0 D0,10 D-10,0 D0,-10", {}},
  {"no_such_file.ico", "A:", 1, false, "A:",
   {"I/O Error Message", "Error #2 - File not found."}},
};
// clang-format on

TEST_F(IconFileDialogsTest, ReaderCases) {
  for (const ReaderCase& c : kReaderCases) {
    SCOPED_TRACE(c.file);
    // The old icons must go before the pointer is overwritten, or nothing would refer to them any
    // more.
    ClearIconLibrary(library);
    library = MakeLibrary(c.initial);
    // Starting from true makes the flag's outcome visible: a load that returns true clears it, one
    // that returns false leaves it set.
    IconsChanged = true;
    // Keys left by a case that did not read them all would otherwise answer the waits of the next
    // case.
    ClearKeyQueue();
    // The parentheses matter: they build c.keys copies of a blank, while braces would build a
    // two-element list of the count and the blank.
    Keys(std::vector<int>(c.keys, ' '));
    backend.texts.clear();
    const bool result = LoadIconFile(library, std::string("icons_data/reader/") + c.file);
    // True does not mean that every line was accepted. For bad_commands.ico two commands are
    // reported, with one key wait each, yet the load returns true and keeps "D1,1 M0,0".
    EXPECT_EQ(result, c.result);
    EXPECT_TRUE(KeyQueueEmpty()) << "fewer key waits than expected";
    EXPECT_EQ(Describe(library), c.library);
    EXPECT_EQ(IconsChanged, !c.result);
    std::vector<std::string> messages = Messages();
    // This has to stop the test on an empty list, because front() and the erase below need at
    // least one element. Even a file that is not found shows "Loading icons..." first.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "Loading icons...");
    messages.erase(messages.begin());
    EXPECT_EQ(messages, c.messages);
  }
}

TEST_F(IconFileDialogsTest, SkippedIconPausesWithoutAKey) {
  library = MakeLibrary("HILL:D9,9|TOWN:");
  // Time is read from the backend's own counter, so the pauses can be checked as an exact
  // difference: two skipped icons give 2 * 1000 = 2000.
  const std::uint64_t before = backend.now;
  ASSERT_TRUE(LoadIconFile(library, "icons_data/reader/two_icons.ico"));
  // Each skip beeps (200 ms) and pauses 800 ms.
  EXPECT_EQ(backend.now - before, 2u * (200 + 800));
  EXPECT_EQ(backend.tones, 2);
}

// An empty name makes both functions return false without showing any text, not even "Loading
// icons...".
TEST_F(IconFileDialogsTest, EmptyNameFailsSilently) {
  library = MakeLibrary("A:D1,1");
  EXPECT_FALSE(LoadIconFile(library, ""));
  EXPECT_FALSE(SaveIconFile(library, ""));
  EXPECT_TRUE(backend.texts.empty());
}

TEST_F(IconFileDialogsTest, WriterGivesTheFormatByteForByte) {
  // This is the library that ReaderCases expects from two_icons.ico, so reader and writer are held
  // to the same file.
  library = MakeLibrary("HILL:M-8,-4 D4,8 D4,-8|TOWN:M-5,-5 D10,0 D0,10 D-10,0 D0,-10");
  ASSERT_TRUE(SaveIconFile(library, dir.file("OUT.ICO")));
  EXPECT_EQ(ReadWholeFile(dir.file("OUT.ICO")), ReadWholeFile("icons_data/reader/two_icons.ico"));
  EXPECT_TRUE(SaveLeftovers(dir.file("OUT.ICO")).empty());
}

TEST_F(IconFileDialogsTest, SaveThenLoadReproducesTheLibrary) {
  // The icons are already in the order the library keeps, by character code: A (65), Z (90), l
  // (108), then 0x7f (127). In another order the comparison after loading would fail, since
  // loading puts icons in place by name.
  const std::string original = "A:D-20,-20 L20,-20 M0,0|EMPTY:|Z:D1,1 D1,1|lower:L0,20|\x7f:M-1,0";
  library = MakeLibrary(original);
  ASSERT_TRUE(SaveIconFile(library, dir.file("LIB.ICO")));
  IconLibrary loaded = nullptr;
  IconsChanged = true;
  EXPECT_TRUE(LoadIconFile(loaded, dir.file("LIB.ICO")));
  EXPECT_EQ(Describe(loaded), original);
  EXPECT_FALSE(IconsChanged);
  // TearDown releases only the library member, so this local one must be released here.
  ClearIconLibrary(loaded);
}

TEST_F(IconFileDialogsTest, OverwriteQuestion) {
  library = MakeLibrary("A:D1,1");
  const std::string path = dir.file("OLD.ICO");
  struct Case {
    int key;
    bool written;
  };
  // Only Y in either case allows the write; any other key tried, a function key included, leaves
  // the file alone.
  for (const Case& c : {Case{'n', false}, Case{kF1, false}, Case{'Y', true}, Case{'y', true}}) {
    SCOPED_TRACE(c.key);
    // The old content is put back for each case, since an accepted overwrite replaces it.
    WriteWholeFile(path, "keep me");
    Keys({c.key});
    EXPECT_EQ(SaveIconFile(library, path), c.written);
    EXPECT_TRUE(KeyQueueEmpty());
    EXPECT_TRUE(Shown(kOverwrite));
    EXPECT_EQ(ReadWholeFile(path) == "keep me", !c.written);
  }
}

// A save under a symbolic link writes the file the link leads to and keeps the link; a
// dangling link gets its file, without the question, as a new name does.
TEST_F(IconFileDialogsTest, SaveThroughASymbolicLinkWritesItsFile) {
  library = MakeLibrary("HILL:M-8,-4 D4,8 D4,-8|TOWN:M-5,-5 D10,0 D0,10 D-10,0 D0,-10");
  const std::string file = dir.file("LIB.ICO"), link = dir.file("LINK.ICO");
  // The relative target is resolved from the link's own directory, so it leads to the same path as
  // file.
  ASSERT_EQ(symlink("LIB.ICO", link.c_str()), 0);
  // The dangling pass must come first: its save creates LIB.ICO, after which the link no longer
  // dangles.
  for (const bool dangling : {true, false}) {
    SCOPED_TRACE(dangling ? "dangling" : "to a file");
    if (!dangling) {
      WriteWholeFile(file, "keep me");
      Keys({'Y'});
    }
    ASSERT_TRUE(SaveIconFile(library, link));
    EXPECT_TRUE(KeyQueueEmpty());
    EXPECT_EQ(Shown(kOverwrite), !dangling);
    EXPECT_EQ(ReadWholeFile(file), ReadWholeFile("icons_data/reader/two_icons.ico"));
    EXPECT_TRUE(IsSymbolicLink(link));
    // The temporary name is looked for beside both the target and the link, as a save could have
    // been built from either path.
    EXPECT_FALSE(PathExists(file + ".$$$"));
    EXPECT_FALSE(PathExists(link + ".$$$"));
  }
}

TEST_F(IconFileDialogsTest, ExistenceCheckOtherThanNotFoundShowsTheError) {
  library = MakeLibrary("A:D1,1");
  Keys({' '});
  // The directory itself does not exist, which gives error 3, unlike error 2 for a missing file in
  // an existing directory. The save stops there and does not create the directory.
  EXPECT_FALSE(SaveIconFile(library, dir.file("nodir/LIB.ICO")));
  EXPECT_TRUE(Shown("Error #3 - Path not found."));
  EXPECT_FALSE(PathExists(dir.file("nodir")));
}

TEST_F(IconFileDialogsTest, FullDiskKeepsTheOldFile) {
  library = MakeLibrary("HILL:M-8,-4 D4,8 D4,-8|TOWN:M-5,-5 D10,0 D0,10 D-10,0 D0,-10");
  const std::string path = dir.file("LIB.ICO");
  const std::string old = "ICONVER1.0\r\nICON\r\nOLD\r\nENDICON\r\n";
  WriteWholeFile(path, old);
  InjectWriteFailureAfter(20);
  // Y agrees to the overwrite and the blank answers the disk error, so the write fails only after
  // permission to replace the file was given.
  Keys({'Y', ' '});
  EXPECT_FALSE(SaveIconFile(library, path));
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_TRUE(Shown("Error #101 - Disk write error."));
  // A failed save must leave the old bytes untouched, even though the user had agreed to lose
  // them.
  EXPECT_EQ(ReadWholeFile(path), old);
  EXPECT_TRUE(SaveLeftovers(path).empty());
}

TEST_F(IconFileDialogsTest, UnwritableDirectoryKeepsTheOldFile) {
  // Root is not held back by permission bits, so the save has to run as another user, and only
  // root can switch to one.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to drop to an unprivileged user";
  library = MakeLibrary("A:D1,1");
  const std::string path = dir.file("LIB.ICO");
  const std::string old = "ICONVER1.0\r\nICON\r\nOLD\r\nENDICON\r\n";
  WriteWholeFile(path, old);
  // Readable by everyone, writable by root only.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  // With these modes other users can find and read the file, but can neither write to it nor
  // create, rename or delete names in the directory.
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  // The checks are joined into one returned value and asserted outside the lambda, because an
  // expectation that failed in a child process would not be recorded in this one.
  const bool childSawError = AsNobody([&] {
    Keys({'Y', ' '});
    return !SaveIconFile(library, path) && KeyQueueEmpty() &&
           Shown("Error #5 - File access denied.");
  });
  EXPECT_TRUE(childSawError);
  EXPECT_EQ(ReadWholeFile(path), old);
  EXPECT_TRUE(SaveLeftovers(path).empty());
}

TEST_F(IconFileDialogsTest, SaveDialog) {
  const std::string path = dir.file("LIB.ICO");
  for (const SaveDialogCase& c : kSaveDialogCases) {
    SCOPED_TRACE(c.what);
    ClearIconLibrary(library);
    library = MakeLibrary("A:D1,1");
    // Removes what an earlier case saved; the result is ignored because there may be no file.
    std::remove(path.c_str());
    // A null existing means that the case starts without a file.
    if (c.existing) WriteWholeFile(path, c.existing);
    CurrentIconFile = path;
    IconsChanged = true;
    Keys(c.keys);
    backend.texts.clear();
    SaveIconsDialog(library);
    EXPECT_TRUE(KeyQueueEmpty());
    EXPECT_EQ(IconsChanged, !c.saved);
    const std::vector<std::string> messages = Messages();
    EXPECT_EQ(Count(messages, kSavePrompt), c.prompts);
    // A file that is absent reads as an empty string, so one comparison covers saved, kept and
    // never created files.
    const std::string content = PathExists(path) ? ReadWholeFile(path) : "";
    const std::string expected = c.saved      ? "ICONVER1.0\r\nICON\r\nA\r\nD1,1\r\nENDICON\r\n"
                                 : c.existing ? c.existing
                                              : "";
    EXPECT_EQ(content, expected);
  }
}

TEST_F(IconFileDialogsTest, SaveDialogF1ShowsTheDirectoryPrompt) {
  library = MakeLibrary("A:D1,1");
  // F1 opens the directory prompt, the first Esc leaves it for the save prompt, and the second Esc
  // leaves the dialog.
  Keys({kF1, kEsc, kEsc});
  SaveIconsDialog(library);
  EXPECT_TRUE(Shown("Enter the search path. [Esc] to exit."));
}

TEST_F(IconFileDialogsTest, SaveDialogWithAnEmptyLibrary) {
  IconsChanged = true;
  Keys({' '});
  SaveIconsDialog(library);
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_EQ(Messages(), std::vector<std::string>{kNothingToSave});
  EXPECT_EQ(backend.tones, 1);
  EXPECT_TRUE(IconsChanged);
}

// CurrentIconFile supplies the name that Enter accepts. An empty name or a failed load brings the
// prompt up again, hence two prompts and a closing Esc: for the missing file, Enter tries it, the
// blank dismisses the error and Esc gives up.
TEST_F(IconFileDialogsTest, LoadDialog) {
  struct Case {
    const char* what;
    const char* file;
    std::vector<int> keys;
    const char* library;
    int prompts;
  };
  // clang-format off
  const Case cases[] = {
    {"Esc",              "icons_data/reader/two_icons.ico", {kEsc}, "", 1},
    {"Enter",            "icons_data/reader/long_name.ico", {kEnter}, "MOUNTAIN:D1,1", 1},
    {"F1 and back",      "icons_data/reader/long_name.ico", {kF1, kEsc, kEnter}, "MOUNTAIN:D1,1", 2},
    {"empty name",       "icons_data/reader/long_name.ico", {kCtrlBackspace, kEnter, kEsc}, "", 2},
    {"missing file",     "icons_data/reader/no_such_file.ico", {kEnter, ' ', kEsc}, "", 2},
    {"not an icon file", "icons_data/reader/lower_case_header.ico", {kEnter, ' ', kEsc}, "", 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearIconLibrary(library);
    CurrentIconFile = c.file;
    Keys(c.keys);
    backend.texts.clear();
    LoadIconsDialog(library);
    EXPECT_TRUE(KeyQueueEmpty());
    EXPECT_EQ(Describe(library), c.library);
    EXPECT_EQ(Count(Messages(), kLoadPrompt), c.prompts);
  }
}

TEST_F(IconFileDialogsTest, DialogsRefuseWhatIsNoFile) {
  ExpectDialogsRefuseWhatIsNoFile(
      kSavePrompt, kLoadPrompt,
      [&](const std::string& path) {
        ClearIconLibrary(library);
        library = MakeLibrary("A:D1,1");
        CurrentIconFile = path;
        IconsChanged = true;
        SaveIconsDialog(library);
        // Nothing was written, so the changes must still count as unsaved.
        EXPECT_TRUE(IconsChanged);
      },
      [&] {
        // The save step leaves the flag set, and with it set LoadIconsDialog would first ask about
        // the changes and take a key meant for the load prompt.
        IconsChanged = false;
        LoadIconsDialog(library);
        EXPECT_EQ(Describe(library), "A:D1,1");
      });
}

TEST_F(IconFileDialogsTest, LoadDialogAsksAboutChangesFirst) {
  library = MakeLibrary("A:D1,1");
  IconsChanged = true;
  CurrentIconFile = "icons_data/reader/long_name.ico";
  // Esc at the changes question abandons the whole load: the library stays and the load prompt
  // does not appear.
  Keys({kEsc});
  LoadIconsDialog(library);
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_EQ(Describe(library), "A:D1,1");
  EXPECT_FALSE(Shown(kLoadPrompt));
}

// The result tells the caller whether to go on. It is true when nothing changed, when the user
// declines to save, or when the save was done; a Y whose save is then cancelled or has nothing to
// save gives false.
TEST_F(IconFileDialogsTest, ChangesQuestion) {
  const std::string path = dir.file("LIB.ICO");
  struct Case {
    const char* what;
    bool changed;
    const char* library;
    std::vector<int> keys;
    bool result;
    bool saved;
  };
  // clang-format off
  const Case cases[] = {
    {"nothing changed",          false, "A:", {}, true, false},
    {"Esc",                      true,  "A:", {kEsc}, false, false},
    {"N",                        true,  "A:", {'N'}, true, false},
    {"n after ignored keys",     true,  "A:", {kF1, 'x', 13, 'n'}, true, false},
    {"Y and saved",              true,  "A:", {'Y', kEnter}, true, true},
    {"y then Esc in the dialog", true,  "A:", {'y', kEsc}, false, false},
    {"Y with an empty library",  true,  "",   {'Y', ' '}, false, false},
    {"N with an empty library",  true,  "",   {'N'}, true, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearIconLibrary(library);
    library = MakeLibrary(c.library);
    std::remove(path.c_str());
    CurrentIconFile = path;
    IconsChanged = c.changed;
    Keys(c.keys);
    backend.texts.clear();
    EXPECT_EQ(AskSaveIconChanges(library), c.result);
    EXPECT_TRUE(KeyQueueEmpty());
    EXPECT_EQ(PathExists(path), c.saved);
    const std::vector<std::string> messages = Messages();
    // Keys the question does not accept are passed over without showing it again, so the count
    // stays at one.
    EXPECT_EQ(Count(messages, kChangesQuestion), c.changed ? 1 : 0);
    if (!c.changed) {
      EXPECT_TRUE(messages.empty());
    }
  }
}

}  // namespace

namespace {

class IconFileDialogsMemoryTest : public IconFileDialogsTest {
 protected:
  void SetUp() override {
    IconFileDialogsTest::SetUp();
    SetHeapErrorHook([](std::uint32_t) { ShowNotEnoughMemory(); });
  }
  void TearDown() override {
    // The budget outlives a single test, so it is put back before later ones run.
    SetHeapBudget(kDefaultHeapBudget);
    IconFileDialogsTest::TearDown();
  }
};

TEST_F(IconFileDialogsMemoryTest, LibraryLargerThanTheHeapFailsTheLoad) {
  std::string content = "ICONVER1.0\r\n";
  // Counting from 1000 keeps every name at the same length, I1000 to I1299, so file order is also
  // name order and the first icon read is the first in the library.
  for (int i = 0; i < 300; ++i)
    content += "ICON\r\nI" + std::to_string(1000 + i) + "\r\nD1,1\r\nD2,2\r\nENDICON\r\n";
  WriteWholeFile(dir.file("big.ico"), content);
  // Budget less available memory is what is in use now, so this leaves 2000 free, too little for
  // 300 icons. It comes after the file is built and written, which therefore happens under the
  // full budget.
  SetHeapBudget(HeapBudget() - MemAvail() + 2000);
  IconsChanged = true;
  Keys({' '});  // the memory message, once: the load stops there
  EXPECT_FALSE(LoadIconFile(library, dir.file("big.ico")));
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_TRUE(IconsChanged);
  // What was read before memory ran out stays, as after any stopped load.
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->Name.str(), "I1000");
}

}  // namespace
