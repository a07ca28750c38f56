// The Tiled map export: the map, tileset and image files, checked with Tiled's own renderer
// against the PNG export of the same map.

#include "output/tmx_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/dos_files.h"
#include "base/safe_save.h"
#include "map/hex_grid.h"
#include "platform/batch_console.h"
#include "support/hand_icons.h"
#include "support/test_support.h"

namespace {

const std::string kTerrain = std::string(PLOTWYN_SOURCE_DIR) + "/examples/TERRAIN.ICO";

// A picture as ink or no ink: dark and opaque is ink, as Tiled draws the tiles' black
// strokes and as the PNG export draws its lines.
struct InkImage {
  int width = 0, height = 0;
  std::vector<bool> ink;
  bool at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)];
  }
};

bool LoadInk(const std::string& path, InkImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_GA;
  std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, buffer.data(), 0, nullptr)) return false;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.ink.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
  for (std::size_t i = 0; i < image.ink.size(); ++i)
    image.ink[i] = buffer[2 * i] < 128 && buffer[2 * i + 1] > 127;
  return true;
}

int RunShell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A 5 x 5 map (10 columns, 5 rows) with icons in its four corner cells, in odd and even
// columns between them, and one cell naming an icon the library lacks.
struct Placed {
  int column, row;
  const char* icon;
};
// clang-format off
constexpr Placed kCells[] = {
  {1, 1, "TREE"}, {10, 1, "MOUNTAIN"}, {1, 5, "CITY"}, {10, 5, "TOWER"},
  {4, 3, "CASTLE"}, {5, 3, "SWAMP"}, {6, 2, "TREE"}, {3, 4, "HILLS"}, {7, 4, "NOSUCH"},
};
// clang-format on

std::string MapFileText() {
  std::string text = "HEXMAPVER1.0\r\n5\r\n5\r\n";
  for (const Placed& p : kCells)
    text += std::to_string(MakeCellKey(p.column, p.row)) + "\r\n" + p.icon + "\r\n";
  return text;
}

const Placed* PlacedAt(int column, int row) {
  for (const Placed& p : kCells)
    if (p.column == column && p.row == row) return &p;
  return nullptr;
}

class TmxRoundTripTest : public ::testing::Test {
 protected:
  TempDir dir;
  int Export(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"export", "--icons", kTerrain};
    all.insert(all.end(), args.begin(), args.end());
    return RunPlotwynWithArgs(dir.path(), all, 60, dir.file("errors.txt"));
  }
};

// Tiled's own renderer draws each cell's tile where the PNG export without the grid draws
// the cell's icon. The two differ by a pixel here and there at the PNG's strip seams, where
// the band clips a stroke and starts it again; so each cell is compared by the ink inside
// its hexagon, which must be the same icon's (nearly all pixels equal), and an empty cell
// has no ink in either.
TEST_F(TmxRoundTripTest, TiledDrawsEveryCellWhereThePngExportDrawsIt) {
  WriteWholeFile(dir.file("board.map"), MapFileText());
  ASSERT_EQ(Export({"board.map", "board.tmx"}), 0) << ReadWholeFile(dir.file("errors.txt"));
  ASSERT_EQ(Export({"--no-grid", "board.map", "board.png"}), 0);
  for (const char* file : {"board.tmx", "board.tsx", "board-icons.png"})
    EXPECT_TRUE(PathExists(dir.file(file))) << file;
  ASSERT_EQ(RunShell("cd " + dir.path() +
                     " && QT_QPA_PLATFORM=offscreen tmxrasterizer board.tmx tiled.png 2>/dev/null"),
            0)
      << "tmxrasterizer (Debian package tiled) must be installed";
  InkImage tiled, ours;
  ASSERT_TRUE(LoadInk(dir.file("tiled.png"), tiled));
  ASSERT_TRUE(LoadInk(dir.file("board.png"), ours));
  // The PNG holds one more row and column: its last pixel is the far edge itself.
  EXPECT_EQ(tiled.width, ours.width - 1);
  EXPECT_EQ(tiled.height, ours.height - 1);
  const double top = MapUnitsHigh(5);
  for (int column = 1; column <= 10; ++column)
    for (int row = 1; row <= 5; ++row) {
      const int cx = 3 * CellCentreX(column),
                cy = 3 * static_cast<int>(top - CellCentreY(column, row));
      // Strokes of a neighbour may reach into the box; the middle of a hexagon holds only
      // its own icon.
      int inkTiled = 0, inkOurs = 0, differ = 0, middleTiled = 0, middleOurs = 0;
      for (int y = cy - 24; y <= cy + 24; ++y)
        for (int x = cx - 24; x <= cx + 24; ++x) {
          inkTiled += tiled.at(x, y);
          inkOurs += ours.at(x, y);
          differ += tiled.at(x, y) != ours.at(x, y);
          const bool middle = std::abs(x - cx) <= 12 && std::abs(y - cy) <= 12;
          middleTiled += middle && tiled.at(x, y);
          middleOurs += middle && ours.at(x, y);
        }
      const Placed* placed = PlacedAt(column, row);
      const std::string where = "cell " + std::to_string(column) + "," + std::to_string(row);
      EXPECT_LE(differ, inkOurs / 10 + 2)
          << where << ": " << inkTiled << " ink in Tiled, " << inkOurs << " in the PNG";
      if (placed == nullptr) {
        EXPECT_EQ(middleOurs, 0) << where;
        EXPECT_EQ(middleTiled, 0) << where;
        continue;
      }
      EXPECT_GT(middleOurs, 0) << where << " " << placed->icon;
    }
}

