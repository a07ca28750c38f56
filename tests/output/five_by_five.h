#pragma once
// What the output tests share: the 5 x 5 map of output_data with the bundled terrain icons
// as the run's Map and Icons, and reading a word of a written file.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "icons/icon_file.h"
#include "map/map_file.h"

inline const std::string kFiveByFive = std::string(PLOTWYN_TEST_DATA) + "/output_data/five.map";
inline const std::string kTerrain = std::string(PLOTWYN_SOURCE_DIR) + "/examples/TERRAIN.ICO";

// The little-endian 16-bit word at At of a file read into a string.
inline int Word(const std::string& file, std::size_t at) {
  return static_cast<unsigned char>(file[at]) | static_cast<unsigned char>(file[at + 1]) << 8;
}

// A fixture on Base with the terrain icons read once for the suite and the 5 x 5 map read
// into Map before each test; Map is a new map again after it.
template <typename Base>
class FiveByFiveTest : public Base {
 protected:
  static void SetUpTestSuite() {
    std::string problem;
    std::vector<std::string> warnings;
    ClearIconLibrary(Icons);
    ASSERT_TRUE(ReadIconFileQuietly(Icons, kTerrain, problem, warnings)) << problem;
  }
  static void TearDownTestSuite() { ClearIconLibrary(Icons); }

  void SetUp() override {
    Base::SetUp();
    std::string problem;
    ASSERT_TRUE(ReadMapQuietly(kFiveByFive, Map, problem)) << problem;
  }
  void TearDown() override {
    NewMap(Map);
    Base::TearDown();
  }
};
