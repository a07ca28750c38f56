// The map's extras in every output: golden pictures of each style at two scales, the labels
// as text that pdftotext finds, Tiled drawing the paths where the PNG draws them, and the
// export options that leave parts out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

const std::string kData = std::string(PLOTWYN_TEST_DATA) + "/app_data/extras/";

// A directory holding the fixture: STYLES.MAP, its companion with one of each style, and
// the icons.
struct StylesDir {
  TempDir dir;
  StylesDir() {
    for (const char* name : {"STYLES.MAP", "STYLES.MPX", "STYLES.ICO"})
      std::filesystem::copy_file(kData + name, dir.file(name));
  }
  int Export(std::vector<std::string> args) {
    args.insert(args.begin(), {"export", "--icons", "STYLES.ICO"});
    return RunPlotwynWithArgs(dir.path(), args, kNoBlockSeconds, dir.file("errors.txt"));
  }
  std::string Errors() { return ReadWholeFile(dir.file("errors.txt")); }
};

// Inverse: the one's black is the other's white (a PCX decodes as white ink on black).
bool SamePicture(const std::string& a, const std::string& b, bool inverse = false) {
  RgbImage x, y;
  if (!LoadPng(a, x) || !LoadPng(b, y) || x.width != y.width || x.height != y.height) return false;
  if (inverse)
    for (std::uint32_t& rgb : y.rgb) rgb = ~rgb & 0xFFFFFF;
  return x.rgb == y.rgb;
}

TEST(ExtrasOutput, EveryStyleAtTwoScalesMatchesItsReference) {
  for (const char* scale : {"1", "4"}) {
    SCOPED_TRACE(scale);
    StylesDir d;
    ASSERT_EQ(d.Export({"--scale", scale, "STYLES.MAP", "styles.png"}), 0) << d.Errors();
    ExpectSameAsGolden(d.dir.file("styles.png"), std::string("extras_styles_") + scale);
    // The PCX holds the same picture, as netpbm decodes it.
    ASSERT_EQ(d.Export({"--scale", scale, "STYLES.MAP", "styles.pcx"}), 0) << d.Errors();
    ASSERT_EQ(std::system(("cd " + d.dir.path() +
                           " && pcxtoppm styles.pcx | pnmtopng > pcx.png 2>/dev/null")
                              .c_str()),
              0);
    EXPECT_TRUE(SamePicture(d.dir.file("pcx.png"), d.dir.file("styles.png"), true));
  }
}

TEST(ExtrasOutput, TheLabelsAreTextInThePdfAndTheSvg) {
  StylesDir d;
  ASSERT_EQ(d.Export({"STYLES.MAP", "styles.pdf"}), 0) << d.Errors();
  ASSERT_EQ(std::system(("cd " + d.dir.path() + " && pdftotext styles.pdf styles.txt").c_str()), 0);
  const std::string text = ReadWholeFile(d.dir.file("styles.txt"));
  for (const char* label : {"Small", "Middle", "Large"})
    EXPECT_NE(text.find(label), std::string::npos) << label << " in " << text;
  ASSERT_EQ(d.Export({"STYLES.MAP", "styles.svg"}), 0) << d.Errors();
  const std::string svg = ReadWholeFile(d.dir.file("styles.svg"));
  for (const char* group :
       {"<g id=\"layer-1\"", "<g id=\"layer-2\"", "<g id=\"paths\"", "<g id=\"sides\"",
        "<g id=\"labels\"", ">Middle</text>", "<title>Long River</title>", "class=\"trail\""})
    EXPECT_NE(svg.find(group), std::string::npos) << group;
  // The groups come in the order the pictures draw them.
  EXPECT_LT(svg.find("layer-2"), svg.find("id=\"paths\""));
  EXPECT_LT(svg.find("id=\"sides\""), svg.find("id=\"labels\""));
}

// Ink near a pixel: any dark pixel within Reach.
bool InkNear(const RgbImage& image, int x, int y, int reach, bool grey) {
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
      const std::uint32_t rgb = image.at(px, py);
      // Tiled draws in shades of grey, the PNG in black.
      if (grey ? (rgb & 0xFF) < 0xC0 : rgb == 0) return true;
    }
  return false;
}

