// The icon editor driven through the program: an icon made by pointing and corrected in the
// list, saved, the library cleared and loaded again, and the icon placed on the map.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

TEST(IconEditorEndToEnd, AnIconPointedCorrectedSavedLoadedAndPlacedOnTheMap) {
  TempDir dir;
  WriteWholeFile(dir.file("PLOTWY.CFG"), "HEXMAPED1.0\r\n6\r\n\r\n\r\n");
  const std::string script =
      "SPACE \"i\" \"c\" \"tower\" ENTER "
      "\"d\" RIGHT*3 UP*2 ENTER "  // D3,2
      "\"d\" DOWN*4 ENTER "        // D0,-4
      "\"l\" LEFT*6 ENTER "        // L-6,0: the pen stays
      "@shot pointed "
      "\"c\" UP \"D0,-6\" ESC "  // the second command corrected in the list
      "@shot corrected ESC "
      "\"s\" \"MINE.ICO\" ENTER "  // Save
      "\"n\" \"y\" "               // New: the library is saved, so nothing more is asked
      "\"l\" ENTER "               // Load offers the name saved last
      "ESC \"h\" \"e\" @shot before INS ENTER @shot placed ESC ESC";
  EXPECT_EQ(RunPlotwyn(dir.path(), script), 3);

  EXPECT_EQ(ReadWholeFile(dir.file("MINE.ICO")),
            "ICONVER1.0\r\nICON\r\nTOWER\r\nD3,2\r\nD0,-6\r\nL-6,0\r\nENDICON\r\n");

  // The list showed the pointed commands, then the corrected one.
  const auto log = ReadTextLog(dir.file("text.log"));
  EXPECT_FALSE(FindLogged(log, "Icon Commands").empty());
  EXPECT_FALSE(FindLogged(log, "TOWER").empty());

  // The icon on the map is what the placing added to the editing screen. At the map's scale
  // of 3.0 (set by the icon editor) and an aspect ratio of 1 the strokes from the cell centre
  // (x, y) are: to (x + 9, y - 6), down to (x + 9, y + 12), and from there left to x - 9.
  RgbImage before, placed;
  ASSERT_TRUE(LoadPng(dir.file("before.png"), before));
  ASSERT_TRUE(LoadPng(dir.file("placed.png"), placed));
  int x1 = placed.width, y1 = placed.height, x2 = -1, y2 = -1;
  for (int y = 26; y < placed.height - 13; ++y)
    for (int x = 1; x < placed.width - 1; ++x)
      if (placed.at(x, y) != before.at(x, y)) {
        EXPECT_EQ(placed.at(x, y), kWhite) << x << "," << y;
        x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
      }
  ASSERT_GE(x2, 0) << "nothing was placed";
  EXPECT_EQ(x2 - x1, 18);
  EXPECT_EQ(y2 - y1, 18);
  const int cx = x1 + 9, cy = y1 + 6;
  for (int d = 0; d <= 18; ++d) {
    EXPECT_EQ(placed.at(cx + 9, cy - 6 + d), kWhite) << "vertical stroke " << d;
    EXPECT_EQ(placed.at(cx - 9 + d, cy + 12), kWhite) << "the line that left the pen " << d;
  }
  EXPECT_EQ(placed.at(cx, cy), kWhite);  // the first stroke starts at the centre

  // The command editor showed the icon; its window is gone again after Esc.
  RgbImage pointed, corrected;
  ASSERT_TRUE(LoadPng(dir.file("pointed.png"), pointed));
  ASSERT_TRUE(LoadPng(dir.file("corrected.png"), corrected));
  EXPECT_NE(pointed.rgb, corrected.rgb);
}

// The differing pixels of two screenshots inside the work area, as a bounding box.
struct Box {
  int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
  bool empty() const { return x2 < 0; }
};
Box Difference(const RgbImage& a, const RgbImage& b) {
  Box box;
  for (int y = 26; y < a.height - 13; ++y)
    for (int x = 1; x < a.width - 1; ++x)
      if (a.at(x, y) != b.at(x, y)) {
        box.x1 = std::min(box.x1, x), box.y1 = std::min(box.y1, y);
        box.x2 = std::max(box.x2, x), box.y2 = std::max(box.y2, y);
      }
  return box;
}

TEST(IconEditorEndToEnd, ACellKeepsTheNameOfARemovedIconAndShowsTheMarkUntilItExistsAgain) {
  TempDir dir;
  WriteWholeFile(dir.file("PLOTWY.CFG"), "HEXMAPED1.0\r\n6\r\nTERRAIN.ICO\r\nONE.MAP\r\n");
  std::filesystem::copy_file(std::string(PLOTWYN_SOURCE_DIR) + "/examples/TERRAIN.ICO",
                             dir.file("TERRAIN.ICO"));
  // Written with LF alone, so that the saved file (CR LF) shows that the save took place.
  WriteWholeFile(dir.file("ONE.MAP"), "HEXMAPVER1.0\n10\n10\n257\nCASTLE\n");
  const std::string script =
      "SPACE \"h\" \"e\" @shot castle ESC ESC "
      "\"i\" \"r\" DOWN ENTER ESC ESC "  // remove CASTLE, the second icon
      "\"h\" \"e\" @shot missing ESC ESC "
      "\"i\" \"c\" \"castle\" ENTER ESC ESC "  // a new, empty CASTLE
      "\"h\" \"e\" @shot empty ESC "
      "\"s\" \"m\" ENTER \"y\" ESC";  // save the map over ONE.MAP
  RunPlotwyn(dir.path(), script);

  RgbImage castle, missing, empty;
  ASSERT_TRUE(LoadPng(dir.file("castle.png"), castle));
  ASSERT_TRUE(LoadPng(dir.file("missing.png"), missing));
  ASSERT_TRUE(LoadPng(dir.file("empty.png"), empty));
  // Between the empty icon and the missing one lies only the mark: a circle of 5 map units,
  // 15 pixels at the map's scale of 3.0.
  const Box mark = Difference(missing, empty);
  ASSERT_FALSE(mark.empty());
  EXPECT_EQ(mark.x2 - mark.x1, 30);
  EXPECT_EQ(mark.y2 - mark.y1, 30);
  const int cx = (mark.x1 + mark.x2) / 2, cy = (mark.y1 + mark.y2) / 2;
  EXPECT_EQ(missing.at(cx - 15, cy), kWhite);
  EXPECT_EQ(missing.at(cx + 15, cy), kWhite);
  EXPECT_EQ(missing.at(cx, cy), kBlack);
  // The castle was drawn around the same centre, and is gone with its icon.
  const Box strokes = Difference(castle, empty);
  ASSERT_FALSE(strokes.empty());
  EXPECT_LE(strokes.x1, cx);
  EXPECT_GE(strokes.x2, cx);
  // The cell kept its name all along.
  EXPECT_EQ(ReadWholeFile(dir.file("ONE.MAP")), "HEXMAPVER1.0\r\n10\r\n10\r\n257\r\nCASTLE\r\n");
}

}  // namespace
