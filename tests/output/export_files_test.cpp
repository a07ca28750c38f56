// The export files of the batch command (PNG, SVG, PDF): written through a temporary file
// that replaces the target only when complete.

#include <gtest/gtest.h>

#include <string>

#include "base/dos_files.h"
#include "base/safe_save.h"
#include "output/png_writer.h"
#include "output/vector_writer.h"
#include "support/hand_icons.h"
#include "support/test_support.h"

namespace {

// Runs the same three checks on PNG, SVG and PDF output: a finished export replaces the old file,
// a write that fails midway leaves it untouched, and a missing folder is reported as an error.
// Each test passes its Kind to WriteExport, which draws the global Map and Icons that the fixture
// filled, and then compares the returned result with what is on disk.
enum class Kind { Png, Svg, Pdf };

struct Written {
  bool ok = false;
  int ioError = 0;
};

Written WriteExport(Kind kind, const std::string& name) {
  // The callback's bool tells the save whether the picture was finished; the vector writer's
  // problem text is dropped.
  const SafeSaveResult r = WriteThroughSafeSave(name, [kind](DosFile& file) {
    if (kind == Kind::Png)
      return WritePngPicture(Map, Icons, PcxOptions{}, FileSink(file), {}) == PngEnd::Completed;
    std::string problem;
    return WriteVectorPicture(Map, Icons, VectorOptions{}, kind == Kind::Pdf, FileSink(file), {},
                              problem);
  });
  return {r.written, r.ioError};
}

class ExportFilesTest : public EmptyMapTest<::testing::TestWithParam<Kind>> {
 protected:
  void SetUp() override {
    // The base set-up comes first, since the size, icon and cell below are changes to its empty
    // map.
    EmptyMapTest::SetUp();
    Map.width = 5;
    Map.length = 5;
    AddHandIcon("A", {"D5,0", "D0,5"});
    PlaceHandCell(2, 3, "A");
  }
  void TearDown() override {
    // Repeated here so that a test that ends early can't pass its write failure on to the next.
    InjectWriteFailureAfter(-1);
    IOResult();
    EmptyMapTest::TearDown();
  }
  TempDir dir;
};

TEST_P(ExportFilesTest, ACompleteFileReplacesTheOldOne) {
  const std::string name = dir.file("out");
  WriteWholeFile(name, "the old picture");
  const Written w = WriteExport(GetParam(), name);
  EXPECT_TRUE(w.ok);
  EXPECT_EQ(w.ioError, 0);
  const std::string bytes = ReadWholeFile(name);
  // Indexed by the value of Kind, so the order must match the enum: Svg is 1 and picks "<?xml",
  // comparing five bytes.
  const std::string start[] = {"\x89PNG", "<?xml", "%PDF"};
  EXPECT_EQ(bytes.substr(0, start[static_cast<int>(GetParam())].size()),
            start[static_cast<int>(GetParam())]);
  EXPECT_TRUE(SaveLeftovers(name).empty());
}

TEST_P(ExportFilesTest, AFullDiskLeavesTheOldFileByteForByte) {
  const std::string name = dir.file("out");
  WriteWholeFile(name, "the old picture");
  // Set only after the old file is written, so that the failure hits the export alone.
  InjectWriteFailureAfter(100);
  const Written w = WriteExport(GetParam(), name);
  InjectWriteFailureAfter(-1);
  EXPECT_FALSE(w.ok);
  EXPECT_EQ(w.ioError, 101);
  EXPECT_EQ(ReadWholeFile(name), "the old picture");
  EXPECT_TRUE(SaveLeftovers(name).empty());
}

TEST_P(ExportFilesTest, AMissingFolderIsPathNotFound) {
  const Written w = WriteExport(GetParam(), dir.file("nowhere/out"));
  EXPECT_FALSE(w.ok);
  EXPECT_EQ(w.ioError, 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExportFilesTest,
                         ::testing::Values(Kind::Png, Kind::Svg, Kind::Pdf));

}  // namespace
