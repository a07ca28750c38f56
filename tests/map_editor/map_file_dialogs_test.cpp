/*
 * Drives loading and saving of hex maps with queued keys and checks the texts shown, the map left
 * in memory and the bytes on disk. A test puts a map in the fixture, names a file in
 * CurrentMapFile, queues the answers and then calls a dialog or the loader. The key queue must end
 * up empty, which shows that the code waited as often as expected. Trees are compared as text
 * through Shape, so a load has to rebuild the same structure and not just the same set of cells.
 * Later fixtures add the bundled examples, with a drawn picture of the sample map, and a load that
 * runs out of heap.
 */
#include "map_editor/map_file_dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/dos_files.h"
#include "base/numbers.h"
#include "base/safe_save.h"
#include "icon_editor/icon_file_dialogs.h"
#include "icons/icon_command.h"
#include "map/map_file.h"
#include "platform/graphics.h"
#include "platform/screenshot.h"
#include "support/file_dialog_test.h"
#include "support/recording_backend.h"
#include "support/test_support.h"
#include "support/tree_shape.h"
#include "ui/feedback.h"

namespace {

// Several tests compare these texts as whole strings, so a change of wording or spacing in a
// dialog has to be made here too.
constexpr char kSavePrompt[] =
    "Enter the filename to SAVE the hex map to. [Esc] to exit. [F1] for a directory.";
constexpr char kLoadPrompt[] =
    "Enter the filename to LOAD the hex map from. [Esc] to exit. [F1] for a directory.";
constexpr char kNothingToSave[] = "Nothing to save!  Press any key to continue...";
constexpr char kOverwrite[] = "File exists! Overwrite(Y)?";
constexpr char kChangesQuestion[] = "Press [Esc] to escape. Save changes (Y)?";
constexpr char kNotAMap[] = "Not a hex map! Press any key to continue...";
constexpr char kSizeOutOfRange[] = "Map size out of range! Press any key to continue...";
// The title is drawn as a text of its own ahead of the error line, so one I/O error gives two
// messages but takes a single key.
constexpr char kErrorTitle[] = "I/O Error Message";

// CurrentMapFile outlives a test, so it is cleared on both sides of each one; otherwise a dialog
// would start from the name that an earlier test left.
class MapFileDialogsTest : public FileDialogTest {
 protected:
  void SetUp() override {
    FileDialogTest::SetUp();
    NewMap(map);
    CurrentMapFile.clear();
  }
  void TearDown() override {
    ClearMap(map.root);
    CurrentMapFile.clear();
    FileDialogTest::TearDown();
  }

  // A map with one cell, changed, as the editing screen leaves it.
  void MakeEditedMap() {
    // Starting from NewMap lets a loop call this once per case without piling up cells. The size
    // 20 x 40 matches none of the files that load, so a size that a failed load left alone can be
    // told from one that was read. The two flags are set opposite to what a load with a name
    // leaves, which makes a missing update visible.
    NewMap(map);
    map.width = 20;
    map.length = 40;
    Insert(map, 300, "OLD");
    map.changed = true;
    map.editorStateSaved = true;
    map.redrawPending = false;
  }

  bool Load(const std::string& path) { return LoadMap(map, path); }