TEST_F(TmxRoundTripTest, TiledReadsTheMapAndTheTilesNameTheirIcons) {
  WriteWholeFile(dir.file("board.map"), MapFileText());
  ASSERT_EQ(Export({"board.map", "board.tmx"}), 0);
  ASSERT_EQ(RunShell("cd " + dir.path() +
                     " && QT_QPA_PLATFORM=offscreen tiled --export-map json board.tmx board.tmj "
                     "2>/dev/null"),
            0);
  const std::string json = ReadWholeFile(dir.file("board.tmj"));
  EXPECT_NE(json.find("\"orientation\":\"hexagonal\""), std::string::npos) << json.substr(0, 400);
  EXPECT_NE(json.find("\"staggeraxis\":\"x\""), std::string::npos);
  const std::string tileset = ReadWholeFile(dir.file("board.tsx"));
  for (const char* icon :
       {"CASTLE", "CITY", "HILLS", "MOUNTAIN", "NOSUCH", "SWAMP", "TOWER", "TREE"})
    EXPECT_NE(tileset.find("<property name=\"icon\" value=\"" + std::string(icon) + "\"/>"),
              std::string::npos)
        << icon;
  EXPECT_EQ(tileset.find("tilecount=\"8\"") != std::string::npos, true) << tileset.substr(0, 300);
}

TEST(TmxGeometryTest, TilesAreWholePixelsThatTiledPlacesLikeTheHexagons) {
  struct Case {
    double scale, aspect;
    int width, height;
  };
  // clang-format off
  const Case cases[] = {
    {3, 1, 60, 60}, {1, 1, 20, 20}, {1.75, 1, 36, 36}, {0.05, 1, 4, 4}, {3, 0.8, 60, 48},
    {2.5, 0.75, 52, 40},
  };
  // clang-format on
  for (const Case& c : cases) {
    const TmxGeometry g = TmxGeometryFor(c.scale, c.aspect, {});
    EXPECT_EQ(g.tileWidth, c.width) << c.scale;
    EXPECT_EQ(g.tileHeight, c.height) << c.scale << " " << c.aspect;
    EXPECT_DOUBLE_EQ(g.scale * 20, g.tileWidth);
    EXPECT_DOUBLE_EQ(g.scale * g.aspect * 20, g.tileHeight);
  }
}

TEST(TmxNamesTest, TheTilesetAndItsImageAreNamedAfterTheOutput) {
  struct Case {
    const char *output, *tileset, *image;
  };
  const Case cases[] = {{"dir/board.tmx", "dir/board.tsx", "dir/board-icons.png"},
                        {"BOARD.TMX", "BOARD.tsx", "BOARD-icons.png"},
                        {"board.xml", "board.xml.tsx", "board.xml-icons.png"}};
  for (const Case& c : cases) {
    const TmxFileNames names = TmxNamesFor(c.output);
    EXPECT_EQ(names.map, c.output);
    EXPECT_EQ(names.tileset, c.tileset);
    EXPECT_EQ(names.image, c.image);
  }
}

class TmxFilesTest : public EmptyMapTest<::testing::Test> {
 protected:
  void SetUp() override {
    EmptyMapTest::SetUp();
    Map.width = 5;
    Map.length = 5;
    AddHandIcon("A&<\"B", {"D5,0", "D0,5"});
    PlaceHandCell(2, 3, "A&<\"B");
    PlaceHandCell(40, 3, "A&<\"B");  // a key off the map, from a hand-made file
  }
  void TearDown() override {
    InjectWriteFailureAfter(-1);
    IOResult();
    EmptyMapTest::TearDown();
  }
  TempDir dir;
};

