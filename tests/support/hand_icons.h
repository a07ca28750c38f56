#pragma once
// Icons made by hand for the drawing tests, and the map and library emptied around them.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "icons/icon_command.h"
#include "icons/icon_file.h"
#include "icons/icon_library.h"
#include "map/cell_tree.h"

// Adds an icon whose commands are written as in an icon file ("D5,0"); a command that is
// a number in hexadecimal ("#8085") is stored as that raw word, which is how a corrupt word
// that ParseCommand would never make gets into the list.
inline IconDef* AddHandIcon(const std::string& name, const std::vector<std::string>& commands) {
  IconDef* icon = nullptr;
  EXPECT_TRUE(AddIcon(Icons, icon, name));
  IconCommand* cursor = nullptr;
  for (const std::string& text : commands) {
    IconCommand record;
    record.Text = text;
    if (text[0] == '#') {
      record.Code = static_cast<std::uint16_t>(std::stoul(text.substr(1), nullptr, 16));
    } else {
      std::string message;
      EXPECT_TRUE(ParseCommand(text, record.Code, message)) << text << ": " << message;
    }
    EXPECT_TRUE(InsertCommandAfter(icon->Commands, cursor, record));
  }
  return icon;
}

// The bundled TERRAIN.ICO into Icons, for the tests that draw every icon of a real library.
inline void LoadTerrainIcons() {
  std::string problem;
  std::vector<std::string> warnings;
  ASSERT_TRUE(
      ReadIconFileQuietly(Icons, PLOTWYN_SOURCE_DIR "/examples/TERRAIN.ICO", problem, warnings))
      << problem;
}

// FARPEN, an icon whose pen goes beyond the walk's tables of map points.
inline void AddFarPenIcon() {
  AddHandIcon("FARPEN", {"D20,20", "D20,20", "D20,20", "D20,20", "D-20,0"});
}

inline void PlaceHandCell(int column, int row, const std::string& name) {
  ASSERT_TRUE(InsertCell(MapCell{MakeCellKey(column, row), name}, Map.root));
}

// A fixture on Base whose tests start and end with a new Map and no icons in Icons.
template <typename Base>
class EmptyMapTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    NewMap(Map);
    ClearIconLibrary(Icons);
  }
  void TearDown() override {
    NewMap(Map);
    ClearIconLibrary(Icons);
    Base::TearDown();
  }
};

using PixelSet = std::set<std::pair<int, int>>;

inline std::string ShowPixels(const PixelSet& set) {
  std::string text;
  for (const auto& [x, y] : set) text += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  return text;
}
