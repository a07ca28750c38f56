// The window's title, Ctrl+S and the close button's question: through the program for the
// title and the saves, in-process for the question the platform asks on a close.

#include "app/desktop_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "icon_editor/icon_file_dialogs.h"
#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "map/map_history.h"
#include "map_editor/map_file_dialogs.h"
#include "platform/backend.h"
#include "support/recording_backend.h"
#include "support/test_support.h"
#include "ui/message_lines.h"

namespace {

// A 5 x 5 map with two cells, keyed column x 256 + row: 257 is TREE on (1, 1) and 258 is HILL on
// (1, 2).
constexpr const char* kMap = "HEXMAPVER1.0\r\n5\r\n5\r\n257\r\nTREE\r\n258\r\nHILL\r\n";
constexpr const char* kIcons = "ICONVER1.0\r\nICON\r\nTREE\r\nM0,-6\r\nD0,12\r\nENDICON\r\n";

int Count(const std::vector<LoggedText>& log, const std::string& text) {
  return static_cast<int>(FindLogged(log, text).size());
}

// A directory whose PLOTWY.CFG loads LIB.ICO and, when named, MAP.MAP at start.
struct WindowRun {
  TempDir dir;
  // Without a map the configuration keeps an empty line in its place, so the program starts with
  // an untitled map while the icons still load.
  explicit WindowRun(bool withMap) {
    WriteWholeFile(dir.file("PLOTWY.CFG"), std::string("HEXMAPED1.0\r\n6\r\nLIB.ICO\r\n") +
                                               (withMap ? "MAP.MAP" : "") + "\r\n");
    WriteWholeFile(dir.file("LIB.ICO"), kIcons);
    if (withMap) WriteWholeFile(dir.file("MAP.MAP"), kMap);
  }
  // The leading SPACE dismisses the title window, so a script begins at the main menu. The scripts
  // here end without Quit, and the tests expect status 3 for that rather than 0.
  int Go(const std::string& script) { return RunPlotwyn(dir.path(), "SPACE " + script); }
  std::string Titles() { return ReadWholeFile(dir.file("title.log")); }
};

TEST(DesktopWindow, TheTitleFollowsLoadEditUndoAndSave) {
  WindowRun run(true);
  // Del on (1, 1), undo, Del again, Ctrl+S, then out and Save -> Map under a new name.
  EXPECT_EQ(run.Go("\"h\" \"e\" DEL CTRLZ DEL CTRLS @shot saved UP ESC "
                   "\"s\" \"m\" CBKSP \"OTHER.MAP\" ENTER"),
            3);
  // The whole log is compared, so a title that is missing, repeated or out of order fails the
  // test.
  EXPECT_EQ(run.Titles(),
            "Plotwyn \u2014 Untitled\n"  // before the start-up load
            "Plotwyn \u2014 MAP.MAP\n"
            "Plotwyn \u2014 MAP.MAP *\n"
            "Plotwyn \u2014 MAP.MAP\n"  // undone back to the file's state
            "Plotwyn \u2014 MAP.MAP *\n"
            "Plotwyn \u2014 MAP.MAP\n"  // Ctrl+S
            "Plotwyn \u2014 OTHER.MAP\n");
  // Only the second deletion counts, as the first was undone: cell 257 is gone and 258 remains.
  EXPECT_EQ(ReadWholeFile(run.dir.file("MAP.MAP")), "HEXMAPVER1.0\r\n5\r\n5\r\n258\r\nHILL\r\n")
      << "Ctrl+S wrote the map's own file without a question";
  EXPECT_EQ(ReadWholeFile(run.dir.file("OTHER.MAP")), ReadWholeFile(run.dir.file("MAP.MAP")));
  const auto log = ReadTextLog(run.dir.file("text.log"));
  // One Ctrl+S accounts for both entries, because taking the text off is logged as well.
  EXPECT_EQ(Count(log, "Saved."), 2) << "shown, then taken off at the next key";
  EXPECT_EQ(Count(log, "Saving..."), 1) << "only the Save dialog says it";
}

TEST(DesktopWindow, CtrlSOnAnUnnamedMapOpensTheSaveDialogAndAnEmptyMapHasNothingToSave) {
  WindowRun run(false);
  // The first Ctrl+S meets an empty map, and SPACE answers its message. ENTER in the editing
  // screen then places TREE, so the next Ctrl+S has something to save but no name and opens the
  // dialog. The last one, after ESC, already has the name NEW.MAP.
  EXPECT_EQ(run.Go("\"h\" CTRLS @shot empty SPACE \"e\" ENTER CTRLS @shot dialog \"NEW.MAP\" ENTER "
                   "ESC CTRLS"),
            3);
  const auto log = ReadTextLog(run.dir.file("text.log"));
  EXPECT_EQ(Count(log, "Nothing to save!  Press any key to continue..."), 1);
  EXPECT_EQ(
      Count(log, "Enter the filename to SAVE the hex map to. [Esc] to exit. [F1] for a directory."),
      1)
      << "the second Ctrl+S, in the menu, saves to NEW.MAP at once";
  // The cell is key 257, which is 1 x 256 + 1, the cursor's starting cell (1, 1).
  EXPECT_EQ(ReadWholeFile(run.dir.file("NEW.MAP")), "HEXMAPVER1.0\r\n10\r\n10\r\n257\r\nTREE\r\n");
  // The save through the dialog does not log this text, so the single entry belongs to the Ctrl+S
  // in the menu.
  const auto saved = FindLogged(log, "Saved NEW.MAP.");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].y, -1) << "on the menu's line, right of its names";
  EXPECT_GT(saved[0].x, 400);
  EXPECT_NE(run.Titles().find("Plotwyn \u2014 NEW.MAP\n"), std::string::npos);
}

