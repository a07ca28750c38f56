// The map's extras driven through the program: the companion file read and written with the
// map by the map dialogs, and read by the export.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "map_editor/extra_keys_help.h"
#include "support/test_support.h"

namespace {

constexpr const char* kLibrary =
    "ICONVER1.0\r\n"
    "ICON\r\nHILL\r\nM-8,-4\r\nD4,8\r\nD4,-8\r\nENDICON\r\n"
    "ICON\r\nTREE\r\nM0,-6\r\nD0,12\r\nENDICON\r\n";
constexpr const char* kOneCellMap = "HEXMAPVER1.0\r\n10\r\n10\r\n770\r\nTREE\r\n";
const std::string kEveryKind = "map_data/companion/every_kind.mpx";

// A directory whose PLOTWY.CFG loads LIB.ICO and M.MAP, with M.MPX when one is given.
struct ExtrasRun {
  TempDir dir;
  explicit ExtrasRun(const std::string& companion = "") {
    WriteWholeFile(dir.file("PLOTWY.CFG"), "HEXMAPED1.0\r\n6\r\nLIB.ICO\r\nM.MAP\r\n");
    WriteWholeFile(dir.file("LIB.ICO"), kLibrary);
    WriteWholeFile(dir.file("M.MAP"), kOneCellMap);
    if (!companion.empty()) WriteWholeFile(dir.file("M.MPX"), companion);
  }
  int Run(const std::string& script) { return RunPlotwyn(dir.path(), "SPACE " + script); }
  bool Logged(const std::string& text) {
    return !FindLogged(ReadTextLog(dir.file("text.log")), text).empty();
  }
};

// The Save menu's Map entry from the main menu, under Name.
std::string SaveAs(const std::string& name) { return "\"h\" \"s\" \"m\" \"" + name + "\" ENTER "; }

TEST(ExtrasEndToEnd, ACompanionLoadedWithTheMapIsSavedBesideItByteForByte) {
  const std::string companion = ReadWholeFile(kEveryKind);
  ExtrasRun run(companion);
  EXPECT_EQ(run.Run(SaveAs("M2.MAP") + "\"s\" \"m\" \"m.map\" ENTER \"y\" ESC \"q\""), 0);
  EXPECT_EQ(ReadWholeFile(run.dir.file("M2.MAP")), kOneCellMap);
  EXPECT_EQ(ReadWholeFile(run.dir.file("M2.MPX")), companion);
  EXPECT_EQ(ReadWholeFile(run.dir.file("M.MPX")), companion);
}

TEST(ExtrasEndToEnd, AMapWithoutExtrasWritesNoCompanionAndTakesAnOldOneAway) {
  ExtrasRun run;
  WriteWholeFile(run.dir.file("OLD.MAP"), kOneCellMap);
  WriteWholeFile(run.dir.file("OLD.MPX"), "PLOTWYNMPX1.0\r\nlabel 1,1 \"old\"\r\n");
  EXPECT_EQ(run.Run(SaveAs("NEW.MAP") + "\"s\" \"m\" \"OLD.MAP\" ENTER \"y\" ESC \"q\""), 0);
  EXPECT_TRUE(PathExists(run.dir.file("NEW.MAP")));
  EXPECT_FALSE(PathExists(run.dir.file("NEW.MPX")));
  EXPECT_EQ(ReadWholeFile(run.dir.file("OLD.MAP")), kOneCellMap);
  EXPECT_FALSE(PathExists(run.dir.file("OLD.MPX")));
  EXPECT_FALSE(PathExists(run.dir.file("OLD.MPX.$$~")));
}

// The map and its companion are replaced together or not at all: a companion that cannot be
// written (a folder has its name) leaves the old map file as it was, and no temporary file.
TEST(ExtrasEndToEnd, ACompanionThatCannotBeWrittenKeepsTheOldMapFile) {
  ExtrasRun run("PLOTWYNMPX1.0\r\nlabel 1,1 \"A\"\r\n");
  WriteWholeFile(run.dir.file("OLD.MAP"), "old map");
  std::filesystem::create_directory(run.dir.file("OLD.MPX"));
  // Overwrite: Y; the I/O error, a key; the file name prompt again, Esc.
  EXPECT_EQ(run.Run(SaveAs("OLD.MAP") + "\"y\" SPACE ESC ESC \"q\""), 0);
  EXPECT_TRUE(run.Logged("Error #5 - File access denied."));
  EXPECT_EQ(ReadWholeFile(run.dir.file("OLD.MAP")), "old map");
  EXPECT_TRUE(SaveLeftovers(run.dir.file("OLD.MAP")).empty());
  EXPECT_TRUE(SaveLeftovers(run.dir.file("OLD.MPX")).empty());
}

TEST(ExtrasEndToEnd, ABadCompanionIsNamedWithItsLineTheMapLoadsAndTheFileIsKept) {
  const std::string bad = "PLOTWYNMPX1.0\r\nlabel 1,1 \"fine\"\r\npath lake 1,1 1,2\r\n";
  ExtrasRun run(bad);
  // Saving over the map asks before the companion goes; any key but Y keeps both files.
  EXPECT_EQ(run.Run("SPACE " + SaveAs("M.MAP") + "\"y\" \"n\" ESC ESC \"q\""), 0);
  EXPECT_TRUE(run.Logged("M.MPX line 3: unknown path kind \"lake\""));
  EXPECT_TRUE(run.Logged("Companion file unreadable! Replace(Y)?"));
  EXPECT_EQ(ReadWholeFile(run.dir.file("M.MPX")), bad);
  // The map itself loaded: saved elsewhere, it holds its cell and no companion goes with it.
  EXPECT_EQ(run.Run("SPACE " + SaveAs("M2.MAP") + "ESC \"q\""), 0);
  EXPECT_EQ(ReadWholeFile(run.dir.file("M2.MAP")), kOneCellMap);
  EXPECT_FALSE(PathExists(run.dir.file("M2.MPX")));
  // With a Y the save goes through and takes the unreadable companion away.
  EXPECT_EQ(run.Run("SPACE " + SaveAs("M.MAP") + "\"y\" \"y\" ESC \"q\""), 0);
  EXPECT_FALSE(PathExists(run.dir.file("M.MPX")));
}

// New clears the extras with the cells: nothing is left to save.
TEST(ExtrasEndToEnd, NewClearsTheExtrasToo) {
  ExtrasRun run("PLOTWYNMPX1.0\r\nlabel 1,1 \"A\"\r\n");
  EXPECT_EQ(run.Run("\"h\" \"n\" \"y\" \"s\" SPACE ESC \"q\""), 0);
  EXPECT_TRUE(run.Logged("Nothing to save!  Press any key to continue..."));
}

TEST(ExtrasEndToEnd, TheExportReadsTheCompanionAndWarnsOfABadOne) {
  ExtrasRun run("PLOTWYNMPX1.0\r\nside wall 1,1 N\r\n");
  const std::string errors = run.dir.file("errors.txt");
  EXPECT_EQ(RunPlotwynWithArgs(run.dir.path(), {"export", "--icons", "LIB.ICO", "M.MAP", "M.svg"},
                               kNoBlockSeconds, errors),
            0);
  EXPECT_NE(ReadWholeFile(errors).find("M.MPX line 2: unknown side kind \"wall\""),
            std::string::npos)
      << ReadWholeFile(errors);
  EXPECT_TRUE(PathExists(run.dir.file("M.svg")));
}

// ---- The editing screen ----

// A new map in the editing screen from the main menu: the cursor on (1, 1), an icon placed
// there so that the map can be saved; after Keys, the map is saved as W.MAP.
std::string EditThenSave(const std::string& keys) {
  return "\"h\" \"e\" ENTER " + keys + " ESC \"s\" \"m\" \"W.MAP\" ENTER ESC \"q\"";
}

constexpr const char* kDrawing =
    "ALTR UP UP PGUP ALTR "   // a river from (1, 1) up and to (2, 3)
    "ALTD RIGHT RIGHT ALTD "  // a road from there two steps right, to (6, 3)
    "ALTB UP ALTB DOWN "      // borders on the top and bottom edges of (6, 3)
    "ALTL \"Mill\" ENTER";    // a label there

struct UndoCase {
  bool drawFirst;  // kDrawing comes before the keys
  const char* keys;
  const char* companion;  // "" for none
};

// clang-format off
const UndoCase kUndoCases[] = {
  {true, "", "PLOTWYNMPX1.0\r\npath river 1,1 1,2 1,3 2,3\r\npath road 2,3 3,4 4,3 5,4 6,3\r\n"
       "side border 6,3 N S\r\nlabel 6,3 \"Mill\"\r\n"},
  {true, "CTRLZ", "PLOTWYNMPX1.0\r\npath river 1,1 1,2 1,3 2,3\r\npath road 2,3 3,4 4,3 5,4 6,3\r\n"
            "side border 6,3 N S\r\n"},
  {true, "CTRLZ CTRLZ", "PLOTWYNMPX1.0\r\npath river 1,1 1,2 1,3 2,3\r\n"
                  "path road 2,3 3,4 4,3 5,4 6,3\r\nside border 6,3 N\r\n"},
  {true, "CTRLZ CTRLZ CTRLZ", "PLOTWYNMPX1.0\r\npath river 1,1 1,2 1,3 2,3\r\n"
                        "path road 2,3 3,4 4,3 5,4 6,3\r\n"},
  {true, "CTRLZ*4", "PLOTWYNMPX1.0\r\npath river 1,1 1,2 1,3 2,3\r\n"},  // the road was one step
  {true, "CTRLZ*5", ""},
  {true, "CTRLZ*5 CTRLY*5", "PLOTWYNMPX1.0\r\npath river 1,1 1,2 1,3 2,3\r\n"
                      "path road 2,3 3,4 4,3 5,4 6,3\r\nside border 6,3 N S\r\n"
                      "label 6,3 \"Mill\"\r\n"},
  // Alt+P on (1, 3) of a river from (1, 1) to (1, 4) leaves its first two cells.
  {false, "ALTR UP*3 ALTR DOWN ALTP", "PLOTWYNMPX1.0\r\npath river 1,1 1,2\r\n"},
  // An empty label removes it; a side put twice is taken away.
  {false, "ALTL \"A\" ENTER ALTL DEL ENTER ALTW HOME ALTW HOME ALTW END", "PLOTWYNMPX1.0\r\nside river 1,1 SW\r\n"},
  // Alt+P takes away the path being drawn (a single cell): the drawing ends with it, and the
  // next path is drawn as any.
  {false, "ALTR ALTP UP UP ALTR UP ALTR", "PLOTWYNMPX1.0\r\npath river 1,3 1,4\r\n"},
  // F6 ends the path being drawn; the cursor's jump to (1, 1) draws nothing.
  {false, "ALTR UP UP F6 \"5\" ENTER RIGHT", "PLOTWYNMPX1.0\r\npath river 1,1 1,2 1,3\r\n"},
  // The mouse (cell (1, 1)'s centre is at pixel (320, 246), 60 pixels a row): clicks extend
  // the path being drawn, through the cells on the way, all one step with its keys.
  {false, "ALTR CLICK 320 126 CLICK 410 246 ALTR",
   "PLOTWYNMPX1.0\r\npath river 1,1 1,2 1,3 2,2 2,1 3,1\r\n"},
  {false, "ALTR CLICK 320 126 CLICK 410 246 ALTR CTRLZ", ""},
  // A click after Alt+B toggles the edge nearest to it: the top of (1, 1), the south-east
  // edge of (1, 2), then the first again from the cell above it.
  {false, "ALTB CLICK 320 220 ALTB CLICK 342 199 ALTB CLICK 320 212",
   "PLOTWYNMPX1.0\r\nside border 1,2 SE\r\n"},
  // The layer keys: the icon goes on layer 2, the cell of layer 1 keeps its own.
  {false, "ALT2 ENTER UP ENTER ALT1 UP ENTER", "PLOTWYNMPX1.0\r\nicon 2 1,1 BRIDGE\r\nicon 2 1,2 BRIDGE\r\n"},
};
// clang-format on

TEST(ExtrasEndToEnd, DrawingUndoingAndRedoingGiveTheCompanionOfEachState) {
  for (const UndoCase& c : kUndoCases) {
    SCOPED_TRACE(c.keys);
    ExtrasRun run;
    WriteWholeFile(run.dir.file("PLOTWY.CFG"), "HEXMAPED1.0\r\n6\r\nLIB.ICO\r\n\r\n");
    WriteWholeFile(run.dir.file("LIB.ICO"),
                   "ICONVER1.0\r\nICON\r\nBRIDGE\r\nM-8,-4\r\nD4,8\r\nENDICON\r\n");
    const std::string keys = c.drawFirst ? std::string(kDrawing) + " " + c.keys : c.keys;
    ASSERT_EQ(run.Run(EditThenSave(keys)), 0);
    EXPECT_TRUE(PathExists(run.dir.file("W.MAP")));
    if (*c.companion == '\0')
      EXPECT_FALSE(PathExists(run.dir.file("W.MPX")));
    else
      EXPECT_EQ(ReadWholeFile(run.dir.file("W.MPX")), c.companion);
  }
}

// A new map with the one-icon library, for the walks of the editing screen.
struct EditRun : ExtrasRun {
  EditRun() { WriteWholeFile(dir.file("PLOTWY.CFG"), "HEXMAPED1.0\r\n6\r\nLIB.ICO\r\n\r\n"); }
};

// Each kind of change counts as unsaved: quitting afterwards asks about the changes.
TEST(ExtrasEndToEnd, EveryKindOfChangeLeavesTheMapUnsaved) {
  for (const char* keys : {"ALTL \"A\" ENTER", "ALTB UP", "ALTR UP ALTR", "ALT2 ENTER"}) {
    SCOPED_TRACE(keys);
    EditRun run;
    ASSERT_EQ(run.Run("\"h\" \"e\" " + std::string(keys) + " ESC ESC \"q\" \"n\""), 0);
    EXPECT_TRUE(run.Logged("You have made changes to the current map."));
  }
}

TEST(ExtrasEndToEnd, AShorterMapLosesTheExtrasBeyondItsEdgeAndUndoBringsThemBack) {
  const char* kFar = "UP*7 ALTL \"Far\" ENTER ALT2 ENTER ALT1 ALTR ALTR ALTT DOWN*4 ALTT ";
  {
    EditRun run;
    ASSERT_EQ(run.Run(EditThenSave(std::string(kFar) + "F6 \"5\" ENTER")), 0);
    EXPECT_EQ(ReadWholeFile(run.dir.file("W.MPX")), "PLOTWYNMPX1.0\r\npath trail 1,5 1,4\r\n");
  }
  {
    EditRun run;
    ASSERT_EQ(run.Run(EditThenSave(std::string(kFar) + "F6 \"5\" ENTER CTRLZ")), 0);
    EXPECT_EQ(ReadWholeFile(run.dir.file("W.MPX")),
              "PLOTWYNMPX1.0\r\nicon 2 1,8 HILL\r\nlabel 1,8 \"Far\"\r\n"
              "path trail 1,8 1,7 1,6 1,5 1,4\r\n");
  }
}

TEST(ExtrasEndToEnd, TheActiveLayerShowsOnTheStatusDisplayOnlyWhenItIsNotLayerOne) {
  EditRun run;
  ASSERT_EQ(run.Run("\"h\" \"e\" ALT3 @shot three ALT1 ESC ESC \"q\""), 0);
  const auto log = ReadTextLog(run.dir.file("text.log"));
  const auto shown = FindLogged(log, "Layer 3");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].x, 600);
  EXPECT_EQ(shown[0].y, 12);
  EXPECT_TRUE(FindLogged(log, "Layer 1").empty());
}

