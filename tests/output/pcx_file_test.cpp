// Whole PCX pictures of a map, written without the screen: the bytes and rows of the file,
// decoded by netpbm's pcxtoppm and compared pixel for pixel with the reference rendering,
// and the ways a file export ends.

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/dos_files.h"
#include "base/memory.h"
#include "base/safe_save.h"
#include "icons/icon_file.h"
#include "map/map_file.h"
#include "output/five_by_five.h"
#include "output/pcx_writer.h"
#include "output/reference_picture.h"
#include "support/test_support.h"

namespace {

// Decodes the rows of a PCX file with the format's rule; Rows gets the count and At where
// decoding stopped.
std::vector<Bytes> DecodeRows(const std::string& file, int bytesPerRow) {
  std::vector<Bytes> rows;
  std::size_t at = kPcxHeaderSize;
  while (at < file.size()) {
    Bytes row;
    while (static_cast<int>(row.size()) < bytesPerRow && at < file.size()) {
      const auto b = static_cast<std::uint8_t>(file[at++]);
      if ((b & 0xC0) == 0xC0 && at < file.size())
        row.insert(row.end(), b & 0x3F, static_cast<std::uint8_t>(file[at++]));
      else
        row.push_back(b);
    }
    EXPECT_EQ(static_cast<int>(row.size()), bytesPerRow) << "a packet spans two rows";
    rows.push_back(row);
  }
  return rows;
}

class PcxFileTest : public FiveByFiveTest<::testing::Test> {
 protected:
  void SetUp() override {
    FiveByFiveTest::SetUp();
    SetHeapBudget(kDefaultHeapBudget);
    SetHeapErrorHook(nullptr);
    IOResult();
  }
  void TearDown() override {
    InjectWriteFailureAfter(-1);
    SetHeapBudget(kDefaultHeapBudget);
    IOResult();
    FiveByFiveTest::TearDown();
  }