TEST_F(TmxFilesTest, NamesAreEscapedAndCellsOffTheMapLeftOut) {
  const TmxFileResult result = WriteTmxFiles(Map, Icons, 3, 1, false, dir.file("m.tmx"));
  ASSERT_TRUE(result.written);
  EXPECT_EQ(TmxCellsOffTheMap(Map), 1);
  const std::string tileset = ReadWholeFile(dir.file("m.tsx"));
  EXPECT_NE(tileset.find("value=\"A&amp;&lt;&quot;B\""), std::string::npos) << tileset;
  const std::string map = ReadWholeFile(dir.file("m.tmx"));
  // Column 2 (counted from 0: 1), row 3 of 5 (from the top, from 0: 2) holds tile 1.
  EXPECT_NE(map.find("<data encoding=\"csv\">\n0,0,0,0,0,0,0,0,0,0,\n0,0,0,0,0,0,0,0,0,0,\n0,1,0,"),
            std::string::npos)
      << map;
}

TEST_F(TmxFilesTest, ThroughALinkTheThreeFilesGoBesideItsFile) {
  ASSERT_EQ(
      RunShell("mkdir " + dir.file("maps") + " && ln -s maps/real.tmx " + dir.file("board.tmx")),
      0);
  ASSERT_TRUE(WriteTmxFiles(Map, Icons, 3, 1, false, dir.file("board.tmx")).written);
  for (const char* name : {"maps/real.tmx", "maps/real.tsx", "maps/real-icons.png"})
    EXPECT_TRUE(PathExists(dir.file(name))) << name;
  EXPECT_FALSE(PathExists(dir.file("board.tsx")));
  EXPECT_NE(ReadWholeFile(dir.file("board.tmx")).find("source=\"real.tsx\""), std::string::npos);
}

// The three files appear together or not at all: a failure while writing any of them
// leaves the old three as they were, and no temporary file.
TEST_F(TmxFilesTest, AFailedWriteChangesNoneOfTheThreeFiles) {
  const std::string names[] = {dir.file("m.tmx"), dir.file("m.tsx"), dir.file("m-icons.png")};
  for (const std::string& name : names) WriteWholeFile(name, "old " + name);
  for (long after : {0L, 20L, 300L, 900L}) {
    InjectWriteFailureAfter(after);
    const TmxFileResult result = WriteTmxFiles(Map, Icons, 3, 1, false, names[0]);
    InjectWriteFailureAfter(-1);
    EXPECT_FALSE(result.written) << after;
    EXPECT_NE(result.ioError, 0) << after;
    for (const std::string& name : names) {
      EXPECT_EQ(ReadWholeFile(name), "old " + name) << after;
      EXPECT_TRUE(SaveLeftovers(name).empty()) << name;
    }
  }
  // A tileset name taken by a directory refuses the whole export too.
  std::remove(names[1].c_str());
  ASSERT_EQ(RunShell("mkdir " + names[1]), 0);
  EXPECT_FALSE(WriteTmxFiles(Map, Icons, 3, 1, false, names[0]).written);
  IOResult();
  EXPECT_EQ(ReadWholeFile(names[0]), "old " + names[0]);
  EXPECT_EQ(ReadWholeFile(names[2]), "old " + names[2]);
  EXPECT_TRUE(SaveLeftovers(names[0]).empty());
  EXPECT_TRUE(SaveLeftovers(names[2]).empty());
}

int interruptAtStep = 0;
void InterruptAtStep(int step) {
  if (step == interruptAtStep) std::raise(SIGINT);
}

// Ctrl+C at any step of the commit that changes a name on disk, in an export that erases
// its temporary files on an interrupt: the process ends by the signal, and the three files
// are all the old ones or all new ones, with nothing else beside them.
TEST_F(TmxFilesTest, AnInterruptAtAnyStepOfTheCommitLeavesAllOldOrAllNew) {
  const std::string folder = dir.file("board");
  ASSERT_EQ(RunShell("mkdir " + folder), 0);
  const std::string names[] = {folder + "/m.tmx", folder + "/m.tsx", folder + "/m-icons.png"};
  bool reachedTheEnd = false;
  for (int step = 1; step <= 20 && !reachedTheEnd; ++step) {
    SCOPED_TRACE("interrupted after step " + std::to_string(step));
    for (const std::string& name : names) WriteWholeFile(name, "old " + name);
    const pid_t child = fork();
    if (child == 0) {
      EraseSavesOnInterrupt(true);
      interruptAtStep = step;
      SetSafeSaveStepHook(InterruptAtStep);
      const bool written = WriteTmxFiles(Map, Icons, 3, 1, false, names[0]).written;
      _exit(written ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Past the last step the export ends by itself, with the new files.
    reachedTheEnd = WIFEXITED(status);
    if (reachedTheEnd)
      EXPECT_EQ(WEXITSTATUS(status), 0);
    else
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    int old = 0;
    for (const std::string& name : names) old += ReadWholeFile(name) == "old " + name;
    EXPECT_TRUE(old == 0 || old == 3) << old << " of the three files are old";
    EXPECT_EQ(ReadWholeFile(names[0]).substr(0, 5), old == 3 ? "old /" : "<?xml");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"m-icons.png", "m.tmx", "m.tsx"}));
  }
  EXPECT_TRUE(reachedTheEnd);
}

}  // namespace
