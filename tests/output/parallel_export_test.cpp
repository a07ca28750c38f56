// The raster exports on several workers: the PCX is byte for byte the serial one and the
// PNG decodes (with libpng, without a warning) to the reference picture, whatever the
// number of workers, on pictures of one strip, a few and many, with a last strip of one
// row; and a worker that finds no memory fails the export and leaves no file.

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/dos_files.h"
#include "base/memory.h"
#include "base/safe_save.h"
#include "output/five_by_five.h"
#include "output/parallel_deflate.h"
#include "output/png_writer.h"
#include "output/reference_picture.h"
#include "output/strip_pipeline.h"
#include "support/test_support.h"

namespace {

ByteSink MemorySink(Bytes& out) {
  return [&out](const std::uint8_t* data, std::size_t size) {
    out.insert(out.end(), data, data + size);
    return true;
  };
}

// A PNG read by libpng from memory: its rows, and whether libpng warned or failed.
struct ReadPng {
  bool ok = false;
  int warnings = 0;
  int width = 0, height = 0, bitDepth = 0, colourType = -1;
  std::vector<Bytes> rows;
};

struct PngSource {
  const Bytes* bytes;
  std::size_t at = 0;
  ReadPng* result;
};

void ReadFromMemory(png_structp png, png_bytep data, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (source->at + length > source->bytes->size()) png_error(png, "read past the end");
  std::memcpy(data, source->bytes->data() + source->at, length);
  source->at += length;
}

void CountWarning(png_structp png, png_const_charp message) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  ++source->result->warnings;
  ADD_FAILURE() << "libpng warns: " << message;
}

void FailRead(png_structp png, png_const_charp message) {
  ADD_FAILURE() << "libpng fails: " << message;
  png_longjmp(png, 1);
}

// Reads the whole file up to IEND, so that libpng checks every chunk's CRC, the zlib stream
// to its Adler-32, and that no data follows the image. No object with a destructor is made
// between setjmp and the end, which libpng may leave by longjmp.
void ReadRows(png_structp png, png_infop info, ReadPng& out) {
  if (setjmp(png_jmpbuf(png))) return;
  png_read_info(png, info);
  out.width = static_cast<int>(png_get_image_width(png, info));
  out.height = static_cast<int>(png_get_image_height(png, info));
  out.bitDepth = png_get_bit_depth(png, info);
  out.colourType = png_get_color_type(png, info);
  for (Bytes& row : out.rows) png_read_row(png, row.data(), nullptr);
  png_read_end(png, nullptr);
  out.ok = true;
}

ReadPng ReadPngFromMemory(const Bytes& bytes) {
  ReadPng out;
  PngSource source{&bytes, 0, &out};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, FailRead, CountWarning);
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &source, ReadFromMemory);
  // The size first, from the header, so that the rows exist before libpng may longjmp.
  if (bytes.size() >= 24) {
    const auto word = [&](std::size_t at) {
      return static_cast<int>(bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
                              bytes[at + 3]);
    };
    out.rows.assign(static_cast<std::size_t>(word(20)),
                    Bytes(static_cast<std::size_t>((word(16) + 7) / 8)));
  }
  ReadRows(png, info, out);
  png_destroy_read_struct(&png, &info, nullptr);
  return out;
}

// A map of Width x Length with an icon of the terrain library on two cells of every three.
void FillMap(int width, int length) {
  NewMap(Map);
  Map.width = static_cast<std::int16_t>(width);
  Map.length = static_cast<std::int16_t>(length);
  const char* names[] = {"WOODS", "WATER", "RDNE_SW", "COASTSW", "HILLS"};
  for (int column = 1; column <= 2 * width; ++column)
    for (int row = 1; row <= length; ++row)
      if ((column + row) % 3 != 0) {
        ASSERT_TRUE(
            InsertCell(MapCell{MakeCellKey(column, row), names[(column * 7 + row) % 5]}, Map.root));
      }
}

struct Shape {
  const char* name;
  int width, length;
  double scale, aspect;
  int strips;    // what the geometry must give, so that the case is what it says
  int lastRows;  // rows of the last strip
};