// Alt+H shows every line of its table, in as many windows as the screen needs (a window
// too tall for the saved image or the work area would not open), and the screen goes on.
TEST(ExtrasEndToEnd, TheAddedKeysWindowShowsEveryLineOnEveryScreen) {
  for (const char* graphics : {"6", "3", "1"}) {  // VGA, EGA, CGA
    SCOPED_TRACE(graphics);
    EditRun run;
    WriteWholeFile(run.dir.file("PLOTWY.CFG"),
                   std::string("HEXMAPED1.0\r\n") + graphics + "\r\nLIB.ICO\r\n\r\n");
    ASSERT_EQ(run.Run("\"h\" \"e\" ALTH SPACE*4 ESC ESC \"q\""), 0);
    for (const ExtraKeyHelp& line : ExtraKeysHelp()) {
      EXPECT_TRUE(run.Logged(line.keys)) << line.keys;
      EXPECT_TRUE(run.Logged(line.what)) << line.what;
    }
    EXPECT_FALSE(run.Logged("ERROR: Not enough memory to perform the reqested action!"));
  }
}

// ---- The README's walk (doc/extras_walk.keys) on the example map ----

// The work area of a screenshot: everything below the two status lines.
std::vector<std::uint32_t> WorkArea(const std::string& png) {
  RgbImage image;
  EXPECT_TRUE(LoadPng(png, image)) << png;
  return std::vector<std::uint32_t>(image.rgb.begin() + 26 * image.width, image.rgb.end());
}

