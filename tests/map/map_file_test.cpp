#include "map/map_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/dos_files.h"
#include "base/memory.h"
#include "base/safe_save.h"
#include "support/test_support.h"
#include "support/tree_shape.h"

namespace {

// The map written to Path as the program saves it.
bool SaveMap(const HexMap& map, const std::string& path) {
  return WriteThroughSafeSave(path,
                              [&map](DosFile& file) {
                                WriteMapFile(file, map);
                                return true;
                              })
      .written;
}

class MapFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    IOResult();
    SetHeapErrorHook(nullptr);
  }
  void TearDown() override {
    ClearMap(map.root);
    SetHeapBudget(kDefaultHeapBudget);
    IOResult();
  }

  // A map with one cell, changed, as the editing screen leaves it.
  void MakeEditedMap() {
    ClearMap(map.root);
    NewMap(map);
    map.width = 20;
    map.length = 40;
    Insert(map, 300, "OLD");
    map.changed = true;
  }

  HexMap map;
  TempDir dir;
};

struct ResultCase {
  const char* file;  // in map_data/reader
  MapFileError error;
  int ioCode;
  long line;
  int width, length;  // from a 20 x 40 map
};

// What the reader gives for each kind of file, and where it stops. The cells the good files
// hold are checked through the load dialog's table of the same files.
// clang-format off
const ResultCase kResultCases[] = {
  {"example.map",             MapFileError::None,    0,   0, 10,  8},
  {"free_format_numbers.map", MapFileError::None,    0,   0, 10,  8},
  {"largest.map",             MapFileError::None,    0,   0, 50, 100},
  {"lower_case_magic.map",    MapFileError::NotAMap, 0,   1, 20, 40},
  {"empty_file.map",          MapFileError::NotAMap, 0,   1, 20, 40},
  {"width_too_large.map",     MapFileError::BadSize, 0,   2, 20, 40},
  {"width_negative.map",      MapFileError::BadSize, 0,   2, 20, 40},
  {"length_too_large.map",    MapFileError::BadSize, 0,   3, 20, 40},
  // A number missing at the end of the file reads as 0, on the line after the last.
  {"magic_only.map",          MapFileError::BadSize, 0,   2, 20, 40},
  {"no_length.map",           MapFileError::BadSize, 0,   3, 20, 40},
  // A width read before a failure stays in effect.
  {"bad_length.map",          MapFileError::Io,      106, 3, 10, 40},
  {"letters_on_key_line.map", MapFileError::Io,      106, 6, 10,  8},
  {"no_such_file.map",        MapFileError::Io,      2,   0, 20, 40},
};
// clang-format on

TEST_F(MapFileTest, ReaderResults) {
  for (const ResultCase& c : kResultCases) {
    SCOPED_TRACE(c.file);
    MakeEditedMap();
    const MapReadResult result = ReadMapFile(std::string("map_data/reader/") + c.file, map);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.ioCode, c.ioCode);
    EXPECT_EQ(result.line, c.line);
    EXPECT_EQ(map.width, c.width);
    EXPECT_EQ(map.length, c.length);
    EXPECT_EQ(map.changed, c.error != MapFileError::None);
    if (c.error != MapFileError::None) {
      EXPECT_EQ(map.root, nullptr) << "a failed read leaves no cell behind";
    }
    EXPECT_EQ(IOResult(), 0) << "nothing is left pending";
  }
}

TEST_F(MapFileTest, OddContentIsReadWithinBounds) {
  // A megabyte-long name line, NUL and binary bytes in a name, digits without end.
  std::string content = "HEXMAPVER1.0\r\n10\r\n8\r\n770\r\n" + std::string(1 << 20, 'N') + "\r\n";
  content += std::string("261\r\nA\0\xff", 8) + "\r\n" + std::string(1 << 20, '7');
  WriteWholeFile(dir.file("odd.map"), content);
  // The last key does not fit in 32 bits: an invalid number, on line 8.
  MapReadResult result = ReadMapFile(dir.file("odd.map"), map);
  EXPECT_EQ(result.error, MapFileError::Io);
  EXPECT_EQ(result.ioCode, 106);
  EXPECT_EQ(result.line, 8);
  EXPECT_EQ(map.root, nullptr);

  content.resize(content.size() - (1 << 20));
  WriteWholeFile(dir.file("odd.map"), content);
  result = ReadMapFile(dir.file("odd.map"), map);
  EXPECT_EQ(result.error, MapFileError::None);
  EXPECT_EQ(Shape(map.root), std::string("770:NNNNNNNN(261:A\0\xff,-)", 23));
}

