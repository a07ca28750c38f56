// Where the editor works: started from the desktop (no PLOTWY.CFG, no file named) an
// installed Plotwyn works in a folder of its own with a copy of the examples; a map named
// from another folder takes the PLOTWY.CFG beside it; ./run.sh takes paths from where it
// was started and never writes into the source tree's examples.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kExamples = std::string(PLOTWYN_SOURCE_DIR) + "/examples";
const char* const kExampleFiles[] = {"PLOTWY.CFG", "SAMPLE.MAP", "TERRAIN.ICO"};
// The editing screen with the whole map fitted to it, then out again.
const char kEditorScript[] = "SPACE \"h\" \"e\" F2 @shot editor ESC ESC \"q\"\n";

class WorkingFolderTest : public ::testing::Test {
 protected:
  TempDir dir;
  std::string home, start, maps;

  void SetUp() override {
    home = dir.file("home");
    start = dir.file("start");
    maps = dir.file("maps");
    for (const std::string& folder : {home, start, maps}) fs::create_directory(folder);
    for (const char* name : kExampleFiles) fs::copy_file(kExamples + "/" + name, maps + "/" + name);
    WriteWholeFile(dir.file("keys"), kEditorScript);
  }
  // Runs COMMAND (the program is $P, the key script $K) in Folder with HOME as the empty
  // home and no other hint of where the user's data goes; standard error in errors.txt.
  bool Run(const std::string& folder, const std::string& command) {
    const std::string line = "unset XDG_DATA_HOME PLOTWYN_EXAMPLES; export HOME=" + home +
                             " P=" + PLOTWYN_BINARY + " K=" + dir.file("keys") + "; cd " + folder +
                             " && " + command + " 2>" + dir.file("errors.txt");
    return std::system(("bash -c '" + line + "'").c_str()) == 0;
  }
  std::string Errors() const { return ReadWholeFile(dir.file("errors.txt")); }
  // The editing screen of the example map, as a start in a copy of the examples shows it.
  std::string ExpectedEditor() {
    EXPECT_TRUE(Run(maps, "$P --script $K --shots " + dir.file("expected")));
    return ReadWholeFile(dir.file("expected/editor.png"));
  }
};

TEST_F(WorkingFolderTest, TheDesktopsStartWorksInItsOwnFolderWithTheExamples) {
  const std::string expected = ExpectedEditor();
  ASSERT_FALSE(expected.empty());
  // As an installed program finds its examples (./run.sh sets the same variable).
  ASSERT_TRUE(Run(start, "PLOTWYN_EXAMPLES=" + kExamples + " $P --script $K --shots shots"));
  const std::string folder = home + "/.local/share/plotwyn";
  EXPECT_EQ(Errors(), "plotwyn: working in " + folder + ", made with a copy of the examples of " +
                          kExamples + "\n");
  for (const char* name : kExampleFiles)
    EXPECT_EQ(ReadWholeFile(folder + "/" + name), ReadWholeFile(kExamples + "/" + name)) << name;
  EXPECT_TRUE(ReadWholeFile(start + "/shots/editor.png") == expected) << "the editor's icons";
  // The next start finds the folder as the user left it: nothing is copied back.
  fs::remove(folder + "/SAMPLE.MAP");
  ASSERT_TRUE(Run(start, "PLOTWYN_EXAMPLES=" + kExamples + " $P --script $K --shots again"));
  EXPECT_EQ(Errors(), "plotwyn: no PLOTWY.CFG in the folder started in; working in " + folder +
                          "\nplotwyn: SAMPLE.MAP: not loaded: No such file or directory\n");
  EXPECT_FALSE(PathExists(folder + "/SAMPLE.MAP"));
  // XDG_DATA_HOME, when set, is where the folder goes.
  ASSERT_TRUE(Run(start, "XDG_DATA_HOME=" + dir.file("data") + " PLOTWYN_EXAMPLES=" + kExamples +
                             " $P --script $K --shots xdg"));
  EXPECT_TRUE(PathExists(dir.file("data/plotwyn/TERRAIN.ICO"))) << Errors();
  // A printer file named on the command line counts from where the program was started.
  WriteWholeFile(dir.file("print"), "SPACE \"h\" \"p\" ENTER ENTER\n");
  Run(start, "XDG_DATA_HOME=" + dir.file("data") + " PLOTWYN_EXAMPLES=" + kExamples +
                 " $P --script " + dir.file("print") + " --shots printed --printer board.prn");
  EXPECT_GT(ReadWholeFile(start + "/board.prn").size(), 1000u) << Errors();
  EXPECT_FALSE(PathExists(dir.file("data/plotwyn/board.prn")));
}