struct ExampleRun {
  TempDir dir;
  ExampleRun() {
    for (const char* name : {"PLOTWY.CFG", "SAMPLE.MAP", "TERRAIN.ICO"})
      std::filesystem::copy_file(Example(name), dir.file(name));
  }
  static std::string Example(const std::string& name) {
    return std::string(PLOTWYN_SOURCE_DIR) + "/examples/" + name;
  }
};

// A town on layer 2 over the forest, a river through the centres and one along the sides,
// a road, a border and three names, all undone and made again, saved: the map file stays
// the example's, the companion holds everything, and the map opened again shows it all.
TEST(ExtrasEndToEnd, TheReadmeWalkIsSavedAndFoundAgainWhenTheMapIsOpened) {
  ExampleRun walk;
  const std::string keys = ReadWholeFile(std::string(PLOTWYN_SOURCE_DIR) + "/doc/extras_walk.keys");
  ASSERT_EQ(RunPlotwyn(walk.dir.path(), keys), 0);
  EXPECT_EQ(ReadWholeFile(walk.dir.file("SAMPLE.MAP")),
            ReadWholeFile(ExampleRun::Example("SAMPLE.MAP")));
  EXPECT_EQ(ReadWholeFile(walk.dir.file("SAMPLE.MPX")), ReadWholeFile("app_data/extras/WALK.MPX"));
  const auto drawn = WorkArea(walk.dir.file("drawn.png"));
  EXPECT_TRUE(drawn == WorkArea(walk.dir.file("redone.png"))) << "redo made it all again";

  // Undone, the screen is the example's as it opens; opened again, it is the walk's.
  ExampleRun plain;
  const std::string look = "SPACE \"h\" \"e\" F2 RIGHT*4 UP*16 @shot look ESC ESC \"q\"";
  ASSERT_EQ(RunPlotwyn(plain.dir.path(), look), 0);
  const auto example = WorkArea(plain.dir.file("look.png"));
  EXPECT_FALSE(example == drawn);
  EXPECT_TRUE(example == WorkArea(walk.dir.file("undone.png"))) << "undo took it all away";
  ASSERT_EQ(RunPlotwyn(walk.dir.path(), look), 0);
  EXPECT_TRUE(drawn == WorkArea(walk.dir.file("look.png"))) << "the map opened again";
}

}  // namespace
