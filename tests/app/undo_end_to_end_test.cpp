// Undo and redo driven through the program: the Icon Editor's steps and the unsaved-changes
// question that follows the history.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

// ---- The map ----

// A directory whose PLOTWY.CFG loads LIB.ICO and, when given, M.MAP.
struct MapRun {
  TempDir dir;
  explicit MapRun(const std::string& map = "") {
    WriteWholeFile(dir.file("PLOTWY.CFG"), "HEXMAPED1.0\r\n6\r\nLIB.ICO\r\n" +
                                               std::string(map.empty() ? "" : "M.MAP") + "\r\n");
    WriteWholeFile(dir.file("LIB.ICO"), kLibrary);
    if (!map.empty()) WriteWholeFile(dir.file("M.MAP"), map);
  }
  int Run(const std::string& script, const std::vector<std::string>& args = {}) {
    return RunPlotwyn(dir.path(), "SPACE " + script, args);
  }
  bool Asked() {
    return !FindLogged(ReadTextLog(dir.file("text.log")),
                       "You have made changes to the current map.")
                .empty();
  }
  // The cells of a saved map: key and name lines after the width and length.
  std::vector<std::string> Cells(const std::string& name) {
    std::vector<std::string> lines;
    const std::string text = ReadWholeFile(dir.file(name));
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    if (lines.size() < 3) return {};
    std::vector<std::string> cells;
    for (std::size_t i = 3; i + 1 < lines.size(); i += 2)
      cells.push_back(lines[i] + "=" + lines[i + 1]);
    return cells;
  }
};

constexpr const char* kOneCellMap = "HEXMAPVER1.0\r\n10\r\n10\r\n770\r\nTREE\r\n";

TEST(UndoEndToEnd, UndoBackToTheLoadedMapLetsQuitAskNothing) {
  {
    MapRun run(kOneCellMap);
    // Place HILL on (1, 1), erase TREE on (3, 2), undo both: the map is as loaded.
    EXPECT_EQ(run.Run("\"h\" \"e\" ENTER RIGHT UP DEL CTRLZ CTRLZ ESC ESC \"q\""), 0)
        << "Quit asked something";
  }
  {
    MapRun run(kOneCellMap);
    EXPECT_EQ(run.Run("\"h\" \"e\" ENTER CTRLZ CTRLY ESC ESC \"q\""), 3);
    EXPECT_TRUE(run.Asked());
  }
  {
    // A save is the new saved state: undo past it asks, back to it does not.
    MapRun run(kOneCellMap);
    EXPECT_EQ(run.Run("\"h\" \"e\" ENTER ESC \"s\" \"m\" \"M2.MAP\" ENTER \"e\" UP ENTER CTRLZ "
                      "ESC ESC \"q\""),
              0);
    EXPECT_EQ(run.Cells("M2.MAP"), (std::vector<std::string>{"770=TREE", "257=HILL"}));
  }
}

// F5 confirmed on the same width marks the map changed without a step; Ctrl+Z and Ctrl+Y then
// find nothing to take and leave the mark, so Quit still asks.
TEST(UndoEndToEnd, NothingToUndoOrRedoLeavesTheMapChanged) {
  MapRun run(kOneCellMap);
  EXPECT_EQ(run.Run("\"h\" \"e\" F5 ENTER CTRLZ CTRLY ESC ESC \"q\""), 3);
  EXPECT_TRUE(run.Asked());
}

const std::string kSampleMap =
    ReadWholeFile(std::string(PLOTWYN_SOURCE_DIR) + "/examples/SAMPLE.MAP");