TEST_F(WorkingFolderTest, AFolderWithItsOwnConfigurationOrAProgramNotInstalledStaysWhereItIs) {
  // A PLOTWY.CFG in the folder: exactly the specified start, there.
  ASSERT_TRUE(Run(maps, "PLOTWYN_EXAMPLES=" + kExamples + " $P --script $K --shots shots"));
  EXPECT_EQ(Errors(), "");
  EXPECT_TRUE(fs::is_empty(home));
  // A program that finds no installed examples (the build's own) starts where it is, with
  // the banner that misses PLOTWY.CFG.
  WriteWholeFile(dir.file("banner"), "@shot banner SPACE SPACE \"q\"\n");
  ASSERT_TRUE(Run(start, "$P --script " + dir.file("banner") + " --shots shots"));
  EXPECT_TRUE(fs::is_empty(home));
  EXPECT_NE(ReadWholeFile(start + "/shots/banner.txt").find("PLOTWY.CFG file not found!"),
            std::string::npos);
}

TEST_F(WorkingFolderTest, AMapNamedFromAnotherFolderIsDrawnWithTheIconsBesideIt) {
  const std::string expected = ExpectedEditor();
  ASSERT_TRUE(Run(start, "$P --script $K --shots shots ../maps/SAMPLE.MAP"));
  EXPECT_TRUE(ReadWholeFile(start + "/shots/editor.png") == expected);
  // An absolute name too, and with no working folder made for it.
  ASSERT_TRUE(Run(start, "PLOTWYN_EXAMPLES=" + kExamples + " $P --script $K --shots abs " + maps +
                             "/SAMPLE.MAP"));
  EXPECT_TRUE(ReadWholeFile(start + "/abs/editor.png") == expected);
  EXPECT_EQ(Errors(), "");
  EXPECT_TRUE(fs::is_empty(home));
}

// The screen shows why a start-up file could not be loaded until a key is pressed;
// standard error keeps it, in the system's words.
TEST_F(WorkingFolderTest, AStartFileThatCannotBeLoadedIsNamedOnStandardError) {
  fs::create_directory(maps + "/FOLDER.ICO");
  WriteWholeFile(dir.file("keys"), "SPACE*4 \"q\"\n");
  Run(maps, "$P --script $K --shots shots NOSUCH.MAP FOLDER.ICO");
  EXPECT_EQ(Errors(),
            "plotwyn: FOLDER.ICO: not loaded: Is a directory\n"
            "plotwyn: NOSUCH.MAP: not loaded: No such file or directory\n");
  // The files of PLOTWY.CFG too.
  WriteWholeFile(maps + "/PLOTWY.CFG", "HEXMAPED1.0\r\n6\r\nGONE.ICO\r\nSAMPLE.MAP\r\n");
  Run(maps, "$P --script $K --shots shots");
  EXPECT_EQ(Errors(), "plotwyn: GONE.ICO: not loaded: No such file or directory\n");
}

TEST_F(WorkingFolderTest, RunShTakesPathsFromWhereItWasStarted) {
  const std::string expected = ExpectedEditor();
  const std::string runSh = std::string(PLOTWYN_SOURCE_DIR) + "/run.sh";
  // PLOTWYN_PROGRAM: the program already built, so that the test does not build another.
  ASSERT_TRUE(
      Run(start, "PLOTWYN_PROGRAM=$P " + runSh + " --script $K --shots shots ../maps/SAMPLE.MAP"))
      << Errors();
  EXPECT_TRUE(ReadWholeFile(start + "/shots/editor.png") == expected);
  // Without a file it works in the user's folder, and a save lands there, not in the
  // source tree's examples.
  WriteWholeFile(dir.file("save"), "SPACE \"h\" \"s\" \"m\" \"NEW.MAP\" ENTER ESC \"q\"\n");
  ASSERT_TRUE(Run(
      start, "PLOTWYN_PROGRAM=$P " + runSh + " --script " + dir.file("save") + " --shots saved"))
      << Errors();
  const std::string folder = home + "/.local/share/plotwyn";
  EXPECT_EQ(ReadWholeFile(folder + "/NEW.MAP"), ReadWholeFile(kExamples + "/SAMPLE.MAP"))
      << Errors();
  EXPECT_FALSE(PathExists(kExamples + "/NEW.MAP"));
  EXPECT_FALSE(PathExists(start + "/NEW.MAP"));
}

}  // namespace
