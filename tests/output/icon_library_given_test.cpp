// Every writer draws the icons of the library it is given, not the program's: with the
// program's library emptied, a picture drawn from a library of its own is the picture drawn
// while both were one, and a picture drawn from an empty library is another (each icon a
// mark of a missing one). On one worker and on several, for the raster writers.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "output/pcx_writer.h"
#include "output/png_writer.h"
#include "output/vector_writer.h"
#include "support/hand_icons.h"
#include "support/test_support.h"

namespace {

enum class Writer { Pcx, PcxOnWorkers, Png, PngOnWorkers, Svg, Pdf };

std::vector<std::uint8_t> Draw(Writer writer, IconLibrary library) {
  std::vector<std::uint8_t> bytes;
  const ByteSink sink = [&bytes](const std::uint8_t* data, std::size_t size) {
    bytes.insert(bytes.end(), data, data + size);
    return true;
  };
  const int jobs = writer == Writer::PcxOnWorkers || writer == Writer::PngOnWorkers ? 3 : 1;
  PcxOptions raster;
  raster.Scale = 2;
  std::string problem;
  switch (writer) {
    case Writer::Pcx:
    case Writer::PcxOnWorkers:
      EXPECT_EQ(WritePcxPicture(Map, library, raster, sink, {}, jobs).end, PcxEnd::Completed);
      break;
    case Writer::Png:
    case Writer::PngOnWorkers:
      EXPECT_EQ(WritePngPicture(Map, library, raster, sink, {}, 0, jobs), PngEnd::Completed);
      break;
    case Writer::Svg:
    case Writer::Pdf:
      EXPECT_TRUE(WriteVectorPicture(Map, library, VectorOptions{}, writer == Writer::Pdf, sink, {},
                                     problem))
          << problem;
      break;
  }
  // A PDF's creation time is the clock's, not the picture's.
  const std::string text(bytes.begin(), bytes.end());
  const std::size_t date = text.find("/CreationDate");
  if (date != std::string::npos)
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(date),
                bytes.begin() + static_cast<std::ptrdiff_t>(text.find(')', date)));
  return bytes;
}

class IconLibraryGivenTest : public EmptyMapTest<::testing::TestWithParam<Writer>> {};

TEST_P(IconLibraryGivenTest, TheWriterDrawsTheLibraryItIsGiven) {
  Map.width = 12;
  Map.length = 40;  // several strips
  AddHandIcon("HOOK", {"D9,0", "D0,9", "M-4,-4", "D-9,0"});
  AddHandIcon("TOWER", {"D0,12", "D3,0", "D0,-12"});
  for (int column = 1; column <= 24; column += 2)
    for (int row = 1; row <= 40; row += 3) PlaceHandCell(column, row, row % 2 ? "HOOK" : "TOWER");
  // Layer 2 goes through the same walks as layer 1.
  ASSERT_TRUE(InsertCell(MapCell{MakeCellKey(2, 2), "TOWER"}, Map.extras.layers[2].root));
  const std::vector<std::uint8_t> shared = Draw(GetParam(), Icons);
  IconLibrary own = Icons;
  Icons = nullptr;
  const std::vector<std::uint8_t> apart = Draw(GetParam(), own);
  const std::vector<std::uint8_t> none = Draw(GetParam(), nullptr);
  Icons = own;
  EXPECT_FALSE(shared.empty());
  EXPECT_TRUE(apart == shared) << "the picture of the library given";
  EXPECT_FALSE(none == shared) << "an empty library draws other marks";
}

std::string WriterName(const ::testing::TestParamInfo<Writer>& info) {
  const char* const names[] = {"Pcx", "PcxOnWorkers", "Png", "PngOnWorkers", "Svg", "Pdf"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Writers, IconLibraryGivenTest,
                         ::testing::Values(Writer::Pcx, Writer::PcxOnWorkers, Writer::Png,
                                           Writer::PngOnWorkers, Writer::Svg, Writer::Pdf),
                         WriterName);

}  // namespace