// A cell erased and given back by undo goes back to its place in the tree, so that the map
// saved after undoing to the loaded state is the loaded file byte for byte: on SAMPLE.MAP, a
// chain as a saved file gives, and on a tree whose cells (3, 2) and (4, 3) have two children
// each, the leftmost node of each right subtree taking over on the way.
TEST(UndoEndToEnd, UndoBackToTheLoadedMapSavesTheSameBytes) {
  const std::string branching =
      "HEXMAPVER1.0\r\n10\r\n8\r\n770\r\nTREE\r\n261\r\nHILL\r\n258\r\nHILL\r\n"
      "1027\r\nHILL\r\n771\r\nTREE\r\n1283\r\nHILL\r\n1282\r\nTREE\r\n";
  struct Case {
    const char* what;
    const std::string& map;
    const char* keys;
  };
  const Case cases[] = {
      {"SAMPLE.MAP, Del on (1, 1)", kSampleMap, "DEL CTRLZ"},
      {"SAMPLE.MAP, Del twice, both undone", kSampleMap, "DEL UP UP DEL CTRLZ CTRLZ"},
      {"two children, one undo", branching, "RIGHT UP DEL CTRLZ"},
      {"two children twice", branching, "RIGHT UP DEL PGUP UP DEL CTRLZ CTRLZ"},
      {"undone, redone, undone", branching, "RIGHT UP DEL CTRLZ CTRLY CTRLZ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapRun run(c.map);
    EXPECT_EQ(
        run.Run("\"h\" \"e\" " + std::string(c.keys) + " ESC \"s\" \"m\" ENTER \"y\" ESC \"q\""), 0)
        << "Quit asked something";
    EXPECT_EQ(ReadWholeFile(run.dir.file("M.MAP")), c.map);
  }
}

// An undo that runs out of memory part-way changes nothing: the shorter SAMPLE.MAP stays as
// it was, length 5 and no cell above row 5, and the memory message is shown. Across heaps
// from too small to keep the step to large enough to undo it, the map saved afterwards is
// always one the history passed: the shortened one or the loaded one, byte for byte.
TEST(UndoEndToEnd, AnUndoWithoutMemoryPartWayLeavesAStateOfTheHistory) {
  std::string shortened = "HEXMAPVER1.0\r\n15\r\n5\r\n";
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < kSampleMap.size();) {
    const std::size_t end = kSampleMap.find("\r\n", at);
    lines.push_back(kSampleMap.substr(at, end - at));
    at = end + 2;
  }
  std::vector<std::string> kept;  // the cells of rows 1 to 5, in the loaded file's order
  for (std::size_t i = 3; i + 1 < lines.size(); i += 2)
    if (std::stoi(lines[i]) % 256 <= 5) kept.push_back(lines[i] + "=" + lines[i + 1]);
  int partWay = 0, undone = 0;
  // On 2026-12-30 the undo ran short part-way with 27,500 and 28,000 bytes of heap.
  for (int heap = 24000; heap <= 36000; heap += 250) {
    SCOPED_TRACE("--heap " + std::to_string(heap));
    MapRun run(kSampleMap);
    EXPECT_EQ(run.Run("\"h\" \"e\" F6 \"5\" ENTER CTRLZ SPACE ESC \"s\" \"m\" ENTER \"y\"",
                      {"--heap", std::to_string(heap)}),
              3);
    const std::string saved = ReadWholeFile(run.dir.file("M.MAP"));
    if (saved == kSampleMap) {
      ++undone;
      continue;
    }
    ASSERT_EQ(saved.substr(0, shortened.size()), shortened);
    auto cells = run.Cells("M.MAP");
    std::sort(cells.begin(), cells.end());
    auto expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(cells, expected);
    // The undo failed, not the step's recording, when the status display was written
    // between the removal of the stranded icons and the memory message.
    const auto log = ReadTextLog(run.dir.file("text.log"));
    bool statusSeen = false, removed = false;
    for (const LoggedText& t : log) {
      if (t.text == "Removing stranded icons...") removed = true;
      if (removed && t.text == "Grid Coordinates (x:") statusSeen = true;
      if (t.text == "ERROR: Not enough memory to perform the reqested action!" && statusSeen) {
        ++partWay;
        break;
      }
    }
  }
  EXPECT_GT(partWay, 0) << "no heap made the undo itself run short";
  EXPECT_GT(undone, 0) << "no heap was large enough to undo";
}

// Erase mode over TREE on (3, 2), Ctrl+Z gives it back; F10 and its window do not move the
// cursor, so the erase waits: TREE stays, and Ctrl+Y finds its step and erases it again.
TEST(UndoEndToEnd, AfterAnUndoTheEraseStepWaitsForTheCursorToMove) {
  for (const bool redo : {false, true}) {
    SCOPED_TRACE(redo ? "redo" : "no redo");
    MapRun run("HEXMAPVER1.0\r\n10\r\n10\r\n770\r\nTREE\r\n261\r\nHILL\r\n");
    EXPECT_EQ(run.Run(std::string("\"h\" \"e\" RIGHT UP F8 CTRLZ F10 SPACE ") +
                      (redo ? "CTRLY " : "") + "F8 ESC \"s\" \"m\" \"OUT.MAP\" ENTER"),
              3);
    EXPECT_EQ(ReadWholeFile(run.dir.file("sound.log")).find("220 200"), std::string::npos)
        << "nothing beeped";
    const std::vector<std::string> left = redo ? std::vector<std::string>{"261=HILL"}
                                               : std::vector<std::string>{"770=TREE", "261=HILL"};
    EXPECT_EQ(run.Cells("OUT.MAP"), left);
  }
}

