// Save -> PCX by keys, in-process: the name prompt, the options editor, the overwrite
// question, the cancel question and the failures, with the files they leave.

#include "output_screens/pcx_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/dos_files.h"
#include "base/memory.h"
#include "base/safe_save.h"
#include "icons/icon_file.h"
#include "map/map_file.h"
#include "output/five_by_five.h"
#include "output_screens/pcx_export.h"
#include "support/hand_icons.h"
#include "support/recording_backend.h"
#include "support/test_support.h"
#include "ui/directory_picker.h"

namespace {

TEST(PlainDecimalText, FifteenDigitsAndNoTrailingZeros) {
  struct Case {
    double value;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
    {3, "3"}, {1.75, "1.75"}, {0.5, "0.5"}, {12.5, "12.5"}, {-2.25, "-2.25"}, {0, "0"},
    {9.99, "9.99"}, {100, "100"}, {0.001, "0.001"}, {2.5, "2.5"}, {4, "4"},
    {1e31, " 1.00000000000000E+0031"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(PlainDecimalText(c.value), c.text) << c.value;
}

class PcxDialogTest : public FiveByFiveTest<UiTest> {
 protected:
  void SetUp() override {
    FiveByFiveTest::SetUp();
    Map.scale = 2.0;
    PcxSettings = PcxOptions{};
    ASSERT_EQ(getcwd(oldDirectory, sizeof oldDirectory), oldDirectory);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);  // names are typed relative to here
    IOResult();
  }
  void TearDown() override {
    InjectWriteFailureAfter(-1);
    EXPECT_EQ(chdir(oldDirectory), 0);
    PcxSettings = PcxOptions{};
    SetHeapBudget(kDefaultHeapBudget);
    IOResult();
    FiveByFiveTest::TearDown();
  }

  void Run(const std::vector<int>& keys) {
    Keys(keys);
    SavePcxDialog(Map);
    EXPECT_TRUE(KeyQueueEmpty()) << "the dialog returned before every key was read";
  }

  // The header's last column: the Scale the export ran at, for the 5 x 5 map.
  static int ExportedXmax(const std::string& path) { return Word(ReadWholeFile(path), 8); }

  TempDir dir;
  char oldDirectory[4096] = {};
};

// Keys before, the text typed, then the keys after: Typed("2.5", {Enter}, {F2, ...}).
std::vector<int> Typed(const std::string& text, std::vector<int> after,
                       std::vector<int> before = {}, std::vector<int> rest = {}) {
  std::vector<int> all = before;
  all.insert(all.end(), text.begin(), text.end());
  all.insert(all.end(), after.begin(), after.end());
  all.insert(all.end(), rest.begin(), rest.end());
  return all;
}

bool DirectoryEmpty(const std::string& path) { return std::filesystem::is_empty(path); }

// True when this process holds the file open.
bool HeldOpen(const std::string& path) {
  const std::string wanted = std::filesystem::canonical(path).string();
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error).string() == wanted) return true;
  }
  return false;
}

constexpr std::string_view kPrompt =
    "Enter the PCX filename. [Esc] to exit. [F1] for a directory. [F2] for options.";

TEST_F(PcxDialogTest, EscSavesNothingAndAnEmptyNameAsksAgain) {
  Run({127 /* Ctrl+Backspace empties the field */, kEnter, kEsc});
  EXPECT_EQ(CountDrawn(std::string(kPrompt)), 2);
  EXPECT_TRUE(DirectoryEmpty(dir.path()));
}

TEST_F(PcxDialogTest, F1ShowsTheDirectoryPickerAndThePromptReturns) {
  Run({kF1, kEsc, kEsc});
  EXPECT_EQ(CountDrawn("Enter the search path. [Esc] to exit."), 1);
  EXPECT_EQ(CountDrawn(std::string(kPrompt)), 2);
  EXPECT_TRUE(DirectoryEmpty(dir.path()));
}

