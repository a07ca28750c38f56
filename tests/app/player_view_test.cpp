// The editing screen's hex numbers and game master's view: Alt+N, Alt+G, Alt+U and Shift
// with a right click, their undo, and what a save writes of them.

#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

// A 5 x 5 map with one icon, and a library that draws it.
struct PlayerViewRun {
  TempDir dir;
  PlayerViewRun() {
    WriteWholeFile(dir.file("PLOTWY.CFG"), "HEXMAPED1.0\r\n6\r\nLIB.ICO\r\nM.MAP\r\n");
    WriteWholeFile(dir.file("LIB.ICO"),
                   "ICONVER1.0\r\nICON\r\nHILL\r\nM-8,-4\r\nD4,8\r\nD4,-8\r\nENDICON\r\n");
    WriteWholeFile(dir.file("M.MAP"), "HEXMAPVER1.0\r\n5\r\n5\r\n770\r\nHILL\r\n");
  }
  // Keys on the editing screen, then Esc, Save Map over M.MAP, Esc and Quit.
  int Edit(const std::string& keys) {
    return RunPlotwyn(dir.path(),
                      "SPACE \"h\" \"e\" " + keys + " ESC \"s\" \"m\" ENTER \"y\" ESC \"q\"");
  }
  std::string Companion() {
    return PathExists(dir.file("M.MPX")) ? ReadWholeFile(dir.file("M.MPX")) : "<none>";
  }
};

TEST(PlayerView, AltURevealsAndHidesTheCursorCellOneUndoStepAtATime) {
  {
    PlayerViewRun run;
    ASSERT_EQ(run.Edit("ALTU RIGHT ALTU UP ALTU CTRLZ"), 0);
    EXPECT_EQ(run.Companion(), "PLOTWYNMPX1.0\r\nreveal 1,1 3,1\r\n");
  }
  {
    // Hiding a revealed cell again, and redo after undo.
    PlayerViewRun run;
    ASSERT_EQ(run.Edit("ALTU RIGHT ALTU ALTU CTRLZ CTRLZ CTRLY"), 0);
    EXPECT_EQ(run.Companion(), "PLOTWYNMPX1.0\r\nreveal 1,1 3,1\r\n");
  }
  {
    // Everything hidden again: no companion is written.
    PlayerViewRun run;
    ASSERT_EQ(run.Edit("ALTU ALTU"), 0);
    EXPECT_EQ(run.Companion(), "<none>");
  }
}

TEST(PlayerView, AShiftRightClickRevealsOnlyInTheGameMastersView) {
  PlayerViewRun run;
  // Outside the game master's view a click does what a right click does (Ins on the
  // occupied cell (3, 2): a beep); in the view it reveals the cell under the pointer, (1, 1)
  // and (3, 2), and a second click hides (1, 1) again.
  ASSERT_EQ(run.Edit("SRCLICK 410 190 ALTG SRCLICK 320 250 SRCLICK 410 190 SRCLICK 320 250 "
                     "SRCLICK 320 250"),
            0);
  EXPECT_EQ(run.Companion(), "PLOTWYNMPX1.0\r\nreveal 1,1 3,2\r\n");
  EXPECT_EQ(ReadWholeFile(run.dir.file("sound.log")).find("220 200"), 0u);
}

TEST(PlayerView, TheViewsDrawOverTheMapAndGoAway) {
  PlayerViewRun run;
  ASSERT_EQ(RunPlotwyn(run.dir.path(),
                       "SPACE \"h\" \"e\" @shot plain ALTN @shot numbers ALTN @shot again ALTG "
                       "ALTU @shot marked ALTU @shot unmarked ESC ESC \"q\" \"n\""),
            0);
  RgbImage plain, numbers, again, marked, unmarked;
  ASSERT_TRUE(LoadPng(run.dir.file("plain.png"), plain));
  ASSERT_TRUE(LoadPng(run.dir.file("numbers.png"), numbers));
  ASSERT_TRUE(LoadPng(run.dir.file("again.png"), again));
  ASSERT_TRUE(LoadPng(run.dir.file("marked.png"), marked));
  ASSERT_TRUE(LoadPng(run.dir.file("unmarked.png"), unmarked));
  EXPECT_NE(numbers.rgb, plain.rgb);
  EXPECT_EQ(again.rgb, plain.rgb);
  // The ring comes and goes; the message lines say what happened, so compare the work
  // area only (below the two text lines).
  const auto workArea = [](const RgbImage& image) {
    return std::vector<std::uint32_t>(image.rgb.begin() + 26 * image.width, image.rgb.end());
  };
  EXPECT_NE(workArea(marked), workArea(plain));
  EXPECT_EQ(workArea(unmarked), workArea(plain));
}

}  // namespace
