#pragma once
// What the companion file's tests share: a 10 x 12 map whose extras a companion's text is
// read into, with no file result left over from a test and the extras cleared after it.

#include <gtest/gtest.h>

#include <string>

#include "base/dos_files.h"
#include "map/companion_file.h"

class CompanionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    IOResult();
    map.width = 10;
    map.length = 12;
  }
  void TearDown() override {
    ClearExtras(map.extras);
    IOResult();
  }

  CompanionReadResult ReadText(const std::string& text) {
    DosFile file;
    OpenReadBytes(file, text);
    return ReadCompanionFile(file, map);
  }

  HexMap map;
};