// clang-format off
const Shape kShapes[] = {
  {"one strip",                         5,  3, 1.0,            1.0,    1, 71},
  {"a few strips, the last of one row", 10, 10, 297.0 / 210,   1.0,    4,  1},
  {"many strips",                       20, 60, 3.0,           0.775, 29, 42},
  {"many strips, the last of one row",  20, 50, 2970.0 / 1010, 1.0,   31,  1},
};
// clang-format on

class ParallelExportTest : public FiveByFiveTest<::testing::Test> {
 protected:
  void SetUp() override {
    FiveByFiveTest::SetUp();
    SetHeapBudget(kDefaultHeapBudget);
    SetHeapErrorHook(nullptr);
    IOResult();
  }
  void TearDown() override {
    SetHeapBudget(kDefaultHeapBudget);
    IOResult();
    FiveByFiveTest::TearDown();
  }
  TempDir dir;
};

std::vector<int> JobCounts() { return {1, 2, 3, DefaultStripJobs()}; }

TEST_F(ParallelExportTest, PcxBytesAreTheSameWhateverTheJobs) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    FillMap(shape.width, shape.length);
    for (bool inverse : {false, true}) {
      PcxOptions options;
      options.Scale = shape.scale;
      options.Aspect = shape.aspect;
      options.Inverse = inverse;
      options.Numbers = inverse;  // the cell numbers are drawn into the strips too
      const PictureGeometry g =
          PcxPictureGeometry(Map.width, Map.length, shape.scale, shape.aspect);
      ASSERT_EQ(StripCount(g), shape.strips);
      ASSERT_EQ(StripRowsWritten(g, shape.strips - 1), shape.lastRows);
      Bytes serial;
      ASSERT_EQ(WritePcxPicture(Map, Icons, options, MemorySink(serial), {}, 1).end,
                PcxEnd::Completed);
      ASSERT_GT(serial.size(), kPcxHeaderSize);
      for (int jobs : JobCounts()) {
        SCOPED_TRACE(jobs);
        Bytes parallel;
        int progress = 0;
        PcxStripHooks hooks;
        hooks.afterStrip = [&](int strip) {
          EXPECT_EQ(strip, progress++) << "strips report in order";
          return true;
        };
        const PcxRunResult result =
            WritePcxPicture(Map, Icons, options, MemorySink(parallel), hooks, jobs);
        EXPECT_EQ(result.end, PcxEnd::Completed);
        EXPECT_EQ(result.rowsWritten, g.Y + 1);
        EXPECT_EQ(progress, shape.strips);
        EXPECT_TRUE(parallel == serial) << parallel.size() << " bytes against " << serial.size();
      }
    }
  }
}

TEST_F(ParallelExportTest, PngDecodesToTheReferencePictureWhateverTheJobs) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    FillMap(shape.width, shape.length);
    PcxOptions options;
    options.Scale = shape.scale;
    options.Aspect = shape.aspect;
    const PictureGeometry g = PcxPictureGeometry(Map.width, Map.length, shape.scale, shape.aspect);
    const PictureRows reference = ReferencePicture(g, {true, true});
    Bytes serial;
    for (int jobs : JobCounts()) {
      SCOPED_TRACE(jobs);
      Bytes png;
      ASSERT_EQ(WritePngPicture(Map, Icons, options, MemorySink(png), {}, 0, jobs),
                PngEnd::Completed);
      const ReadPng read = ReadPngFromMemory(png);
      ASSERT_TRUE(read.ok);
      EXPECT_EQ(read.warnings, 0);
      EXPECT_EQ(read.bitDepth, 1);
      EXPECT_EQ(read.colourType, PNG_COLOR_TYPE_GRAY);
      ASSERT_EQ(read.width, g.X + 1);
      ASSERT_EQ(read.height, g.Y + 1);
      int differing = 0;
      for (int y = 0; y <= g.Y; ++y)
        for (int x = 0; x <= g.X; ++x)
          differing += RowInk(read.rows[static_cast<std::size_t>(y)], x) ==
                       RowInk(reference.rows[static_cast<std::size_t>(y)], x);  // 0 is black
      EXPECT_EQ(differing, 0);
      // The pieces are cut at the strips, not at the workers, so the file is the same too.
      if (jobs == 1) serial = png;
      EXPECT_TRUE(png == serial);
    }
  }
}

