// The raster exports give the same files as they did before their encoders were made faster
// and their cells were sorted into strips once: the PCX byte for byte, the PNG pixel for
// pixel and no larger, on a table of maps and options and for every number of jobs. The expected
// figures (a CRC-32 of the PCX file, of the PNG's RGB pixels, and the PNG's size) were taken from
// the build before that change.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// The maps, written into the test's folder beside the terrain library.
std::string LargestMap() {
  const char* names[] = {"WOODS", "HILLS",   "WATER",   "FOREST", "MOUNTAIN",
                         "TOWN",  "RDNE_SW", "RIVNE_S", "GRASS"};
  std::string text = "HEXMAPVER1.0\r\n50\r\n100\r\n";
  for (int column = 1; column <= 100; ++column)
    for (int row = 1; row <= 100; ++row)
      if ((column + 2 * row) % 7 != 0)
        text +=
            std::to_string(column * 256 + row) + "\r\n" + names[(column * 3 + row) % 9] + "\r\n";
  return text;
}

// Cells off the map on every side, a name the library lacks, and a key held twice.
std::string OddMap() {
  std::string text = "HEXMAPVER1.0\r\n6\r\n7\r\n";
  const int keys[] = {3 * 256 + 4,  1 * 256 + 1, 13 * 256 + 2, 5 * 256 + 8, 0 * 256 + 3,
                      12 * 256 + 7, 2 * 256 + 0, 7 * 256 + 5,  7 * 256 + 5, 40 * 256 + 90};
  const char* names[] = {"WOODS", "NOSUCH", "HILLS", "TOWN",  "WATER",
                         "GRASS", "FOREST", "WOODS", "HILLS", "MOUNTAIN"};
  for (int i = 0; i < 10; ++i) text += std::to_string(keys[i]) + "\r\n" + names[i] + "\r\n";
  return text;
}

struct ExportCase {
  const char* map;      // SAMPLE.MAP, LARGEST.MAP or ODD.MAP
  const char* options;  // blank-separated
  std::uint32_t pcxCrc;
  std::uint32_t pngPixelsCrc;
  long pngSize;  // the size before; the file may only get smaller
};

// clang-format off
const ExportCase kCases[] = {
  {"SAMPLE.MAP",  "",                                     0xEAF84301, 0x402AC47E, 63128},
  {"SAMPLE.MAP",  "--scale 0.5 --inverse --numbers",      0x7BEABCD1, 0x3539A4EF, 4149},
  {"SAMPLE.MAP",  "--scale 7.3 --aspect 1.6",             0x49A3D2A1, 0x742D8F99, 270213},
  {"LARGEST.MAP", "--scale 2.5 --aspect 0.775",           0x71793DE7, 0xF91C6076, 539186},
  {"LARGEST.MAP", "--scale 1.3 --regular --no-grid",      0x9F24B041, 0xE24F2B59, 212670},
  {"LARGEST.MAP", "--scale 4 --no-icons --inverse",       0xC9E4DBAA, 0x4CC91CA0, 49812},
  {"LARGEST.MAP", "--scale 0.4 --numbers",                0x8F0E9633, 0x037ECC97, 12060},
  // Pictures of more than 32 MB of rows, which the PNG writer packs another way.
  {"LARGEST.MAP", "--scale 9.99",                         0xE16CFC0C, 0x57982F19, 4469726},
  {"LARGEST.MAP", "--scale 9.5 --inverse --numbers",      0x46E01F3D, 0x01A103BC, 4327168},
  {"ODD.MAP",     "--scale 1.75",                         0xBBB62312, 0xF8B70232, 2233},
  {"ODD.MAP",     "--scale 9.99 --numbers --inverse",     0x66737B59, 0xA4AB445E, 36625},
};
// clang-format on

const int kJobs[] = {1, 2, 3, 5, 16};
// The large pictures take a second each: one job and several.
const int kLargeJobs[] = {1, 5};

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text + " ") {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

std::uint32_t Crc(const void* data, std::size_t size) {
  return static_cast<std::uint32_t>(
      crc32(crc32(0, nullptr, 0), static_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

TEST(ExportIdentity, PcxBytesAndPngPixelsAreAsBeforeForEveryJobCount) {
  TempDir dir;
  WriteWholeFile(dir.file("TERRAIN.ICO"),
                 ReadWholeFile(std::string(PLOTWYN_SOURCE_DIR) + "/examples/TERRAIN.ICO"));
  WriteWholeFile(dir.file("SAMPLE.MAP"),
                 ReadWholeFile(std::string(PLOTWYN_SOURCE_DIR) + "/examples/SAMPLE.MAP"));
  WriteWholeFile(dir.file("LARGEST.MAP"), LargestMap());
  WriteWholeFile(dir.file("ODD.MAP"), OddMap());
  for (const ExportCase& c : kCases) {
    const bool large = std::string(c.options).find("--scale 9") == 0;
    for (int jobs : large ? std::vector<int>(std::begin(kLargeJobs), std::end(kLargeJobs))
                          : std::vector<int>(std::begin(kJobs), std::end(kJobs))) {
      SCOPED_TRACE(std::string(c.map) + " " + c.options + " --jobs " + std::to_string(jobs));
      for (const char* format : {"pcx", "png"}) {
        std::vector<std::string> args = {"export", "--icons", "TERRAIN.ICO", "--jobs",
                                         std::to_string(jobs)};
        for (const std::string& word : Words(c.options)) args.push_back(word);
        args.push_back(c.map);
        args.push_back(std::string("OUT.") + format);
        ASSERT_EQ(RunPlotwynWithArgs(dir.path(), args, 0, dir.file("errors.txt")), 0)
            << ReadWholeFile(dir.file("errors.txt"));
      }
      const std::string pcx = ReadWholeFile(dir.file("OUT.pcx"));
      const std::string png = ReadWholeFile(dir.file("OUT.png"));
      RgbImage pixels;
      ASSERT_TRUE(LoadPng(dir.file("OUT.png"), pixels));
      const std::uint32_t pcxCrc = Crc(pcx.data(), pcx.size());
      const std::uint32_t pngCrc = Crc(pixels.rgb.data(), pixels.rgb.size() * 4);
      EXPECT_EQ(pcxCrc, c.pcxCrc);
      EXPECT_EQ(pngCrc, c.pngPixelsCrc);
      EXPECT_LE(static_cast<long>(png.size()), c.pngSize);
    }
  }
}

}  // namespace