// A Ctrl-Z ends the file only where a key could begin: as an icon name, the last line
// included, it is a name, which a save writes back and a load gives back again.
TEST_F(MapFileTest, ANameOfALoneCtrlZIsANameWhereverItStands) {
  const struct {
    const char* what;
    std::string content;
    std::string shape;
  } cases[] = {
      {"the last line", "HEXMAPVER1.0\r\n10\r\n8\r\n770\r\n\x1A\r\n", "770:\x1A"},
      {"without its line end", "HEXMAPVER1.0\r\n10\r\n8\r\n770\r\n\x1A", "770:\x1A"},
      {"before another cell", "HEXMAPVER1.0\r\n10\r\n8\r\n770\r\n\x1A\r\n261\r\nA\r\n",
       "770:\x1A(261:A,-)"},
      // The save writes the cells in the tree's pre-order, which puts the name last.
      {"written last by the save",
       "HEXMAPVER1.0\r\n10\r\n8\r\n770\r\nA\r\n1027\r\n\x1A\r\n261\r\nB\r\n",
       "770:A(261:B,1027:\x1A)"},
      {"a mark where a key begins ends the file", "HEXMAPVER1.0\r\n10\r\n8\r\n770\r\nA\r\n\x1A\r\n",
       "770:A"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWholeFile(dir.file("z.map"), c.content);
    ASSERT_EQ(ReadMapFile(dir.file("z.map"), map).error, MapFileError::None);
    EXPECT_EQ(Shape(map.root), c.shape);
    ASSERT_TRUE(SaveMap(map, dir.file("again.map")));
    HexMap again;
    ASSERT_EQ(ReadMapFile(dir.file("again.map"), again).error, MapFileError::None);
    EXPECT_EQ(Shape(again.root), c.shape) << "saved and loaded again";
    ClearMap(again.root);
  }
}

TEST_F(MapFileTest, CellsBeyondTheHeapAreOutOfMemoryOnTheirLine) {
  std::string content = "HEXMAPVER1.0\r\n50\r\n100\r\n";
  for (int column = 1; column <= 100; ++column)
    for (int row = 1; row <= 5; ++row)
      content += std::to_string(MakeCellKey(column, row)) + "\r\nFOREST\r\n";
  WriteWholeFile(dir.file("big.map"), content);
  static int hookCalls;
  hookCalls = 0;
  SetHeapErrorHook([](std::uint32_t) { ++hookCalls; });
  // Room for a few dozen cells of the 500.
  SetHeapBudget(HeapBudget() - MemAvail() + 2000);
  const MapReadResult result = ReadMapFile(dir.file("big.map"), map);
  EXPECT_EQ(result.error, MapFileError::OutOfMemory);
  EXPECT_EQ(hookCalls, 1) << "the reading stops at the first cell that found no room";
  // The key lines are 4, 6, 8 ...: the failing one is a key line past the first.
  EXPECT_GT(result.line, 4);
  EXPECT_EQ(result.line % 2, 0);
  EXPECT_EQ(map.root, nullptr);
  EXPECT_EQ(MemAvail(), 2000u) << "the cells read before are freed";
}

TEST_F(MapFileTest, WriterGivesTheFormatByteForByte) {
  map.width = 10;
  map.length = 8;
  Insert(map, MakeCellKey(3, 2), "TREE");
  Insert(map, MakeCellKey(1, 5), "HILL");
  ASSERT_TRUE(SaveMap(map, dir.file("OUT.MAP")));
  EXPECT_EQ(ReadWholeFile(dir.file("OUT.MAP")), ReadWholeFile("map_data/reader/example.map"));
}

// The orders in which 10,000 cells of a 100 x 100 map come: painted from the last cell back
// to the first, painted row by row in alternating directions, and at random.
std::vector<CellKey> PaintOrder(const std::string& order) {
  std::vector<CellKey> keys;
  for (int row = 1; row <= 100; ++row)
    for (int i = 1; i <= 100; ++i)
      keys.push_back(MakeCellKey(order == "zig-zag" && row % 2 == 0 ? 101 - i : i, row));
  if (order == "descending") std::sort(keys.rbegin(), keys.rend());
  if (order == "random") std::shuffle(keys.begin(), keys.end(), std::mt19937(28));
  return keys;
}

// Every node in pre-order with its name and which children it has, which fixes the tree's
// shape; walked without recursion, for chains as deep as the map.
std::string Layout(const MapNode* root) {
  std::string out;
  std::vector<const MapNode*> pending;
  if (root != nullptr) pending.push_back(root);
  while (!pending.empty()) {
    const MapNode* node = pending.back();
    pending.pop_back();
    out += std::to_string(node->cell.key) + ":" + node->cell.iconName.str() +
           (node->left != nullptr ? "L" : "") + (node->right != nullptr ? "R" : "") + " ";
    if (node->right != nullptr) pending.push_back(node->right);
    if (node->left != nullptr) pending.push_back(node->left);
  }
  return out;
}

std::string MapFileBytes(const HexMap& map, const std::string& path) {
  EXPECT_TRUE(SaveMap(map, path));
  return ReadWholeFile(path);
}

// A saved map reads back into the tree it was saved from, so that saving it again gives the
// same bytes; a hand-made file whose cells are in painting order, not in the tree's order,
// reads into the tree that inserting them one by one builds.
TEST_F(MapFileTest, ASavedTreeAndAHandMadeOrderReadBackIntoTheSameTree) {
  for (const char* order : {"descending", "zig-zag", "random"}) {
    HexMap painted;
    painted.width = 50;
    painted.length = 100;
    std::string handMade = "HEXMAPVER1.0\r\n50\r\n100\r\n";
    for (CellKey key : PaintOrder(order)) {
      const std::string name = "N" + std::to_string(key % 97);
      Insert(painted, key, name.c_str());
      handMade += std::to_string(key) + "\r\n" + name + "\r\n";
    }
    const std::string saved = MapFileBytes(painted, dir.file("SAVED.MAP"));
    ASSERT_EQ(ReadMapFile(dir.file("SAVED.MAP"), map).error, MapFileError::None) << order;
    EXPECT_EQ(Layout(map.root), Layout(painted.root)) << order;
    EXPECT_EQ(MapFileBytes(map, dir.file("AGAIN.MAP")), saved) << order;

    WriteWholeFile(dir.file("HAND.MAP"), handMade);
    ASSERT_EQ(ReadMapFile(dir.file("HAND.MAP"), map).error, MapFileError::None) << order;
    EXPECT_EQ(Layout(map.root), Layout(painted.root)) << order;
    ClearMap(painted.root);
  }
}

}  // namespace