// The memory a worker needs before its first strip: its pixel block and (for the PNG) its
// compressor, measured from the heap itself.
std::size_t DeflaterBytes() {
  const std::size_t before = MemAvail();
  Deflater d;
  EXPECT_TRUE(OpenDeflater(d, Z_DEFAULT_COMPRESSION));
  const std::size_t used = before - MemAvail();
  CloseDeflater(d);
  return used;
}

// Workers the heap cannot feed are left out: the export runs on as many as it holds (their
// blocks, compressors and slots are taken before any thread starts) and writes the bytes
// one worker writes, the same on every run. Without room for even one worker's block, it
// fails and leaves an old file as it was, and no temporary file.
TEST_F(ParallelExportTest, WorkersTheHeapCannotFeedAreLeftOut) {
  FillMap(20, 50);
  PcxOptions options;
  options.Scale = 2.9;
  const PictureGeometry g = PcxPictureGeometry(Map.width, Map.length, options.Scale, 1);
  const std::size_t block = static_cast<std::size_t>(kStripRows) * g.bytesPerRow;
  const std::size_t deflater = DeflaterBytes();
  Bytes serialPcx, serialPng;
  ASSERT_EQ(WritePcxPicture(Map, Icons, options, MemorySink(serialPcx), {}, 1).end,
            PcxEnd::Completed);
  ASSERT_EQ(WritePngPicture(Map, Icons, options, MemorySink(serialPng), {}, 0, 1),
            PngEnd::Completed);
  struct Case {
    const char* name;
    int jobs;
    std::size_t pcxRoom, pngRoom;
  };
  const Case cases[] = {
      {"room for one worker of two", 2, block + block / 2, 2 * (block + deflater)},
      {"room for the blocks of three workers of four", 4, 3 * block + 100,
       3 * (block + deflater) + 100},
      {"no room for the slots of three", 3, 3 * block + 100, 3 * (block + deflater) + 100},
      {"room for five of eight", 8, 12 * block, 12 * (block + deflater)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t held = HeapBudget() - MemAvail();
    for (int run = 0; run < 3; ++run) {
      Bytes pcx, png;
      SetHeapBudget(held + c.pcxRoom);
      EXPECT_EQ(WritePcxPicture(Map, Icons, options, MemorySink(pcx), {}, c.jobs).end,
                PcxEnd::Completed);
      SetHeapBudget(held + c.pngRoom);
      EXPECT_EQ(WritePngPicture(Map, Icons, options, MemorySink(png), {}, 0, c.jobs),
                PngEnd::Completed);
      SetHeapBudget(kDefaultHeapBudget);
      EXPECT_EQ(MemAvail(), kDefaultHeapBudget - held) << "every block went back to the heap";
      EXPECT_TRUE(pcx == serialPcx);
      EXPECT_TRUE(png == serialPng);
    }
  }
  const std::string pcx = dir.file("OLD.PCX"), png = dir.file("OLD.PNG");
  WriteWholeFile(pcx, "old pcx");
  WriteWholeFile(png, "old png");
  const std::size_t held = HeapBudget() - MemAvail();
  SetHeapBudget(held + block / 2);
  EXPECT_EQ(WritePcxFile(Map, Icons, options, pcx, {}, 4).run.end, PcxEnd::NoBlock);
  PngEnd pngEnd = PngEnd::Completed;
  WriteThroughSafeSave(png, [&](DosFile& file) {
    pngEnd = WritePngPicture(Map, Icons, options, FileSink(file), {}, 0, 4);
    return pngEnd == PngEnd::Completed;
  });
  EXPECT_EQ(pngEnd, PngEnd::NoBlock);
  SetHeapBudget(kDefaultHeapBudget);
  EXPECT_EQ(MemAvail(), kDefaultHeapBudget - held);
  EXPECT_EQ(ReadWholeFile(pcx), "old pcx");
  EXPECT_EQ(ReadWholeFile(png), "old png");
  EXPECT_TRUE(SaveLeftovers(pcx).empty());
  EXPECT_TRUE(SaveLeftovers(png).empty());
}

}  // namespace