TEST_F(PcxDialogTest, TheUntouchedNameSavesAFileCalledDotPcx) {
  Run({kEnter});
  ASSERT_TRUE(PathExists(dir.file(".PCX")));
  EXPECT_EQ(ExportedXmax(dir.file(".PCX")), 310) << "at the map's scale, 2";
  EXPECT_EQ(CountDrawn("Saving PCX file..."), 2);  // the dialog's line, then the export's
}

TEST_F(PcxDialogTest, ScaleChangedWithF2IsTheExportsScale) {
  Run(Typed("2.5", {kEnter, kEsc}, {kF2, kDown, kDown, kDown, kDown, kDown, kEnter},
            Typed("A.PCX", {kEnter})));
  EXPECT_EQ(ExportedXmax(dir.file("A.PCX")), 388) << "Round(155 x 2.5)";
  EXPECT_EQ(Map.scale, 2.0);
}

TEST_F(PcxDialogTest, ScaleIsKeptUnlessStrictlyBetweenZeroAndTen) {
  struct Case {
    const char* typed;
    int endKey;
    double scale;
  };
  // clang-format off
  const Case cases[] = {
    {"9.99", kEnter, 9.99}, {"10", kEnter, 2.0}, {"0", kEnter, 2.0}, {"-1", kEnter, 2.0},
    {"abc", kEnter, 2.0},   {"0.01", kEnter, 0.01}, {"5", kEsc, 2.0},
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::vector<int> select = {kF2, kUp, kUp, kEnter};  // wraps to Scale
    Run(Typed(c.typed, {c.endKey, kEsc, kEsc}, select));
    EXPECT_DOUBLE_EQ(PcxSettings.Scale, c.scale) << c.typed;
  }
  EXPECT_TRUE(DirectoryEmpty(dir.path()));
}

TEST_F(PcxDialogTest, TogglesFlipWithEveryKeyButEnterAndEsc) {
  // Hexagons: Space flips to No, F5 (two codes) flips twice, Esc keeps No. Inverse: Space,
  // then Enter keeps Yes.
  Run({kF2, kEnter, ' ', kF5, kEsc, kDown, kDown, kDown, kDown, kEnter, ' ', kEnter, kEsc, kEsc});
  EXPECT_FALSE(PcxSettings.Hexagons);
  EXPECT_TRUE(PcxSettings.Inverse);
  EXPECT_TRUE(PcxSettings.Icons);
  EXPECT_EQ(CountDrawn("[Space] change, [Enter] accept"), 2);
}

TEST_F(PcxDialogTest, AnExistingFileIsReplacedOnlyAfterY) {
  const std::string path = dir.file("MAP.PCX");
  WriteWholeFile(path, "older picture");
  Keys(Typed("MAP.PCX", {kEnter, 'n'}));
  backend.onEmptyPoll = [&](long) {
    // Back at the prompt after "n": the file is as it was and no longer open.
    if (CountDrawn(std::string(kPrompt)) == 2 && KeyQueueEmpty()) {
      EXPECT_EQ(ReadWholeFile(path), "older picture");
      EXPECT_FALSE(HeldOpen(path));
      Keys({kEnter, 'Y'});
    }
  };
  SavePcxDialog(Map);
  EXPECT_EQ(CountDrawn("File exists! Overwrite(Y)?"), 2);
  EXPECT_EQ(ExportedXmax(path), 310);
  EXPECT_FALSE(HeldOpen(path));
}

TEST_F(PcxDialogTest, TheCancelQuestionAnsweredNGoesOnAndYStops) {
  Keys(Typed("C.PCX", {kEnter}));
  int asked = 0;
  backend.onEmptyPoll = [&](long) {
    // The export polls once per strip: the first poll gets N, the second Y.
    if (KeyQueueEmpty() && CountDrawn("Writing...") > 0 && asked < 2)
      Keys({' ', asked++ == 0 ? 'n' : 'Y'});
  };
  SavePcxDialog(Map);
  EXPECT_EQ(CountDrawn("Abort saving the current map?"), 2);
  const std::string file = ReadWholeFile(dir.file("C.PCX"));
  EXPECT_EQ(Word(file, 10), 197) << "two strips of 99 rows out of 221";
  EXPECT_TRUE(SaveLeftovers(dir.file("C.PCX")).empty());
}

