// The export's options for boards and pipelines: hex numbers, regular hexagons at true
// scale, standard input and output, the warning about icons the library lacks and --strict.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "output/hex_numbers.h"
#include "support/test_support.h"

namespace {

const std::string kExamples = std::string(PLOTWYN_SOURCE_DIR) + "/examples";

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

class ExportOptionsTest : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    for (const char* name : {"SAMPLE.MAP", "TERRAIN.ICO", "PLOTWY.CFG"})
      std::filesystem::copy_file(kExamples + "/" + name, dir.file(name));
    WriteWholeFile(dir.file("five.map"),
                   "HEXMAPVER1.0\r\n5\r\n5\r\n515\r\nWOODS\r\n1282\r\nCASTLE\r\n");
  }
  std::string File(const std::string& name) const { return dir.file(name); }
  // "plotwyn export ARGS" in the directory, standard error kept in errors.txt.
  int Export(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"export"};
    all.insert(all.end(), args.begin(), args.end());
    return RunPlotwynWithArgs(dir.path(), all, 60, File("errors.txt"));
  }
  std::string Errors() const { return ReadWholeFile(File("errors.txt")); }
  // A shell command line in the directory with the program's path as $P.
  bool InDir(const std::string& command) {
    return Shell("cd " + dir.path() + " && P=" + PLOTWYN_BINARY + " && " + command);
  }
};

TEST(HexNumberLabelTest, ColumnAndRowInTwoDigitsOrThreeWhereTheMapNeedsThem) {
  struct Case {
    int column, row, width, length;
    const char* label;
  };
  const Case cases[] = {
      {3, 12, 10, 20, "0312"},   {1, 1, 5, 5, "0101"},        {20, 20, 10, 20, "2020"},
      {3, 12, 50, 20, "00312"},  {99, 100, 49, 100, "99100"}, {100, 100, 50, 100, "100100"},
      {7, 5, 50, 100, "007005"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HexNumberLabel(c.column, c.row, c.width, c.length), c.label) << c.column;
}

// The labels are real text: pdftotext reads every cell's label out of the PDF.
TEST_F(ExportOptionsTest, PdfNumbersAreTextThatCanBeSearched) {
  ASSERT_EQ(Export({"--numbers", "SAMPLE.MAP", "board.pdf"}), 0) << Errors();
  ASSERT_TRUE(Shell("pdftotext " + File("board.pdf") + " " + File("board.txt")));
  const std::string text = ReadWholeFile(File("board.txt"));
  // 15 x 20: 30 columns, 20 rows.
  const std::regex label("\\b(\\d\\d)(\\d\\d)\\b");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), label);
       it != std::sregex_iterator(); ++it)
    found.push_back((*it)[0]);
  EXPECT_EQ(found.size(), 600u);
  for (const char* cell : {"0101", "3020", "0312", "1507", "3001", "0120"})
    EXPECT_NE(std::find(found.begin(), found.end(), cell), found.end()) << cell;
}

// The raster labels in the program's stroked font, in a small picture checked by eye and
// kept as a reference.
TEST_F(ExportOptionsTest, RasterNumbersMatchTheReferencePicture) {
  ASSERT_EQ(Export({"--numbers", "--scale", "3", "five.map", "five.png"}), 0) << Errors();
  ExpectSameAsGolden(File("five.png"), "export_numbers");
  // Without --numbers the picture is the plain one: the labels add ink.
  ASSERT_EQ(Export({"--scale", "3", "five.map", "plain.png"}), 0);
  EXPECT_NE(ReadWholeFile(File("plain.png")), ReadWholeFile(File("five.png")));
}

// Regular hexagons at true scale: 20 mm flat side to flat side makes one map unit of y a
// millimetre and one of x 1 / 0.866 of one, so a 5 x 5 map (155 x 110 units) with 5 mm
// margins is 188.979 x 120 mm.
TEST_F(ExportOptionsTest, TrueScaleSvgHasRegularHexagons) {
  ASSERT_EQ(Export({"--hex-size", "20", "--margin", "5", "five.map", "board.svg"}), 0) << Errors();
  const std::string svg = ReadWholeFile(File("board.svg"));
  EXPECT_NE(svg.find("width=\"188.979mm\" height=\"120mm\""), std::string::npos)
      << svg.substr(0, 300);
  // --aspect 1 keeps the map's own proportions.
  ASSERT_EQ(Export({"--hex-size", "20", "--aspect", "1", "--margin", "5", "five.map", "a1.svg"}),
            0);
  EXPECT_NE(ReadWholeFile(File("a1.svg")).find("width=\"165mm\" height=\"120mm\""),
            std::string::npos);
  // --regular does the same to a raster: rows 0.866 as high.
  ASSERT_EQ(Export({"--regular", "five.map", "regular.png"}), 0);
  RgbImage png;
  ASSERT_TRUE(LoadPng(File("regular.png"), png));
  EXPECT_EQ(png.width, 466);   // Round(155 x 3) + 1
  EXPECT_EQ(png.height, 287);  // Round(110 x 3 x 0.866) + 1
}