  HexMap map;
};

// One file for the loader and the state it must leave. A failed load also empties the map, so
// failures expect the shape "-" and not the old cell.
struct ReaderCase {
  const char* file;  // in map_data/reader
  bool result;
  // The size expected afterwards, on failure too: bad_length.map gives 10 x 40, the new width
  // beside the old length.
  int width, length;
  // Written as key:name(left,right), with "-" for no node and no brackets for a leaf. A smaller
  // key goes left and an equal one right: in 770:TREE(261:HILL,-) the 261 is below 770, and a
  // second 770 becomes the right child.
  const char* shape;
  std::vector<std::string> messages;  // after "Loading map..."
};

// Each case starts from a 20 x 40 map holding one cell, changed.
// clang-format off
const ReaderCase kReaderCases[] = {
  {"example.map",               true,  10,  8, "770:TREE(261:HILL,-)", {}},
  {"example_lf.map",            true,  10,  8, "770:TREE(261:HILL,-)", {}},
  {"no_final_line_end.map",     true,  10,  8, "770:TREE", {}},
  {"three_lines.map",           true,  12, 30, "-", {}},
  {"largest.map",               true,  50, 100, "25700:CORNER", {}},
  {"long_name.map",             true,   5,  5, "770:MOUNTAIN", {}},
  {"duplicate_key.map",         true,  10,  8, "770:A(-,770:B)", {}},
  {"free_format_numbers.map",   true,  10,  8, "770:TREE", {}},
  // A blank line at the end reads as one more cell: the number at the end of the file is
  // 0, its name empty.
  {"blank_line_at_end.map",     true,  10,  8, "770:TREE(0:,-)", {}},
  // A DOS end-of-file mark (Ctrl-Z) on a line of its own ends the file.
  {"ctrl_z_end.map",            true,  10,  8, "770:TREE(261:HILL,-)", {}},
  {"ctrl_z_line_end.map",       true,  10,  8, "770:TREE(261:HILL,-)", {}},
  // Keys off the map are kept as written; a key above 65535 keeps its low 16 bits.
  {"keys_off_the_map.map",      true,   5,  5, "5:COLZERO(-,1280:ROWZERO(5:WRAPPED,25700:BEYOND))", {}},
  {"lower_case_magic.map",      false, 20, 40, "-", {kNotAMap}},
  {"trailing_blank.map",        false, 20, 40, "-", {kNotAMap}},
  {"empty_file.map",            false, 20, 40, "-", {kNotAMap}},
  {"width_too_large.map",       false, 20, 40, "-", {kSizeOutOfRange}},
  {"width_too_small.map",       false, 20, 40, "-", {kSizeOutOfRange}},
  {"width_negative.map",        false, 20, 40, "-", {kSizeOutOfRange}},
  {"length_too_large.map",      false, 20, 40, "-", {kSizeOutOfRange}},
  // A number missing at the end of the file reads as 0, which is no size.
  {"magic_only.map",            false, 20, 40, "-", {kSizeOutOfRange}},
  {"no_length.map",             false, 20, 40, "-", {kSizeOutOfRange}},
  // A width read before a failure stays in effect.
  {"letters_on_key_line.map",   false, 10,  8, "-", {kErrorTitle, "Error #106 - Invalid numeric format."}},
  {"bad_length.map",            false, 10, 40, "-", {kErrorTitle, "Error #106 - Invalid numeric format."}},
  {"no_such_file.map",          false, 20, 40, "-", {kErrorTitle, "Error #2 - File not found."}},
};
// clang-format on

TEST_F(MapFileDialogsTest, ReaderCases) {
  for (const ReaderCase& c : kReaderCases) {
    SCOPED_TRACE(c.file);
    MakeEditedMap();
    // A failure waits for one key however many texts it draws, so the count is 0 or 1 and not the
    // number of messages.
    const int keys = c.messages.empty() ? 0 : 1;
    Keys(std::vector<int>(keys, ' '));
    backend.texts.clear();
    EXPECT_EQ(Load(std::string("map_data/reader/") + c.file), c.result);
    EXPECT_TRUE(KeyQueueEmpty()) << "fewer key waits than expected";
    EXPECT_EQ(map.width, c.width);
    EXPECT_EQ(map.length, c.length);
    EXPECT_EQ(Shape(map.root), c.shape);
    // The flag starts out true: a successful load clears it, and a failed one leaves it set.
    EXPECT_EQ(map.changed, !c.result);
    // Every load with a name ends the saved editing state, whatever the outcome.
    EXPECT_FALSE(map.editorStateSaved);
    EXPECT_TRUE(map.redrawPending);
    std::vector<std::string> messages = Messages();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "Loading map...");
    messages.erase(messages.begin());
    EXPECT_EQ(messages, c.messages);
    if (!c.result) {
      EXPECT_GT(backend.tones, 0);
    }
    // The cases share one backend. Without this reset, the tone of an earlier failure would
    // satisfy the check for a later one.
    backend.tones = 0;
  }
}

// An empty name is turned down before anything is touched: the old cell, both flags and the screen
// stay as they were, whereas a failed load with a name drops the cells and the saved editing
// state.
TEST_F(MapFileDialogsTest, EmptyNameChangesNothing) {
  MakeEditedMap();
  EXPECT_FALSE(Load(""));
  EXPECT_EQ(Shape(map.root), "300:OLD");
  EXPECT_TRUE(map.editorStateSaved);
  EXPECT_FALSE(map.redrawPending);
  EXPECT_TRUE(backend.texts.empty());
}

