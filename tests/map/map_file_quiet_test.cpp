#include <gtest/gtest.h>

#include <string>

#include "map/map_file.h"
#include "support/recording_backend.h"

namespace {

struct QuietMapCase {
  const char* file;
  bool loads;
  const char* problem;  // empty when the file loads
};

// clang-format off
const QuietMapCase kQuietMapCases[] = {
    {"example.map",             true,  ""},
    {"no_such_file.map",        false, "No such file or directory"},
    {"lower_case_magic.map",    false, "not a hex map (its first line is not HEXMAPVER1.0)"},
    {"empty_file.map",          false, "not a hex map (its first line is not HEXMAPVER1.0)"},
    {"width_too_large.map",     false, "map size out of range (width 5 to 50, length 5 to 100)"},
    {"length_too_large.map",    false, "map size out of range (width 5 to 50, length 5 to 100)"},
    {"letters_on_key_line.map", false, "Invalid numeric format (error 106)"},
};
// clang-format on

class MapFileQuietTest : public UiTest, public ::testing::WithParamInterface<QuietMapCase> {};

// The batch export's reading: the same reader, its failures as words, and nothing on the
// screen, no beep and no key wait (no key is queued: a wait would fail the test).
TEST_P(MapFileQuietTest, ReadsWithoutTheScreen) {
  const QuietMapCase& c = GetParam();
  HexMap map;
  map.width = 7;
  map.length = 7;
  std::string problem;
  const bool loaded = ReadMapQuietly(std::string("map_data/reader/") + c.file, map, problem);
  EXPECT_EQ(loaded, c.loads);
  EXPECT_EQ(problem, c.problem);
  EXPECT_TRUE(backend.texts.empty());
  EXPECT_EQ(backend.tones, 0);
  if (c.loads) {
    EXPECT_EQ(map.width, 10);
    EXPECT_EQ(map.length, 8);
    EXPECT_EQ(FindCellIcon(770, map.root).str(), "TREE");
    EXPECT_EQ(FindCellIcon(261, map.root).str(), "HILL");
  } else {
    EXPECT_EQ(map.root, nullptr) << "a failed read leaves no cell behind";
  }
  ClearMap(map.root);
}

INSTANTIATE_TEST_SUITE_P(Files, MapFileQuietTest, ::testing::ValuesIn(kQuietMapCases));

}  // namespace