// The mouse through a key script: a click on a cell and Enter, a drag in paint mode, the
// wheel, all at pixels of the VGA screen. At scale 3 on a new map the view puts the centre of
// cell (1, 1) at the middle of the work area, (320, 246) on the screen; a column is 45
// pixels across, a row 60 high.
TEST(UndoEndToEnd, ClicksDragsAndTheWheelInAKeyScript) {
  MapRun run;
  EXPECT_EQ(run.Run("\"h\" \"e\" CLICK 365 216 ENTER "  // (2, 1), raised half a row
                    "F7 DRAG 320 186 500 186 F7 "       // row 2 from column 1 to 5
                    "CTRLZ "                            // the drag was one step
                    "CLICK 365 216 F7 "                 // paint on over (2, 1), painted already
                    "DRAG 320 246 410 246 F7 "          // row 1: columns 1 to 3
                    "WHEELUP 300 300 @shot zoomed ESC \"s\" \"m\" \"OUT.MAP\" ENTER"),
            3);
  EXPECT_EQ(run.Cells("OUT.MAP"), (std::vector<std::string>{"513=HILL", "257=HILL", "769=HILL"}));
  EXPECT_EQ(FixedTextAt(ReadTextLog(run.dir.file("text.log")), 260, 0, 5), " 3.75");
}

// With a heap too small to keep every step, the edits all happen, the history gives up its
// oldest steps and undo still takes back the newest; the map cannot go back to its state on
// entry, so New asks about unsaved changes. With room for every step, it can, and New asks
// nothing.
TEST(UndoEndToEnd, UnderASmallHeapEditsHappenAndTheOldestStepsGo) {
  // Paint mode over the whole 20 x 10 map, column by column from (1, 1), then undo.
  std::string script = "\"h\" \"e\" F7 ";
  for (int column = 1; column <= 20; ++column)
    script += std::string(column % 2 == 1 ? "UP*9 PGUP " : "DOWN*9 PGDN ");
  script += "F7 CTRLZ*250 ESC \"n\" \"y\"";
  {
    MapRun run;
    // Enough for the program and the map, not for two hundred steps besides: on 2026-12-20
    // the program needed 15,500 bytes of heap to start, the 200 cells took 6,400 and their
    // steps would take 11,600 more. The question is answered Yes and the map saved.
    EXPECT_EQ(run.Run(script + " \"y\" \"LEFT.MAP\" ENTER", {"--heap", "17000"}), 3);
    EXPECT_TRUE(run.Asked()) << "the state on entry is out of reach";
    EXPECT_EQ(FindLogged(ReadTextLog(run.dir.file("text.log")),
                         "ERROR: Not enough memory to perform the reqested action!")
                  .size(),
              0u);
    const auto left = run.Cells("LEFT.MAP");
    ASSERT_GT(left.size(), 0u) << "the oldest steps were given up";
    ASSERT_LT(left.size(), 150u) << "the newest were undone";
    // Every undo that found nothing beeped, and so did the question: the cells undone and
    // those left are all 200.
    const std::string sounds = ReadWholeFile(run.dir.file("sound.log"));
    std::size_t beeps = 0;
    for (std::size_t at = 0; (at = sounds.find("220 200\n", at)) != std::string::npos; ++at)
      ++beeps;
    EXPECT_EQ(left.size() + (250 - (beeps - 1)), 200u) << "every cell was painted";
    // What is left is what was painted first: column 1 upwards, then column 2 downwards.
    EXPECT_EQ(left.front(), "257=HILL");
  }
  {
    MapRun run;
    EXPECT_EQ(run.Run(script), 3);
    EXPECT_FALSE(run.Asked());
  }
}

}  // namespace
