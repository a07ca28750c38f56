// Undo and redo driven through the program: the Icon Editor's steps and the unsaved-changes
// question that follows the history.

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

constexpr const char* kLibrary =
    "ICONVER1.0\r\n"
    "ICON\r\nHILL\r\nM-8,-4\r\nD4,8\r\nD4,-8\r\nENDICON\r\n"
    "ICON\r\nTREE\r\nM0,-6\r\nD0,12\r\nENDICON\r\n";

// A directory whose PLOTWY.CFG loads LIB.ICO (the library above) at start.
struct IconRun {
  TempDir dir;
  IconRun() {
    WriteWholeFile(dir.file("PLOTWY.CFG"), "HEXMAPED1.0\r\n6\r\nLIB.ICO\r\n\r\n");
    WriteWholeFile(dir.file("LIB.ICO"), kLibrary);
  }
  int Run(const std::string& script) { return RunPlotwyn(dir.path(), "SPACE " + script); }
  std::string Saved() { return ReadWholeFile(dir.file("OUT.ICO")); }
};

// Saves the library as OUT.ICO from the Icon Editor menu.
constexpr const char* kSaveOut = " \"s\" \"OUT.ICO\" ENTER";

TEST(UndoEndToEnd, NewInTheCommandEditorThenUndoGivesBackEveryCommand) {
  IconRun run;
  // Edit HILL, New, Yes: its commands are gone; Ctrl+Z brings all three back.
  EXPECT_EQ(run.Run("\"i\" \"e\" ENTER \"n\" \"y\" @shot cleared CTRLZ @shot restored ESC ESC" +
                    std::string(kSaveOut)),
            3);
  EXPECT_EQ(run.Saved(), kLibrary);
  RgbImage cleared, restored;
  ASSERT_TRUE(LoadPng(run.dir.file("cleared.png"), cleared));
  ASSERT_TRUE(LoadPng(run.dir.file("restored.png"), restored));
  EXPECT_NE(cleared.rgb, restored.rgb) << "the icon and its list are drawn again";
  // The list shows the first command given back on its first row, the rest below it.
  const auto log = ReadTextLog(run.dir.file("text.log"));
  EXPECT_EQ(FixedTextAt(log, 435, 202, 6), "M-8,-4");
  EXPECT_EQ(FixedTextAt(log, 435, 214, 4), "D4,8");
  EXPECT_EQ(FixedTextAt(log, 435, 226, 5), "D4,-8");
}

TEST(UndoEndToEnd, RedoAfterUndoClearsTheCommandsAgain) {
  IconRun run;
  EXPECT_EQ(run.Run("\"i\" \"e\" ENTER \"n\" \"y\" CTRLZ CTRLY ESC ESC" + std::string(kSaveOut)),
            3);
  EXPECT_EQ(run.Saved(),
            "ICONVER1.0\r\nICON\r\nHILL\r\nENDICON\r\n"
            "ICON\r\nTREE\r\nM0,-6\r\nD0,12\r\nENDICON\r\n");
}

TEST(UndoEndToEnd, ALineTypedOverInTheListIsUndoneThere) {
  {
    IconRun run;
    // In the list, D4,-8 typed over with D1,1: Ctrl+Z takes the new text back at once.
    EXPECT_EQ(run.Run("\"i\" \"e\" ENTER \"c\" \"D1,1\" CTRLZ ESC ESC ESC" + std::string(kSaveOut)),
              3);
    EXPECT_EQ(run.Saved(), kLibrary);
  }
  {
    IconRun run;
    // F2 deletes HILL's last command; undo and redo in the list, then undo in the menu.
    EXPECT_EQ(
        run.Run("\"i\" \"e\" ENTER \"c\" F2 CTRLZ CTRLY ESC CTRLZ ESC ESC" + std::string(kSaveOut)),
        3);
    EXPECT_EQ(run.Saved(), kLibrary);
  }
}

TEST(UndoEndToEnd, RemoveThenUndoGivesBackTheIconAndRedoRemovesItAgain) {
  {
    IconRun run;
    // Remove the first icon, leave the chooser, Ctrl+Z in the Icon Editor menu.
    EXPECT_EQ(run.Run("\"i\" \"r\" ENTER ESC CTRLZ" + std::string(kSaveOut)), 3);
    EXPECT_EQ(run.Saved(), kLibrary);
  }
  {
    IconRun run;
    EXPECT_EQ(run.Run("\"i\" \"r\" ENTER ESC CTRLZ CTRLY" + std::string(kSaveOut)), 3);
    EXPECT_EQ(run.Saved(), "ICONVER1.0\r\nICON\r\nTREE\r\nM0,-6\r\nD0,12\r\nENDICON\r\n");
  }
  {
    IconRun run;
    // Two icons removed in one visit of the chooser are two steps: one Ctrl+Z gives back the
    // second only.
    EXPECT_EQ(run.Run("\"i\" \"r\" ENTER ENTER ESC CTRLZ" + std::string(kSaveOut)), 3);
    EXPECT_EQ(run.Saved(), "ICONVER1.0\r\nICON\r\nTREE\r\nM0,-6\r\nD0,12\r\nENDICON\r\n");
  }
}

TEST(UndoEndToEnd, CreateAndDuplicateAreUndoneInTheMenu) {
  IconRun run;
  // Create ROCK with one pointed command, then duplicate TREE as WOOD; two undos in the menu
  // take back WOOD, then the pointed command of ROCK (a step of its own); a third ROCK.
  EXPECT_EQ(run.Run("\"i\" \"c\" \"rock\" ENTER \"d\" RIGHT ENTER ESC "
                    "\"d\" DOWN ENTER \"wood\" ENTER CTRLZ CTRLZ CTRLZ" +
                    std::string(kSaveOut)),
            3);
  EXPECT_EQ(run.Saved(), kLibrary);
}

TEST(UndoEndToEnd, NothingToUndoBeeps) {
  IconRun run;
  EXPECT_EQ(run.Run("\"i\" CTRLZ CTRLY"), 3);
  EXPECT_EQ(ReadWholeFile(run.dir.file("sound.log")), "220 200\n220 200\n");
}

// The unsaved-changes question of Quit asks only while the library differs from the state
// last saved or loaded.
TEST(UndoEndToEnd, UndoBackToTheLoadedLibraryLetsQuitAskNothing) {
  {
    IconRun run;
    EXPECT_EQ(run.Run("\"i\" \"r\" ENTER ESC CTRLZ ESC \"q\""), 0) << "Quit asked something";
  }
  {
    IconRun run;
    EXPECT_EQ(run.Run("\"i\" \"r\" ENTER ESC CTRLZ CTRLY ESC \"q\" @shot asked"), 3);
    EXPECT_FALSE(FindLogged(ReadTextLog(run.dir.file("text.log")),
                            "You have made changes to the current icons.")
                     .empty());
  }
}

}  // namespace