  TempDir dir;
};

TEST_F(PcxFileTest, FiveByFiveAtScaleThreeIsTheExamplePictureRowForRow) {
  const PcxOptions options;  // start values: Scale 3, Aspect 1, grid and icons
  const std::string path = dir.file("FIVE.PCX");
  const PcxFileResult result = WritePcxFile(Map, Icons, options, path, {});
  ASSERT_TRUE(result.created);
  EXPECT_EQ(result.ioError, 0);
  EXPECT_EQ(result.run.end, PcxEnd::Completed);
  EXPECT_EQ(result.run.rowsWritten, 331);
  EXPECT_EQ(Map.scale, 1.75) << "the map's scale is its own again";

  const std::string file = ReadWholeFile(path);
  ASSERT_GT(file.size(), kPcxHeaderSize);
  EXPECT_EQ(Word(file, 8), 465);
  EXPECT_EQ(Word(file, 10), 330);
  EXPECT_EQ(Word(file, 66), 59);
  EXPECT_TRUE(SaveLeftovers(path).empty());
  const std::vector<Bytes> rows = DecodeRows(file, 59);
  EXPECT_EQ(rows.size(), 331u) << "exactly the rows the header declares, and nothing after";

  const PictureGeometry g = PcxPictureGeometry(5, 5, 3, 1);
  const PictureRows reference = ReferencePicture(g, {true, true});
  EXPECT_EQ(rows, reference.rows);
  DecodedPicture decoded;
  ASSERT_TRUE(DecodeWithPcxtoppm(path, decoded));
  ExpectSamePicture(decoded, reference, g.X + 1);
}

TEST_F(PcxFileTest, OptionsAndSizesDecodeToTheReferencePicture) {
  struct Case {
    const char* what;
    int width;  // the map's width for this case; its cells stay where they are
    PcxOptions options;
  };
  // clang-format off
  const Case cases[] = {
    {"Inverse on",                       5, {true,  true,  true, true, true,  3.0,  1.0}},
    {"the grid alone",                   5, {true,  false, true, true, false, 3.0,  1.0}},
    {"the icons alone",                  5, {false, true,  true, true, false, 3.0,  1.0}},
    {"EGA aspect at an odd scale",       5, {true,  true,  true, true, false, 2.37, 0.775}},
    {"CGA aspect, one strip",            5, {true,  true,  true, true, false, 1.0,  0.4167}},
    {"a strip wider than 64 KB",        50, {true,  true,  true, true, false, 9.99, 1.0}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Map.width = static_cast<std::int16_t>(c.width);
    const std::string path = dir.file("CASE.PCX");
    const PcxFileResult result = WritePcxFile(Map, Icons, c.options, path, {});
    ASSERT_EQ(result.run.end, PcxEnd::Completed);
    const PictureGeometry g = PcxPictureGeometry(c.width, 5, c.options.Scale, c.options.Aspect);
    ASSERT_TRUE(c.width < 50 || g.bytesPerRow * kStripRows > 65536);
    EXPECT_EQ(Word(ReadWholeFile(path), 66), g.bytesPerRow);
    DecodedPicture decoded;
    ASSERT_TRUE(DecodeWithPcxtoppm(path, decoded));
    ExpectSamePicture(decoded, ReferencePicture(g, {c.options.Hexagons, c.options.Icons}), g.X + 1,
                      c.options.Inverse);
  }
}

// Where Aspect is not 1, strip k starts at Th - 99 k / Scale / Aspect, evaluated in that
// order, so that the second strip starts on the very double the step-by-step loop reaches.
// In these cases the product order, 99 k / (Scale x Aspect), lands a line on the other side
// of half a pixel: EGA from row 126, Hercules 9 x 7 from row 101 and 7 x 9 from row 202.
// Later strips are still numbered, not stepped; in these cases they agree to the pixel too.
TEST_F(PcxFileTest, StripsWhereAspectIsNotOneStartWhereTheStepByStepLoopStartsThem) {
  struct Case {
    const char* what;
    int width, length;
    double scale, aspect;
  };
  // clang-format off
  const Case cases[] = {
    {"EGA, 10 x 10 at Scale 2.25",   10, 10, 2.25, 0.775},
    {"Hercules, 9 x 7 at Scale 2.5",  9,  7, 2.5,  0.75},
    {"Hercules, 7 x 9 at Scale 2.5",  7,  9, 2.5,  0.75},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Map.width = static_cast<std::int16_t>(c.width);
    Map.length = static_cast<std::int16_t>(c.length);
    PcxOptions options;
    options.Scale = c.scale;
    options.Aspect = c.aspect;
    std::string file;
    const ByteSink sink = [&file](const std::uint8_t* data, std::size_t size) {
      file.append(reinterpret_cast<const char*>(data), size);
      return true;
    };
    ASSERT_EQ(WritePcxPicture(Map, Icons, options, sink, {}).end, PcxEnd::Completed);
    const PictureGeometry g = PcxPictureGeometry(c.width, c.length, c.scale, c.aspect);
    const std::vector<Bytes> rows = DecodeRows(file, g.bytesPerRow);
    const PictureRows stepByStep = StepByStepPicture(g, {true, true});
    ASSERT_EQ(rows.size(), stepByStep.rows.size());
    for (std::size_t y = 0; y < rows.size(); ++y)
      ASSERT_EQ(rows[y], stepByStep.rows[y]) << "row " << y;

    // The case tells the two orders apart: the product order draws another picture.
    PictureRows productOrder;
    for (int k = 0; 99 * k <= g.Y; ++k) {
      const Bytes block = ReferenceStripAt(g, g.Th - 99.0 * k / (g.Scale * g.Aspect), {});
      for (int r = 0; r < 99 && 99 * k + r <= g.Y; ++r)
        productOrder.rows.emplace_back(block.begin() + r * g.bytesPerRow,
                                       block.begin() + (r + 1) * g.bytesPerRow);
    }
    EXPECT_NE(productOrder.rows, stepByStep.rows);
  }
}

TEST_F(PcxFileTest, ACancelledExportIsAValidPictureOfTheRowsWritten) {
  const std::string path = dir.file("CANCEL.PCX");
  WriteWholeFile(path, "an older picture");
  PcxStripHooks hooks;
  std::vector<int> strips;
  hooks.afterStrip = [&strips](int strip) {
    strips.push_back(strip);
    return strip < 1;  // cancel once the second strip is out
  };
  const PcxFileResult result = WritePcxFile(Map, Icons, PcxOptions{}, path, hooks);
  EXPECT_EQ(result.run.end, PcxEnd::Cancelled);
  EXPECT_EQ(result.run.rowsWritten, 198);
  EXPECT_EQ(strips, (std::vector<int>{0, 1}));
  const std::string file = ReadWholeFile(path);
  EXPECT_EQ(Word(file, 10), 197) << "Ymax is the last row written";
  EXPECT_EQ(DecodeRows(file, 59).size(), 198u);
  const PictureRows whole = ReferencePicture(PcxPictureGeometry(5, 5, 3, 1), {true, true});
  PictureRows first = whole;
  first.rows.resize(198);
  DecodedPicture decoded;
  ASSERT_TRUE(DecodeWithPcxtoppm(path, decoded));
  ExpectSamePicture(decoded, first, 466);
}

TEST_F(PcxFileTest, AFailedWriteLeavesTheOldFileByteForByte) {
  const std::string path = dir.file("OLD.PCX");
  const std::string old = "the picture from yesterday";
  WriteWholeFile(path, old);
  InjectWriteFailureAfter(5000);  // part-way through the first strip's rows
  const PcxFileResult result = WritePcxFile(Map, Icons, PcxOptions{}, path, {});
  InjectWriteFailureAfter(-1);
  EXPECT_EQ(result.run.end, PcxEnd::WriteFailed);
  EXPECT_EQ(result.ioError, 101);
  EXPECT_LT(result.run.rowsWritten, 331);
  EXPECT_EQ(ReadWholeFile(path), old);
  EXPECT_TRUE(SaveLeftovers(path).empty());
  EXPECT_EQ(Map.scale, 1.75);
}

TEST_F(PcxFileTest, NoPixelBlockLeavesNoNewFileAndTheOldOneAlone) {
  const std::string fresh = dir.file("NEW.PCX");
  const std::string existing = dir.file("OLD.PCX");
  WriteWholeFile(existing, "kept");
  SetHeapBudget(1000);  // far below one strip of 100 x 59 bytes
  for (const std::string& path : {fresh, existing}) {
    const PcxFileResult result = WritePcxFile(Map, Icons, PcxOptions{}, path, {});
    EXPECT_EQ(result.run.end, PcxEnd::NoBlock) << path;
    EXPECT_EQ(result.run.rowsWritten, 0) << path;
    EXPECT_TRUE(SaveLeftovers(path).empty()) << path;
  }
  EXPECT_FALSE(PathExists(fresh));
  EXPECT_EQ(ReadWholeFile(existing), "kept");
}

// A 5 x 30 map at Scale 9.99 and Aspect 9.99 has its last row at Round(610 x 9.99 x 9.99)
// = 60878: within 16 bits, past what readers take as signed. The editor refuses it the
// same way.
TEST_F(PcxFileTest, APicturePastTheSignedHeaderFieldsLeavesNoFile) {
  Map.length = 30;
  PcxOptions options;
  options.Scale = 9.99;
  options.Aspect = 9.99;
  const std::string fresh = dir.file("NEW.PCX");
  const std::string existing = dir.file("OLD.PCX");
  WriteWholeFile(existing, "kept");
  for (const std::string& path : {fresh, existing}) {
    const PcxFileResult result = WritePcxFile(Map, Icons, options, path, {});
    EXPECT_EQ(result.run.end, PcxEnd::TooLarge) << path;
    EXPECT_EQ(result.ioError, 0) << path;
    EXPECT_TRUE(SaveLeftovers(path).empty()) << path;
  }
  EXPECT_FALSE(PathExists(fresh));
  EXPECT_EQ(ReadWholeFile(existing), "kept");
  EXPECT_EQ(Map.scale, 1.75);
}

// A picture saved under a symbolic link goes to the file the link leads to, which a
// dangling link gets; the link stays.
TEST_F(PcxFileTest, ThroughASymbolicLinkThePictureGoesToItsFile) {
  const std::string plain = dir.file("PLAIN.PCX");
  ASSERT_EQ(WritePcxFile(Map, Icons, PcxOptions{}, plain, {}).run.end, PcxEnd::Completed);
  const std::string file = dir.file("FILE.PCX"), link = dir.file("LINK.PCX");
  ASSERT_EQ(symlink("FILE.PCX", link.c_str()), 0);
  for (const bool dangling : {true, false}) {
    SCOPED_TRACE(dangling ? "dangling" : "to a file");
    if (!dangling) WriteWholeFile(file, "an older picture");
    const PcxFileResult result = WritePcxFile(Map, Icons, PcxOptions{}, link, {});
    EXPECT_EQ(result.run.end, PcxEnd::Completed);
    EXPECT_EQ(result.ioError, 0);
    EXPECT_TRUE(ReadWholeFile(file) == ReadWholeFile(plain));
    EXPECT_TRUE(IsSymbolicLink(link));
    EXPECT_FALSE(PathExists(file + ".$$$"));
    EXPECT_FALSE(PathExists(link + ".$$$"));
  }
}

TEST_F(PcxFileTest, AFileThatCannotBeCreatedRunsNothing) {
  const PcxFileResult result =
      WritePcxFile(Map, Icons, PcxOptions{}, dir.file("no/such/X.PCX"), {});
  EXPECT_FALSE(result.created);
  EXPECT_EQ(result.ioError, 3);
}

}  // namespace