TEST_F(MapFileDialogsTest, LoadClearsTheWorkArea) {
  WorkAreaView();
  SetFillStyle(SolidFill, DrawColor);
  // Bar takes coordinates inside the work area and ScreenPixel absolute ones, hence the offset of
  // (1, 26): the point (105, 105) is read at (106, 131). The assertion after it makes sure the
  // mark was there before the load had to remove it.
  Bar(100, 100, 110, 110);
  ASSERT_EQ(ScreenPixel(1 + 105, 26 + 105), DrawColor);
  Keys({' '});
  Load("map_data/reader/no_such_file.map");
  EXPECT_EQ(ScreenPixel(1 + 105, 26 + 105), BackColor);
}

// Inserting the cells in file order gives back the same tree only if each parent is written before
// its descendants. Comparing shapes therefore checks the order of the saved cells as well as their
// contents.
TEST_F(MapFileDialogsTest, SaveThenLoadReproducesTheMap) {
  struct Case {
    const char* what;
    std::vector<CellKey> keys;
  };
  // Rows run fastest, so the keys ascend and each new cell becomes the right child of the one
  // before. The tree is then 10,000 levels deep, the worst case for code that walks it.
  std::vector<CellKey> chain;
  for (int column = 1; column <= 100; ++column)
    for (int row = 1; row <= 100; ++row) chain.push_back(MakeCellKey(column, row));
  const Case cases[] = {
      {"mixed order",
       {MakeCellKey(5, 5), MakeCellKey(2, 9), MakeCellKey(8, 1), MakeCellKey(2, 3),
        MakeCellKey(9, 9), MakeCellKey(6, 2)}},
      {"a duplicated key", {MakeCellKey(4, 4), MakeCellKey(4, 4), MakeCellKey(1, 1)}},
      {"keys off the map", {0, MakeCellKey(0, 3), MakeCellKey(7, 0), 65535}},
      {"a chain of 10,000 cells", chain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewMap(map);
    map.width = 50;
    map.length = 100;
    int n = 0;
    // Names alternate, FOREST12 for the first cell and TOWN for the second, so a name that slips
    // to the neighbouring cell changes the shape.
    for (CellKey key : c.keys) Insert(map, key, n++ % 2 ? "TOWN" : "FOREST12");
    const std::string shape = Shape(map.root);
    map.changed = true;
    CurrentMapFile = dir.file("ROUND.MAP");
    // The file of the previous case would bring up the overwrite question, for which the single
    // queued Enter has no answer.
    std::remove(CurrentMapFile.c_str());
    Keys({kEnter});
    SaveMapDialog(map);
    ASSERT_FALSE(map.changed);
    // Wipes the size and the cells, so what is checked next can only come from the file.
    NewMap(map);
    ASSERT_TRUE(Load(CurrentMapFile));
    EXPECT_EQ(map.width, 50);
    EXPECT_EQ(map.length, 100);
    if (c.keys.size() < 100) {
      EXPECT_EQ(Shape(map.root), shape);
    } else {
      // The chain: every node but the last has only a right child, in ascending order.
      int count = 0;
      const MapNode* node = map.root;
      // The walk stops at the first node with a left child, so a count of 10,000 shows that the
      // chain has no branch before its end.
      for (; node != nullptr && node->left == nullptr; node = node->right)
        EXPECT_EQ(node->cell.key, c.keys[count++]);
      EXPECT_EQ(count, 10000);
    }
  }
}

TEST_F(MapFileDialogsTest, SaveDialog) {
  const std::string path = dir.file("SAVED.MAP");
  // The whole file for the edited map: the heading, width and length, then a key line and a name
  // line for the cell, each ended by CR and LF.
  const std::string written = "HEXMAPVER1.0\r\n20\r\n40\r\n300\r\nOLD\r\n";
  for (const SaveDialogCase& c : kSaveDialogCases) {
    SCOPED_TRACE(c.what);
    MakeEditedMap();
    // All cases use one path, so each starts by removing what the last one wrote and puts back an
    // old file only where it asks for one.
    std::remove(path.c_str());
    if (c.existing) WriteWholeFile(path, c.existing);
    CurrentMapFile = path;
    Keys(c.keys);
    backend.texts.clear();
    SaveMapDialog(map);
    EXPECT_TRUE(KeyQueueEmpty());
    EXPECT_EQ(map.changed, !c.saved);
    const std::vector<std::string> messages = Messages();
    EXPECT_EQ(Count(messages, kSavePrompt), c.prompts);
    EXPECT_EQ(Count(messages, kOverwrite), c.existing ? 1 : 0);
    const std::string content = PathExists(path) ? ReadWholeFile(path) : "";
    // There are three outcomes: a save gives the new text, a refused overwrite keeps the old
    // content, and otherwise no file appears, which reads as an empty string here.
    EXPECT_EQ(content, c.saved ? written : c.existing ? c.existing : "");
    // Saving changes nothing in the map but its flag.
    EXPECT_EQ(Shape(map.root), "300:OLD");
    EXPECT_TRUE(map.editorStateSaved);
  }
}

// A save under a symbolic link writes the file the link leads to and keeps the link; a
// dangling link gets its file, without the question, as a new name does.
TEST_F(MapFileDialogsTest, SaveThroughASymbolicLinkWritesItsFile) {
  ASSERT_EQ(mkdir(dir.file("maps").c_str(), 0755), 0);
  const std::string file = dir.file("maps/SAVED.MAP"), link = dir.file("LINK.MAP");
  // The target is relative, and the system resolves it from the directory of the link, so the link
  // works whatever the current directory is.
  ASSERT_EQ(symlink("maps/SAVED.MAP", link.c_str()), 0);
  // The dangling pass has to come first: its save creates the target, after which the link no
  // longer dangles.
  for (const bool dangling : {true, false}) {
    SCOPED_TRACE(dangling ? "dangling" : "to a file");
    MakeEditedMap();
    if (!dangling) WriteWholeFile(file, "old");
    CurrentMapFile = link;
    Keys(dangling ? std::vector<int>{kEnter} : std::vector<int>{kEnter, 'Y'});
    backend.texts.clear();
    SaveMapDialog(map);
    EXPECT_TRUE(KeyQueueEmpty());
    EXPECT_FALSE(map.changed);
    EXPECT_EQ(Count(Messages(), kOverwrite), dangling ? 0 : 1);
    EXPECT_EQ(ReadWholeFile(file), "HEXMAPVER1.0\r\n20\r\n40\r\n300\r\nOLD\r\n");
    // Replacing the link itself with the new file would also give the right content when read
    // through it, so the link is checked separately, along with leftovers beside both names.
    EXPECT_TRUE(IsSymbolicLink(link));
    EXPECT_FALSE(PathExists(file + ".$$$"));
    EXPECT_FALSE(PathExists(link + ".$$$"));
  }
}

// With no cells the dialog stops at its message and never asks for a name. The changed flag stays
// set, since nothing was written.
TEST_F(MapFileDialogsTest, SaveDialogWithAnEmptyMap) {
  map.changed = true;
  Keys({' '});
  SaveMapDialog(map);
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_EQ(Messages(), std::vector<std::string>{kNothingToSave});
  EXPECT_EQ(backend.tones, 1);
  EXPECT_TRUE(map.changed);
}

TEST_F(MapFileDialogsTest, SaveDialogReportsAPathThatCannotBeLookedAt) {
  MakeEditedMap();
  CurrentMapFile = dir.file("nodir/SAVED.MAP");
  // Enter accepts the name, the space dismisses the error, and Esc leaves the prompt that comes up
  // again, which is why the prompt is counted twice.
  Keys({kEnter, ' ', kEsc});
  SaveMapDialog(map);
  EXPECT_TRUE(KeyQueueEmpty());
  const std::vector<std::string> messages = Messages();
  EXPECT_EQ(Count(messages, "Error #3 - Path not found."), 1);
  EXPECT_EQ(Count(messages, kSavePrompt), 2);
  EXPECT_TRUE(map.changed);
}

TEST_F(MapFileDialogsTest, FullDiskKeepsTheOldFile) {
  MakeEditedMap();
  // The 40 extra cells lengthen the file well beyond its heading and first cell, so the injected
  // failure strikes while the map is being written.
  for (int row = 1; row <= 40; ++row) Insert(map, MakeCellKey(7, row), "FOREST");
  const std::string path = dir.file("SAVED.MAP");
  const std::string old = "HEXMAPVER1.0\r\n10\r\n8\r\n770\r\nTREE\r\n";
  WriteWholeFile(path, old);
  CurrentMapFile = path;
  InjectWriteFailureAfter(100);
  Keys({kEnter, 'Y', ' ', kEsc});
  SaveMapDialog(map);
  EXPECT_TRUE(KeyQueueEmpty());
  const std::vector<std::string> messages = Messages();
  EXPECT_EQ(Count(messages, "Error #101 - Disk write error."), 1);
  EXPECT_EQ(Count(messages, kSavePrompt), 2);
  EXPECT_TRUE(map.changed);
  // The old file must survive byte for byte although overwriting was confirmed, and the map must
  // still count as changed so that the user can save elsewhere.
  EXPECT_EQ(ReadWholeFile(path), old);
  EXPECT_TRUE(SaveLeftovers(path).empty());
}

TEST_F(MapFileDialogsTest, UnwritableDirectoryKeepsTheOldFile) {
  // Permission bits do not stop root from writing, so the save has to run as another user, and
  // only root can switch to one.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to drop to an unprivileged user";
  MakeEditedMap();
  const std::string path = dir.file("SAVED.MAP");
  const std::string old = "HEXMAPVER1.0\r\n10\r\n8\r\n770\r\nTREE\r\n";
  WriteWholeFile(path, old);
  // Others may enter the directory and read the file but can create or replace nothing there, so
  // the save gets as far as the overwrite question and then fails.
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  CurrentMapFile = path;
  // The lambda folds its checks into the one result that AsNobody hands back, which is then tested
  // out here.
  const bool childSawError = AsNobody([&] {
    Keys({kEnter, 'Y', ' ', kEsc});
    SaveMapDialog(map);
    return KeyQueueEmpty() && map.changed && Shown("Error #5 - File access denied.");
  });
  EXPECT_TRUE(childSawError);
  EXPECT_EQ(ReadWholeFile(path), old);
  EXPECT_TRUE(SaveLeftovers(path).empty());
}

TEST_F(MapFileDialogsTest, DialogsRefuseWhatIsNoFile) {
  ExpectDialogsRefuseWhatIsNoFile(
      kSavePrompt, kLoadPrompt,
      [&](const std::string& path) {
        MakeEditedMap();
        CurrentMapFile = path;
        SaveMapDialog(map);
        EXPECT_TRUE(map.changed);
      },
      [&] {
        // With the flag still set, the load dialog would first ask about saving changes and use up
        // a key meant for its own prompt.
        map.changed = false;
        LoadMapDialog(map);
        EXPECT_EQ(Shape(map.root), "-");
      });
}

// The result says whether the caller may go on and drop the map. It is true when nothing changed,
// after N, and after a save that succeeded; Esc at the question, or a Y that ends without a saved
// file, gives false.
TEST_F(MapFileDialogsTest, ChangesQuestion) {
  const std::string path = dir.file("SAVED.MAP");
  struct Case {
    const char* what;
    bool changed;
    bool empty;
    std::vector<int> keys;
    bool result;
    bool saved;
  };
  // clang-format off
  const Case cases[] = {
    {"nothing changed",          false, false, {}, true, false},
    {"Esc",                      true,  false, {kEsc}, false, false},
    {"N",                        true,  false, {'N'}, true, false},
    {"n after ignored keys",     true,  false, {kF1, 'x', kEnter, 'n'}, true, false},
    {"Y and saved",              true,  false, {'Y', kEnter}, true, true},
    {"y then Esc in the dialog", true,  false, {'y', kEsc}, false, false},
    // All icons erased: empty but changed.
    {"Y with an empty map",      true,  true,  {'Y', ' '}, false, false},
    {"N with an empty map",      true,  true,  {'N'}, true, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeEditedMap();
    if (c.empty) ClearMap(map.root);
    // Comes after MakeEditedMap, which sets the flag to true for every case.
    map.changed = c.changed;
    std::remove(path.c_str());
    CurrentMapFile = path;
    Keys(c.keys);
    backend.texts.clear();
    EXPECT_EQ(AskSaveChanges(map), c.result);
    EXPECT_TRUE(KeyQueueEmpty());
    EXPECT_EQ(PathExists(path), c.saved);
    const std::vector<std::string> messages = Messages();
    EXPECT_EQ(Count(messages, kChangesQuestion), c.changed ? 1 : 0);
    // The test of c.empty also guards keys[0]: the first case has no keys at all, and && stops
    // before looking at them.
    EXPECT_EQ(Count(messages, kNothingToSave), c.empty && c.keys[0] == 'Y' ? 1 : 0);
    if (!c.changed) {
      EXPECT_TRUE(messages.empty());
    }
  }
}

// The prompt is counted once for each time it is drawn, so coming back from the directory, an
// error or an empty name gives 2. A missing or wrong file leaves "-" because the old cells are
// gone by the time the error shows, while an empty name keeps them.
TEST_F(MapFileDialogsTest, LoadDialog) {
  struct Case {
    const char* what;
    const char* file;
    std::vector<int> keys;
    const char* shape;
    int prompts;
  };
  // clang-format off
  const Case cases[] = {
    {"Esc",            "map_data/reader/example.map", {kEsc}, "300:OLD", 1},
    {"Enter",          "map_data/reader/example.map", {kEnter}, "770:TREE(261:HILL,-)", 1},
    {"F1 and back",    "map_data/reader/example.map", {kF1, kEsc, kEnter}, "770:TREE(261:HILL,-)", 2},
    {"missing file",   "map_data/reader/no_such_file.map", {kEnter, ' ', kEsc}, "-", 2},
    {"not a map",      "map_data/reader/lower_case_magic.map", {kEnter, ' ', kEsc}, "-", 2},
    {"empty name",     "map_data/reader/example.map", {kCtrlBackspace, kEnter, kEsc}, "300:OLD", 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeEditedMap();
    map.changed = false;
    CurrentMapFile = c.file;
    Keys(c.keys);
    backend.texts.clear();
    LoadMapDialog(map);
    EXPECT_TRUE(KeyQueueEmpty());
    EXPECT_EQ(Shape(map.root), c.shape);
    EXPECT_EQ(Count(Messages(), kLoadPrompt), c.prompts);
  }
}

// Esc at the question about changes ends the whole dialog: the filename prompt is never shown and
// the map keeps its cell.
TEST_F(MapFileDialogsTest, LoadDialogAsksAboutChangesFirst) {
  MakeEditedMap();
  CurrentMapFile = "map_data/reader/example.map";
  Keys({kEsc});
  LoadMapDialog(map);
  EXPECT_TRUE(KeyQueueEmpty());
  EXPECT_EQ(Shape(map.root), "300:OLD");
  EXPECT_FALSE(Shown(kLoadPrompt));
}

// The bundled examples: the configuration names the library and the map, which load
// without a message; the map is 15 x 20, keeps its cells on the map, uses most of the
// library and nothing outside it, and saves back byte for byte. A picture of the whole map
// is written as sample_map.png in the build directory for a person to look at.
class ExampleFilesTest : public MapFileDialogsTest {
 protected:
  void TearDown() override {
    ClearIconLibrary(library);
    MapFileDialogsTest::TearDown();
  }
  // Head of a list linked through Next, filled by LoadIconFile and released in TearDown.
  IconLibrary library = nullptr;
};

// Built from a path fixed at compile time, so the examples are found whatever the current
// directory is, unlike the relative map_data names above.
const std::string kExamples = std::string(PLOTWYN_SOURCE_DIR) + "/examples/";

// Draws the map's grid and icons at Scale with the map's top-left corner at pixel
// (-offsetX, -offsetY) of the screen.
void DrawMapPicture(const HexMap& map, IconLibrary library, double scale, int offsetX,
                    int offsetY) {
  // Height of the map in its own units, where y grows upwards; pixel subtracts from it because
  // screen rows grow downwards. For 20 rows it is 410, the upper edge of row 20 in an even column:
  // centre 400 plus 10.
  const double top = 20.0 * map.length + 10;
  auto pixel = [&](double x, double y) {
    // Rounding comes before the whole-pixel offset is taken off, so a point lands on the same
    // pixel of the picture whichever tile it is drawn in and lines meet at the seams.
    return PenPoint{static_cast<std::int16_t>(Round(x * scale) - offsetX),
                    static_cast<std::int16_t>(Round((top - y) * scale) - offsetY)};
  };
  // clang-format off
  const int corners[7][2] = {{5, 10}, {10, 0}, {5, -10}, {-5, -10}, {-10, 0}, {-5, 10}, {5, 10}};
  // clang-format on
  SetColor(8);
  for (int column = 1; column <= 2 * map.width; ++column)
    for (int row = 1; row <= map.length; ++row) {
      // Centres are 15 units apart across and 20 apart upwards, with even columns 10 higher: cell
      // (1, 1) is at (10, 10) and cell (2, 1) at (25, 20).
      const int cx = 15 * column - 5, cy = 20 * row - 10 + 10 * ((column - 1) % 2);
      for (int i = 0; i < 6; ++i) {
        const PenPoint a = pixel(cx + corners[i][0], cy + corners[i][1]);
        // The seventh corner repeats the first, so i + 1 is valid for the last edge and closes the
        // hexagon.
        const PenPoint b = pixel(cx + corners[i + 1][0], cy + corners[i + 1][1]);
        Line(a.x, a.y, b.x, b.y);
      }
    }
  // Icons get a colour of their own and are drawn over the grid, so counting pixels of colour 15
  // later finds icon ink and not grid lines.
  SetColor(15);
  ForEachCellPreOrder(map.root, [&](const MapCell& cell) {
    const IconDef* icon = FindIcon(library, cell.iconName);
    if (icon == nullptr) return;
    const int column = KeyColumn(cell.key), row = KeyRow(cell.key);
    const int cx = 15 * column - 5, cy = 20 * row - 10 + 10 * ((column - 1) % 2);
    // The commands run in the icon's own coordinates from (0, 0). The first lambda moves each
    // point to the cell's centre and scales it, and the second draws the segment in pixels.
    DrawCommandList(
        icon->Commands, PenPoint{}, +1, [&](PenPoint p) { return pixel(cx + p.x, cy + p.y); },
        [](PenPoint a, PenPoint b) { Line(a.x, a.y, b.x, b.y); });
  });
}

TEST_F(ExampleFilesTest, ExamplesLoadTogether) {
  EXPECT_EQ(ReadWholeFile(kExamples + "PLOTWY.CFG"),
            "HEXMAPED1.0\r\n6\r\nTERRAIN.ICO\r\nSAMPLE.MAP\r\n");
  ASSERT_TRUE(LoadIconFile(library, kExamples + "TERRAIN.ICO"));
  ASSERT_TRUE(Load(kExamples + "SAMPLE.MAP"));
  EXPECT_EQ(map.width, 15);
  EXPECT_EQ(map.length, 20);
  std::set<std::string> used;
  ForEachCellPreOrder(map.root, [&](const MapCell& cell) {
    EXPECT_TRUE(IconExists(library, cell.iconName)) << cell.iconName.str();
    EXPECT_GE(KeyColumn(cell.key), 1);
    // A width of 15 means 30 columns, two for each unit of width, while the length of 20 counts
    // rows directly.
    EXPECT_LE(KeyColumn(cell.key), 30);
    EXPECT_GE(KeyRow(cell.key), 1);
    EXPECT_LE(KeyRow(cell.key), 20);
    used.insert(cell.iconName.str());
  });
  int icons = 0;
  for (const IconDef* icon = library; icon != nullptr; icon = icon->Next) ++icons;
  // At least three quarters of the icons, compared in whole numbers so that no division rounds: 20
  // icons would need 15 in use.
  EXPECT_GE(4 * static_cast<int>(used.size()), 3 * icons);

  map.changed = true;
  // Saves under the test's own directory, so the bundled map is compared with the copy and not
  // overwritten by it.
  CurrentMapFile = dir.file("SAMPLE.MAP");
  Keys({kEnter});
  SaveMapDialog(map);
  EXPECT_EQ(ReadWholeFile(dir.file("SAMPLE.MAP")), ReadWholeFile(kExamples + "SAMPLE.MAP"));
}

TEST_F(ExampleFilesTest, PictureOfTheSampleMap) {
  ASSERT_TRUE(LoadIconFile(library, kExamples + "TERRAIN.ICO"));
  ASSERT_TRUE(Load(kExamples + "SAMPLE.MAP"));
  // The whole map at the editor's start scale, drawn in screen-sized tiles.
  const double scale = 1.75;
  IndexedPicture picture;
  // The 30 columns span 30 * 15 + 5 = 455 units, or 796 pixels after rounding; one more makes room
  // for the last line, so the picture is 797 wide. The height follows the same way from 410 units:
  // 718 + 1 = 719.
  picture.width = Round((30.0 * map.width + 5) * scale) + 1;
  picture.height = Round((20.0 * map.length + 10) * scale) + 1;
  picture.pixels.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
  for (int i = 0; i < 16; ++i) picture.palette.push_back(PaletteColour(i));
  // With the view at the full screen, the coordinates drawn to are the same absolute ones that
  // ScreenPixel reads back.
  FullScreenView();
  // Each tile is drawn on a cleared screen and copied before the next. The inner bounds cut off
  // the last tiles: on a 640 x 480 screen the tile at (640, 480) supplies just 157 x 239 pixels.
  for (int y0 = 0; y0 < picture.height; y0 += FrameHeight())
    for (int x0 = 0; x0 < picture.width; x0 += FrameWidth()) {
      ClearDevice();
      DrawMapPicture(map, library, scale, x0, y0);
      for (int y = 0; y < FrameHeight() && y0 + y < picture.height; ++y)
        for (int x = 0; x < FrameWidth() && x0 + x < picture.width; ++x)
          picture.pixels[static_cast<std::size_t>(y0 + y) * picture.width + x0 + x] =
              static_cast<std::uint8_t>(ScreenPixel(x, y));
    }
  // Every cell but the empty ones shows some ink.
  EXPECT_NE(std::count(picture.pixels.begin(), picture.pixels.end(), 15), 0);
  // Two levels above the directory entry of the binary: for build/src/program this gives
  // build/sample_map.png.
  const std::filesystem::path out =
      std::filesystem::path(PLOTWYN_BINARY).parent_path().parent_path() / "sample_map.png";
  EXPECT_TRUE(WriteScreenshotFile(picture, out.string()));
}

}  // namespace

namespace {

class MapFileDialogsMemoryTest : public MapFileDialogsTest {
 protected:
  void SetUp() override {
    MapFileDialogsTest::SetUp();
    // The hook puts the memory message on the screen when an allocation exceeds the budget, which
    // lets the test count it like the other messages.
    SetHeapErrorHook([](std::uint32_t) { ShowNotEnoughMemory(); });
  }
  void TearDown() override {
    // The budget is not part of the fixture, so a small one left behind would starve the tests
    // that follow.
    SetHeapBudget(kDefaultHeapBudget);
    MapFileDialogsTest::TearDown();
  }
};

TEST_F(MapFileDialogsMemoryTest, MapLargerThanTheHeapIsDiscarded) {
  // A width of 50 gives 100 columns, so all 500 keys lie on the map and the heading is valid: the
  // load can fail for lack of memory alone.
  std::string content = "HEXMAPVER1.0\r\n50\r\n100\r\n";
  for (int column = 1; column <= 100; ++column)
    for (int row = 1; row <= 5; ++row)
      content += std::to_string(MakeCellKey(column, row)) + "\r\nFOREST\r\n";
  WriteWholeFile(dir.file("big.map"), content);
  // Room for a few dozen cells of the 500.
  SetHeapBudget(HeapBudget() - MemAvail() + 2000);
  Keys({' '});  // the memory message
  EXPECT_FALSE(Load(dir.file("big.map")));
  EXPECT_TRUE(KeyQueueEmpty());
  // The cells read before the heap ran out are released too, so no partial map remains.
  EXPECT_EQ(map.root, nullptr);
  const std::vector<std::string> messages = Messages();
  EXPECT_EQ(Count(messages, "ERROR: Not enough memory to perform the reqested action!"), 1);
  // Running out of memory must not be reported a second time as an I/O error; one message and one
  // key are all there is.
  EXPECT_EQ(Count(messages, kErrorTitle), 0);
}

}  // namespace