TEST(DesktopWindow, CtrlSInTheIconEditorSavesTheLibraryToItsFile) {
  WindowRun run(false);
  // Duplicate TREE as PINE, then Ctrl+S.
  EXPECT_EQ(run.Go("\"i\" \"d\" ENTER \"PINE\" ENTER CTRLS"), 3);
  // The copy is written ahead of TREE although it was added later.
  EXPECT_EQ(ReadWholeFile(run.dir.file("LIB.ICO")),
            "ICONVER1.0\r\nICON\r\nPINE\r\nM0,-6\r\nD0,12\r\nENDICON\r\n"
            "ICON\r\nTREE\r\nM0,-6\r\nD0,12\r\nENDICON\r\n");
  // The map is untitled and unchanged here; the library's name joins the title because the icons
  // are unsaved, and the star stands for them.
  EXPECT_NE(run.Titles().find("Plotwyn \u2014 Untitled \u2014 LIB.ICO *\n"), std::string::npos);
  EXPECT_EQ(Count(ReadTextLog(run.dir.file("text.log")), "Saved LIB.ICO."), 1);
}

TEST(DesktopWindow, CtrlSInTheCommandEditorOfANewIconSavesItAndLeavesNothingUnsaved) {
  WindowRun run(false);
  EXPECT_EQ(run.Go("\"i\" \"c\" \"PINE\" ENTER @shot editor CTRLS @shot saved ESC"), 3);
  // An icon without any commands is still written, as its name followed directly by ENDICON.
  EXPECT_EQ(ReadWholeFile(run.dir.file("LIB.ICO")),
            "ICONVER1.0\r\nICON\r\nPINE\r\nENDICON\r\n"
            "ICON\r\nTREE\r\nM0,-6\r\nD0,12\r\nENDICON\r\n");
  const std::string titles = run.Titles();
  EXPECT_NE(titles.find("Plotwyn \u2014 Untitled \u2014 LIB.ICO *\n"), std::string::npos)
      << "the new icon is unsaved while its commands are edited";
  // Cutting from the last "Plotwyn" leaves the final title alone. It must lack the library's name
  // and the star, which shows that leaving the editor with ESC after the save does not mark the
  // icons as changed again.
  EXPECT_EQ(titles.substr(titles.rfind("Plotwyn")), "Plotwyn \u2014 Untitled\n");
  EXPECT_EQ(Count(ReadTextLog(run.dir.file("text.log")), "Saved LIB.ICO."), 1);
}

// The close button with unsaved changes: the platform asks the program's question.
class CloseQuestion : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    NewMap(Map);
    ClearUndoLog(MapHistory);
    // The cell goes straight into the tree, past the editor's commands, so the changed flag has to
    // be set by hand.
    ASSERT_TRUE(InsertCell({MakeCellKey(1, 1), "TREE"}, Map.root));
    Map.changed = true;
    IconsChanged = false;
    SetUnsavedChangesQuery([] { return Map.changed || IconsChanged; });
    ConnectDesktopWindow();
  }
  // The callbacks, the map and its history are global, so they are reset here to keep them from
  // reaching the next test.
  void TearDown() override {
    SetUnsavedChangesQuery(nullptr);
    SetCloseQuestion(nullptr);
    SetTitleQuery(nullptr);
    NewMap(Map);
    ClearUndoLog(MapHistory);
    UiTest::TearDown();
  }
};

TEST_F(CloseQuestion, NoClosesEscKeepsTheProgramAndTheScreenAsItWas) {
  // Puts something on the message lines first, so that the screen comparison shows the old text
  // coming back and not merely a cleared area.
  ShowMessage("The menu line");
  const std::vector<std::uint8_t> before = ScreenCopy();
  Keys({kEsc});
  EXPECT_EQ(AnswerClose(), CloseAnswer::Refuse);
  EXPECT_TRUE(Logged("You have made changes to the current map.", 0, 0));
  EXPECT_EQ(ScreenCopy(), before) << "the message lines are put back";
  Keys({'x', 'n'});  // other keys are ignored, as at Quit
  EXPECT_EQ(AnswerClose(), CloseAnswer::Close);
  // An empty queue shows that the question read both keys: x was passed over and n gave the
  // answer.
  EXPECT_TRUE(KeyQueueEmpty());
}

// No keys are queued, since neither case gets as far as asking. Unchanged work closes at once;
// changed work with no question installed is refused with a beep, so it is not lost unasked.
TEST_F(CloseQuestion, WithoutTheQuestionOrWithNothingUnsaved) {
  Map.changed = false;
  EXPECT_EQ(AnswerClose(), CloseAnswer::Close);
  Map.changed = true;
  SetCloseQuestion(nullptr);
  EXPECT_EQ(AnswerClose(), CloseAnswer::RefuseWithBeep);
}

TEST_F(CloseQuestion, TheTitleNamesTheFileAloneAndTheIconsWhileTheyAreUnsaved) {
  // The title drops the folders and keeps only ISLAND.MAP.
  MapFileName = "/some/where/ISLAND.MAP";
  EXPECT_EQ(WindowTitle(), "Plotwyn \u2014 ISLAND.MAP *");
  Map.changed = false;
  IconsChanged = true;
  // With no file name, the unsaved library appears as "Untitled icons". The star comes once, at
  // the end, even though the map itself is now unchanged.
  IconFileName.clear();
  EXPECT_EQ(WindowTitle(), "Plotwyn \u2014 ISLAND.MAP \u2014 Untitled icons *");
  IconsChanged = false;
  MapFileName.clear();
}

}  // namespace
