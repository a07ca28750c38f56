// Save -> PCX and Print through the program itself, headless: a key script that ends right
// after the key that starts the job still gets the whole file or stream, because the job's
// polls for a cancel key are not the program waiting for a key.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "output/five_by_five.h"
#include "support/test_support.h"

namespace {

constexpr int kScriptDone = 3;

class OutputProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(kFiveByFive, dir.file("FIVE.MAP"));
    std::filesystem::copy_file(kTerrain, dir.file("TERRAIN.ICO"));
    WriteWholeFile(dir.file("PLOTWY.CFG"), "HEXMAPED1.0\r\n6\r\nTERRAIN.ICO\r\nFIVE.MAP\r\n");
  }
  TempDir dir;
};

// The raster rows of a PCL stream: each ESC *b<n>W and its n bytes, counted.
int CountRasterRows(const std::string& stream) {
  int rows = 0;
  for (std::size_t at = stream.find("\x1B*b"); at != std::string::npos;
       at = stream.find("\x1B*b", at)) {
    const std::size_t w = stream.find('W', at);
    const std::size_t n = std::stoul(stream.substr(at + 3, w - at - 3));
    at = w + 1 + n;
    ++rows;
  }
  return rows;
}

TEST_F(OutputProgramTest, APrintStartedByTheScriptsLastKeyIsSentWhole) {
  // Title, Hexmaps, Print, 300 DPI, grid Yes: the script ends there, 1651 rows before the
  // print does.
  EXPECT_EQ(RunPlotwyn(dir.path(), "SPACE \"h\" \"p\" ENTER ENTER"), kScriptDone);
  const std::string stream = ReadWholeFile(dir.file("LPT1.PRN"));
  EXPECT_EQ(CountRasterRows(stream), 1651);
  ASSERT_GE(stream.size(), 6u);
  EXPECT_EQ(stream.substr(stream.size() - 6), "\033*rB\033E");
}

// The raster rows' bytes of a PCL stream, one after the other.
std::string RasterBytes(const std::string& stream) {
  std::string bytes;
  for (std::size_t at = stream.find("\x1B*b"); at != std::string::npos;
       at = stream.find("\x1B*b", at)) {
    const std::size_t w = stream.find('W', at);
    const std::size_t n = std::stoul(stream.substr(at + 3, w - at - 3));
    bytes += stream.substr(w + 1, n);
    at = w + 1 + n;
  }
  return bytes;
}

// With a companion the printed page holds the map's own ink and the ink of its path, side
// and label over it.
TEST_F(OutputProgramTest, APrintDrawsTheExtrasOverTheMap) {
  EXPECT_EQ(RunPlotwyn(dir.path(), "SPACE \"h\" \"p\" ENTER ENTER"), kScriptDone);
  const std::string plain = RasterBytes(ReadWholeFile(dir.file("LPT1.PRN")));
  WriteWholeFile(dir.file("FIVE.MPX"),
                 "PLOTWYNMPX1.0\r\npath river 2,2 2,3 3,3\r\nside border 5,2 N NE\r\n"
                 "label 4,4 \"Ford\"\r\n");
  EXPECT_EQ(RunPlotwyn(dir.path(), "SPACE \"h\" \"p\" ENTER ENTER"), kScriptDone);
  const std::string extras = RasterBytes(ReadWholeFile(dir.file("LPT1.PRN")));
  ASSERT_EQ(extras.size(), plain.size());
  int kept = 0, added = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const auto p = static_cast<unsigned char>(plain[i]), e = static_cast<unsigned char>(extras[i]);
    kept += (p & e) == p;
    added += __builtin_popcount(e & ~p);
  }
  EXPECT_EQ(kept, static_cast<int>(plain.size())) << "a pixel of the map went";
  EXPECT_GT(added, 2000) << "the extras' pixels";
}

TEST_F(OutputProgramTest, APrinterCommandReadsTheSameStream) {
  EXPECT_EQ(
      RunPlotwyn(dir.path(), "SPACE \"h\" \"p\" ENTER ENTER", {"--printer", "|cat > piped.prn"}),
      kScriptDone);
  EXPECT_FALSE(PathExists(dir.file("LPT1.PRN")));
  EXPECT_EQ(RunPlotwyn(dir.path(), "SPACE \"h\" \"p\" ENTER ENTER"), kScriptDone);
  const std::string piped = ReadWholeFile(dir.file("piped.prn"));
  EXPECT_EQ(CountRasterRows(piped), 1651);
  EXPECT_EQ(piped, ReadWholeFile(dir.file("LPT1.PRN")));
}

TEST_F(OutputProgramTest, AnExportStartedByTheScriptsLastKeyIsWrittenWhole) {
  // Save, PCX, F2, Scale 9.99 on a map 50 wide: a strip of 188,000 bytes, 1100 rows.
  std::string map = ReadWholeFile(dir.file("FIVE.MAP"));
  map.replace(map.find("\r\n5\r\n"), 5, "\r\n50\r\n");
  WriteWholeFile(dir.file("FIVE.MAP"), map);
  EXPECT_EQ(RunPlotwyn(dir.path(),
                       "SPACE \"h\" \"s\" \"p\" F2 UP UP ENTER \"9.99\" ENTER ESC "
                       "\"WIDE.PCX\" ENTER"),
            kScriptDone);
  const std::string file = ReadWholeFile(dir.file("WIDE.PCX"));
  ASSERT_GT(file.size(), 128u);
  EXPECT_EQ(Word(file, 8), 15035);
  EXPECT_EQ(Word(file, 10), 1099);
  EXPECT_FALSE(PathExists(dir.file("WIDE.PCX.$$$")));
  // The whole picture decodes.
  const std::string command = "pcxtoppm '" + dir.file("WIDE.PCX") + "' 2>&1 >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

// A script that runs out at the cancel question of an export ends the run in the middle of
// the save: the old picture stays as it was and no temporary file is left beside it.
TEST_F(OutputProgramTest, ARunThatEndsDuringAnExportLeavesTheOldPictureAndNoTemporary) {
  WriteWholeFile(dir.file("OLD.PCX"), "the old picture");
  EXPECT_EQ(RunPlotwyn(dir.path(), "SPACE \"h\" \"s\" \"p\" \"OLD.PCX\" ENTER \"y\" SPACE"),
            kScriptDone);
  EXPECT_EQ(ReadWholeFile(dir.file("OLD.PCX")), "the old picture");
  EXPECT_FALSE(PathExists(dir.file("OLD.PCX.$$$")));
}

// Scale 2.37 and Inverse in the editor's options, the same as options of the batch export.
TEST_F(OutputProgramTest, TheBatchExportWritesTheEditorsBytes) {
  EXPECT_EQ(RunPlotwyn(dir.path(),
                       "SPACE \"h\" \"s\" \"p\" F2 UP UP ENTER \"2.37\" ENTER UP "
                       "ENTER SPACE ENTER ESC \"EDITOR.PCX\" ENTER"),
            kScriptDone);
  const std::string command = "cd '" + dir.path() +
                              "' && '" PLOTWYN_BINARY
                              "' export --icons "
                              "TERRAIN.ICO --scale 2.37 --inverse FIVE.MAP BATCH.PCX";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string editor = ReadWholeFile(dir.file("EDITOR.PCX"));
  EXPECT_GT(editor.size(), 128u);
  EXPECT_EQ(editor[66], 47) << "Round(367 / 8) + 1 bytes per line";
  EXPECT_TRUE(editor == ReadWholeFile(dir.file("BATCH.PCX")));
}

}  // namespace