// A PNG's physical size: --dpi, or what --hex-size makes of the scale.
TEST_F(ExportOptionsTest, PngCarriesItsResolution) {
  const auto pixelsPerMetre = [](const std::string& png) {
    const std::size_t at = png.find("pHYs");
    if (at == std::string::npos) return -1L;
    long value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(png[at + 4 + i]);
    return value;
  };
  ASSERT_EQ(Export({"--dpi", "300", "five.map", "dpi.png"}), 0) << Errors();
  EXPECT_EQ(pixelsPerMetre(ReadWholeFile(File("dpi.png"))), 11811);  // 300 / 0.0254
  // 12 mm hexagons drawn at 300 dots an inch: the scale follows.
  ASSERT_EQ(Export({"--dpi", "300", "--hex-size", "12", "five.map", "board.png"}), 0) << Errors();
  RgbImage png;
  ASSERT_TRUE(LoadPng(File("board.png"), png));
  EXPECT_EQ(png.height, 1 + static_cast<int>(std::lround(110 * 300 / 25.4 * 12 / 20)));
  EXPECT_EQ(pixelsPerMetre(ReadWholeFile(File("board.png"))), 11811);
  ASSERT_EQ(Export({"five.map", "plain.png"}), 0);
  EXPECT_EQ(pixelsPerMetre(ReadWholeFile(File("plain.png"))), -1);
}

// True-scale boards for a printer: the README's 19 mm counters at 300 dpi, and 1-inch
// hexagons at 600 dpi on the widest map the band takes at that size, in the default heap
// and on every core; a wider one is refused before anything is drawn.
TEST_F(ExportOptionsTest, TrueScalePngReachesWhatAPrinterNeeds) {
  const auto size = [](const std::string& png) {
    const auto word = [&png](std::size_t at) {
      long value = 0;
      for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(png[at + i]);
      return value;
    };
    return std::make_pair(word(16), word(20));
  };
  struct Case {
    std::string map, hexSize, dpi;
    long units;  // the map's height in map units: 20 x length + 10
  };
  WriteWholeFile(File("wide.map"), "HEXMAPVER1.0\r\n30\r\n100\r\n515\r\nWOODS\r\n");
  const Case cases[] = {{"SAMPLE.MAP", "19", "300", 410}, {"wide.map", "25.4", "600", 2010}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    ASSERT_EQ(Export({"--hex-size", c.hexSize, "--dpi", c.dpi, c.map, "board.png"}), 0) << Errors();
    const std::string png = ReadWholeFile(File("board.png"));
    // A hexagon (20 map units high) is HexSize on paper at Dpi dots an inch.
    const double dotsPerUnit = std::stod(c.dpi) / 25.4 * std::stod(c.hexSize) / 20;
    EXPECT_EQ(size(png).second, 1 + std::lround(static_cast<double>(c.units) * dotsPerUnit));
    EXPECT_NE(png.find("pHYs"), std::string::npos);
  }
  EXPECT_EQ(size(ReadWholeFile(File("board.png"))).first, 31351);  // Round(905 x 34.64) + 1
  WriteWholeFile(File("wider.map"), "HEXMAPVER1.0\r\n50\r\n100\r\n");
  EXPECT_EQ(Export({"--hex-size", "25.4", "--dpi", "600", "wider.map", "wider.png"}), 1);
  EXPECT_NE(Errors().find("52136 x 60301 pixels is too large"), std::string::npos) << Errors();
  EXPECT_FALSE(PathExists(File("wider.png")));
}

// Each export the README shows runs as written, from the source tree's root, and its true-scale
// PNG holds 1-inch hexagons at 600 dots an inch: 30 dots a map unit, 20 x 20 + 10 map units
// high, the resolution in pHYs in dots a metre.
TEST_F(ExportOptionsTest, TheReadmesExportsRunAsWritten) {
  const std::string readme = ReadWholeFile(std::string(PLOTWYN_SOURCE_DIR) + "/README.md");
  const std::regex command(R"(plotwyn export ((--[a-z-]+ [^ `]+ )*examples/SAMPLE\.MAP [^ `\n]+))");
  std::filesystem::create_directory(File("examples"));
  for (const char* name : {"SAMPLE.MAP", "TERRAIN.ICO", "PLOTWY.CFG"})
    std::filesystem::copy_file(File(name), File("examples/") + name);
  std::vector<std::string> run;
  for (std::sregex_iterator it(readme.begin(), readme.end(), command), end; it != end; ++it) {
    const std::string args = (*it)[1];
    SCOPED_TRACE(args);
    run.push_back(args);
    ASSERT_TRUE(InDir("$P export " + args + " 2>errors.txt")) << Errors();
    EXPECT_EQ(Errors(), "");
    const std::string output = File(args.substr(args.rfind(' ') + 1));
    const std::string written = ReadWholeFile(output);
    ASSERT_FALSE(written.empty());
    if (args.find("--dpi 600") == std::string::npos) continue;
    const auto word = [&written](std::size_t at) {
      long value = 0;
      for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(written[at + i]);
      return value;
    };
    EXPECT_EQ(word(20), 1 + 410 * 30);
    const std::size_t phys = written.find("pHYs");
    ASSERT_NE(phys, std::string::npos);
    EXPECT_EQ(word(phys + 4), std::lround(600 / 0.0254));
  }
  const auto shown = [&run](const std::string& part) {
    return std::any_of(run.begin(), run.end(), [&part](const std::string& args) {
      return args.find(part) != std::string::npos;
    });
  };
  EXPECT_TRUE(shown("--hex-size 25.4 --dpi 600")) << "the README's true-scale PNG";
  EXPECT_TRUE(shown(".pdf")) << "the README's PDF";
}