TEST(ExtrasOutput, TiledDrawsThePathsWhereThePngDrawsThem) {
  StylesDir d;
  ASSERT_EQ(d.Export({"--scale", "3", "--no-grid", "--no-labels", "STYLES.MAP", "s.tmx"}), 0)
      << d.Errors();
  ASSERT_EQ(d.Export({"--scale", "3", "--no-grid", "--no-labels", "STYLES.MAP", "s.png"}), 0);
  ASSERT_EQ(std::system(("cd " + d.dir.path() +
                         " && QT_QPA_PLATFORM=offscreen tmxrasterizer s.tmx clear.png "
                         "2>/dev/null && pngtopnm -mix -background white clear.png | pnmtopng > "
                         "tiled.png")
                            .c_str()),
            0)
      << "tmxrasterizer (Debian package tiled) must be installed";
  const std::string tmx = ReadWholeFile(d.dir.file("s.tmx"));
  EXPECT_EQ(tmx.find("name=\"labels\""), std::string::npos);
  for (const char* part : {"name=\"paths\"", "class=\"river\"", "name=\"Long River\"",
                           "class=\"border\"", "class=\"river-side\"", "name=\"Hills\""})
    EXPECT_NE(tmx.find(part), std::string::npos) << part;
  RgbImage tiled, ours;
  ASSERT_TRUE(LoadPng(d.dir.file("tiled.png"), tiled));
  ASSERT_TRUE(LoadPng(d.dir.file("s.png"), ours));
  // Every cell centre a path passes through has ink in both pictures; a cell no extra
  // reaches has none in either.
  const auto pixel = [](int column, int row, int& x, int& y) {
    x = 3 * (15 * column - 5);
    y = 3 * (110 - (20 * row - 10 + (column % 2 == 0 ? 10 : 0)));
  };
  const int onPaths[][2] = {{1, 2}, {2, 2}, {3, 3}, {4, 3}, {2, 4}, {3, 5}, {7, 2}, {9, 2}};
  for (const auto& cell : onPaths) {
    int x, y;
    pixel(cell[0], cell[1], x, y);
    EXPECT_TRUE(InkNear(ours, x, y, 4, false)) << cell[0] << "," << cell[1];
    EXPECT_TRUE(InkNear(tiled, x, y, 4, true)) << cell[0] << "," << cell[1];
  }
  int x, y;
  pixel(5, 2, x, y);
  EXPECT_FALSE(InkNear(ours, x, y, 4, false));
  EXPECT_FALSE(InkNear(tiled, x, y, 4, true));
}

// Each option leaves out what the companion without those lines would not have drawn.
TEST(ExtrasOutput, TheOptionsLeaveOutLayersPathsAndLabels) {
  struct Case {
    const char* option;
    const char* value;
    std::vector<std::string> dropped;  // the companion lines that start so
  };
  const std::vector<Case> cases = {
      {"--no-paths", nullptr, {"path ", "side "}},
      {"--no-labels", nullptr, {"label "}},
      {"--layers", "1", {"icon 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    StylesDir d;
    std::vector<std::string> args = {c.option};
    if (c.value != nullptr) args.push_back(c.value);
    args.insert(args.end(), {"STYLES.MAP", "left.png"});
    ASSERT_EQ(d.Export(args), 0) << d.Errors();
    std::string kept, line;
    const std::string text = ReadWholeFile(d.dir.file("STYLES.MPX"));
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      line = text.substr(at, end + 1 - at);
      at = end + 1;
      bool drop = false;
      for (const std::string& start : c.dropped) drop = drop || line.rfind(start, 0) == 0;
      if (!drop) kept += line;
    }
    WriteWholeFile(d.dir.file("STYLES.MPX"), kept);
    ASSERT_EQ(d.Export({"STYLES.MAP", "without.png"}), 0) << d.Errors();
    EXPECT_TRUE(SamePicture(d.dir.file("left.png"), d.dir.file("without.png")));
    ASSERT_EQ(d.Export({"STYLES.MAP", "all.png"}), 0);
  }
  StylesDir d;
  EXPECT_EQ(d.Export({"--layers", "0", "STYLES.MAP", "x.png"}), 2);
  EXPECT_EQ(d.Export({"--layers", "3-1", "STYLES.MAP", "x.png"}), 2);
}

}  // namespace