// The strips are drawn without a word to the user; the export tells of a corrupt icon once,
// however many strips meet one, and writes the whole picture.
TEST_F(PcxDialogTest, ACorruptIconIsReportedOnceAndThePictureWritten) {
  IconDef* bad = AddHandIcon("ZBAD", {"D5,0", "#80C0", "D0,5"});
  for (int row = 1; row <= 5; ++row) {
    DeleteCell(MakeCellKey(2, row), Map.root);
    PlaceHandCell(2, row, "ZBAD");
  }
  Run(Typed("BAD.PCX", {kEnter, ' '}));
  DeleteIcon(Icons, bad);
  EXPECT_EQ(CountDrawn("Error while drawing..."), 1);
  EXPECT_EQ(Word(ReadWholeFile(dir.file("BAD.PCX")), 10), 220) << "every row of the picture";
}

TEST_F(PcxDialogTest, ADiskThatFillsPartWayShowsTheErrorAndKeepsTheOldFile) {
  const std::string path = dir.file("OLD.PCX");
  WriteWholeFile(path, "yesterday's picture");
  InjectWriteFailureAfter(3000);
  Run(Typed("OLD.PCX", {kEnter, 'y', ' '}));
  EXPECT_EQ(CountDrawn("Error #101 - Disk write error."), 1);
  EXPECT_EQ(ReadWholeFile(path), "yesterday's picture");
  EXPECT_TRUE(SaveLeftovers(path).empty());
}

// A file that cannot be created is found out before the "Save PCX File" window opens: the
// I/O error shows over the prompt, and the prompt returns.
TEST_F(PcxDialogTest, AFileThatCannotBeCreatedShowsTheErrorBeforeTheWindow) {
  const struct {
    const char* name;
    const char* error;
  } cases[] = {
      {"NODIR/X.PCX", "Error #3 - Path not found."},
      {"/proc/X.PCX", "Error #2 - File not found."},  // a place that takes no new files
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    backend.texts.clear();
    Run(Typed(c.name, {kEnter, ' ', kEsc}));
    EXPECT_EQ(CountDrawn(c.error), 1);
    EXPECT_EQ(CountDrawn("Save PCX File"), 0);
    EXPECT_EQ(CountDrawn(std::string(kPrompt)), 2);
    EXPECT_TRUE(DirectoryEmpty(dir.path()));
  }
}

TEST_F(PcxDialogTest, NoMemoryForTheWindowLeavesNoFileAndSaysSo) {
  SetHeapBudget(HeapBudget() - MemAvail() + 10000);  // the field's images, not the window
  Run(Typed("M.PCX", {kEnter, ' '}));
  EXPECT_EQ(CountDrawn("ERROR: Not enough memory to save PCX."), 1);
  EXPECT_TRUE(DirectoryEmpty(dir.path()));
}

TEST_F(PcxDialogTest, AnEmptyMapHasNothingToSave) {
  NewMap(Map);
  Run({' '});
  EXPECT_EQ(CountDrawn("Nothing to save!  Press any key to continue..."), 1);
  EXPECT_TRUE(DirectoryEmpty(dir.path()));
}

TEST_F(PcxDialogTest, EveryCallStartsFromDotPcxAndTheScreensScale) {
  Run(Typed("7", {kEnter, kEsc}, {kF2, kUp, kUp, kEnter}, Typed("X", {kEsc})));
  EXPECT_EQ(PcxSettings.Scale, 7.0);
  Map.scale = 4.0;
  Run({kEnter});
  EXPECT_EQ(ExportedXmax(dir.file(".PCX")), 620) << "Round(155 x 4)";
  EXPECT_FALSE(PathExists(dir.file("X")));
}

}  // namespace