TEST_F(ExportOptionsTest, StandardOutputAndInput) {
  ASSERT_EQ(Export({"SAMPLE.MAP", "file.png"}), 0);
  ASSERT_TRUE(InDir("$P export --format png SAMPLE.MAP - > piped.png"));
  EXPECT_EQ(ReadWholeFile(File("piped.png")), ReadWholeFile(File("file.png")));
  ASSERT_TRUE(InDir("$P export --format png - stdin.png < SAMPLE.MAP"));
  EXPECT_EQ(ReadWholeFile(File("stdin.png")), ReadWholeFile(File("file.png")));
  ASSERT_TRUE(InDir("cat SAMPLE.MAP | $P export --format pcx - - > piped.pcx"));
  ASSERT_EQ(Export({"SAMPLE.MAP", "file.pcx"}), 0);
  EXPECT_EQ(ReadWholeFile(File("piped.pcx")), ReadWholeFile(File("file.pcx")));
  // A map on standard input that is no map: its message names standard input.
  EXPECT_FALSE(InDir("echo nothing | $P export --format png - x.png 2> errors.txt"));
  EXPECT_EQ(Errors(),
            "plotwyn export: standard input: not a hex map (its first line is not "
            "HEXMAPVER1.0)\n");
  EXPECT_FALSE(PathExists(File("x.png")));
}

TEST_F(ExportOptionsTest, IconsTheLibraryLacksGiveOneWarningAndStrictFails) {
  std::string map = ReadWholeFile(File("SAMPLE.MAP"));
  map += "4865\r\nFLAG\r\n4866\r\nZZZ\r\n4867\r\nFLAG\r\n";
  WriteWholeFile(File("flags.map"), map);
  ASSERT_EQ(Export({"flags.map", "out.png"}), 0);
  EXPECT_EQ(Errors(),
            "plotwyn export: flags.map: warning: 3 cells name icons not in TERRAIN.ICO: FLAG (2), "
            "ZZZ (1)\n");
  EXPECT_TRUE(PathExists(File("out.png")));
  EXPECT_EQ(Export({"--strict", "flags.map", "strict.png"}), 1);
  EXPECT_NE(Errors().find("--strict: 1 warning; nothing written"), std::string::npos) << Errors();
  EXPECT_FALSE(PathExists(File("strict.png")));
  EXPECT_FALSE(PathExists(File("strict.png.$$$")));
  // A map whose icons are all there is no warning, strict or not.
  ASSERT_EQ(Export({"--strict", "SAMPLE.MAP", "fine.png"}), 0);
  EXPECT_EQ(Errors(), "");
}

TEST_F(ExportOptionsTest, TiledNumbersAreATextLayerTiledReads) {
  ASSERT_EQ(Export({"--numbers", "five.map", "board.tmx"}), 0) << Errors();
  const std::string tmx = ReadWholeFile(File("board.tmx"));
  EXPECT_NE(tmx.find("<objectgroup id=\"2\" name=\"numbers\">"), std::string::npos);
  EXPECT_NE(tmx.find(">0305</text>"), std::string::npos);
  ASSERT_TRUE(
      InDir("QT_QPA_PLATFORM=offscreen tiled --export-map json board.tmx board.tmj "
            "2>/dev/null"));
  EXPECT_NE(ReadWholeFile(File("board.tmj")).find("\"text\":\"0305\""), std::string::npos);
}

TEST_F(ExportOptionsTest, TiledMapWithoutIconsHasAnEmptyLayer) {
  ASSERT_EQ(Export({"--no-icons", "five.map", "bare.tmx"}), 0) << Errors();
  const std::string tmx = ReadWholeFile(File("bare.tmx"));
  const std::size_t data = tmx.find("<data encoding=\"csv\">");
  ASSERT_NE(data, std::string::npos);
  const std::string cells = tmx.substr(data, tmx.find("</data>") - data);
  EXPECT_EQ(cells.find_first_of("123456789"), std::string::npos) << cells;
  EXPECT_NE(ReadWholeFile(File("bare.tsx")).find("tilecount=\"0\""), std::string::npos);
}

}  // namespace
