#include "app/export_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/command_fixture.h"
#include "support/test_support.h"

namespace {

// Runs "plotwyn export ARGS" in Dir, as RunCommand does.
CommandRun RunExport(const std::string& dir, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"export"};
  all.insert(all.end(), args.begin(), args.end());
  return RunCommand(dir, all);
}

// Every file of a directory with its contents; what is no file (a directory, a link that
// leads to none) stands as "<dir>".
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::error_code noFile;
    files[entry.path().filename().string()] =
        entry.is_regular_file(noFile) ? ReadWholeFile(entry.path().string()) : "<dir>";
  }
  return files;
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// The ink of a decoded picture: pixels equal to InkColour.
struct Ink {
  int width = 0, height = 0;
  std::vector<bool> set;
  bool at(int x, int y) const { return set[static_cast<size_t>(y) * width + x]; }
};

Ink InkOf(const RgbImage& image, std::uint32_t inkColour) {
  Ink ink{image.width, image.height, {}};
  for (std::uint32_t rgb : image.rgb) ink.set.push_back(rgb == inkColour);
  return ink;
}

// Decodes a PCX with netpbm's pcxtoppm (an independent decoder).
bool DecodePcx(const std::string& pcx, RgbImage& image) {
  const std::string png = pcx + ".decoded.png";
  return Shell("pcxtoppm " + pcx + " 2>/dev/null | pnmtopng > " + png + " 2>/dev/null") &&
         LoadPng(png, image);
}

class ExportCommandTest : public ExamplesWorkDirTest {};

TEST_F(ExportCommandTest, BadInputGetsOneLineNamingTheProblemAndLeavesNoFile) {
  WriteWholeFile(File("wide.map"), "HEXMAPVER1.0\r\n51\r\n10\r\n");
  // Inputs named like the files a Tiled export writes beside its map.
  for (const char* name : {"x-icons.png", "z.tsx"})
    WriteWholeFile(File(name), ReadWholeFile(File("SAMPLE.MAP")));
  WriteWholeFile(File("y.tsx"), ReadWholeFile(File("TERRAIN.ICO")));
  WriteWholeFile(File("SAMPLE.MPX"), "PLOTWYNMPX1.0\r\nlabel 1,1 \"Ford\"\r\n");
  WriteWholeFile(File("old.png"), "the old picture");
  WriteWholeFile(File("big.map"), "HEXMAPVER1.0\r\n50\r\n100\r\n257\r\nWOODS\r\n");
  std::filesystem::create_directory(File("maps"));
  WriteWholeFile(File("maps/A.MAP"), ReadWholeFile(File("SAMPLE.MAP")));
  WriteWholeFile(File("maps/PLOTWY.CFG"), "HEXMAPED1.0\r\n6\r\nGONE.ICO\r\nA.MAP\r\n");
  ASSERT_EQ(symlink("/dev/null", File("null.png").c_str()), 0);
  ASSERT_EQ(symlink("loop.png", File("loop.png").c_str()), 0);
  ASSERT_EQ(symlink("loop.tmx", File("loop.tmx").c_str()), 0);
  ASSERT_EQ(symlink("loop.map", File("loop.map").c_str()), 0);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::string p = "plotwyn export: ";
  const Case cases[] = {
      // Bad usage.
      {{"--frobnicate", "SAMPLE.MAP", "out.png"}, 2, p + "unknown option --frobnicate"},
      {{"--format", "tiff", "SAMPLE.MAP", "out.png"},
       2,
       p + "--format: unknown format tiff (pcx, png, svg, pdf or tmx)"},
      {{"SAMPLE.MAP", "out.tif"},
       2,
       p + "out.tif: cannot tell the format from the extension; use --format pcx|png|svg|pdf|tmx"},
      {{"--paper", "a5", "SAMPLE.MAP", "out.pdf"},
       2,
       p + "--paper: unknown paper a5 (a4, letter, a3 or legal)"},
      {{}, 2, p + "missing the MAP and OUTPUT arguments"},
      {{"SAMPLE.MAP"}, 2, p + "missing the OUTPUT argument"},
      {{"SAMPLE.MAP", "out.png", "extra.png"}, 2, p + "one MAP and one OUTPUT, not also extra.png"},
      {{"SAMPLE.MAP", "out.png", "--scale"}, 2, p + "--scale needs a value"},
      {{"--scale=", "SAMPLE.MAP", "out.png"}, 2, p + "--scale needs a value"},
      {{"--scale", "big", "SAMPLE.MAP", "out.png"}, 2, p + "--scale: big is not a number"},
      // The editor's number fields refuse hexadecimal, and so do the options.
      {{"--scale", "0x1.8p1", "SAMPLE.MAP", "out.png"}, 2, p + "--scale: 0x1.8p1 is not a number"},
      {{"--inverse=yes", "SAMPLE.MAP", "out.png"}, 2, p + "--inverse takes no value"},
      {{"--hex-size", "25", "SAMPLE.MAP", "out.pcx"},
       2,
       p + "--hex-size applies to svg, pdf and png only"},
      {{"--scale", "2", "SAMPLE.MAP", "out.svg"},
       2,
       p + "--scale applies to pcx, png and tmx only"},
      {{"--dpi", "300", "SAMPLE.MAP", "out.pdf"}, 2, p + "--dpi applies to png only"},
      {{"--background", "white", "SAMPLE.MAP", "out.png"},
       2,
       p + "--background applies to svg only"},
      {{"--background", "pink", "SAMPLE.MAP", "out.svg"},
       2,
       p + "--background: unknown background pink (white or none)"},
      {{"--regular", "--aspect", "0.9", "SAMPLE.MAP", "out.png"},
       2,
       p + "--regular and --aspect both set the aspect"},
      {{"--scale", "2", "--hex-size", "19", "--dpi", "300", "SAMPLE.MAP", "out.png"},
       2,
       p + "--scale with both --hex-size and --dpi: give two of the three"},
      {{"--format", "tmx", "SAMPLE.MAP", "-"},
       2,
       p + "a Tiled map is three files and cannot go to standard output"},
      {{"SAMPLE.MAP", "-"}, 2, p + "OUTPUT - (standard output) needs --format"},
      {{"--jobs", "2", "SAMPLE.MAP", "out.svg"}, 2, p + "--jobs applies to pcx and png only"},
      {{"--jobs", "all", "SAMPLE.MAP", "out.png"}, 2, p + "--jobs: all is not a number"},
      {{"--format", "png", "SAMPLE.MAP", "SAMPLE.MAP"},
       2,
       p + "SAMPLE.MAP: is an input file; choose another OUTPUT"},
      {{"--format", "png", "SAMPLE.MAP", "TERRAIN.ICO"},
       2,
       p + "TERRAIN.ICO: is an input file; choose another OUTPUT"},
      // A Tiled map writes its tileset and image beside it: none of the three may be an
      // input (the map, the icon file).
      {{"x-icons.png", "x.tmx"}, 2, p + "x-icons.png: is an input file; choose another OUTPUT"},
      {{"--icons", "y.tsx", "SAMPLE.MAP", "y.tmx"},
       2,
       p + "y.tsx: is an input file; choose another OUTPUT"},
      {{"z.tsx", "z.tmx"}, 2, p + "z.tsx: is an input file; choose another OUTPUT"},
      // The map's companion is read beside it, in every format.
      {{"--format", "png", "SAMPLE.MAP", "SAMPLE.MPX"},
       2,
       p + "SAMPLE.MPX: is an input file; choose another OUTPUT"},
      {{"--format", "tmx", "SAMPLE.MAP", "SAMPLE.MPX"},
       2,
       p + "SAMPLE.MPX: is an input file; choose another OUTPUT"},
      // The PLOTWY.CFG beside the map was read for the icon file's name.
      {{"--format", "svg", "SAMPLE.MAP", "PLOTWY.CFG"},
       2,
       p + "PLOTWY.CFG: is an input file; choose another OUTPUT"},
      // Bad input.
      {{"--scale", "100", "SAMPLE.MAP", "old.png"},
       1,
       p + "--scale: 100 is out of range (0 < S < 100)"},
      {{"--scale", "10", "SAMPLE.MAP", "out.pcx"},
       1,
       p + "--scale: 10 is out of range (0 < S < 10)"},
      {{"--scale", "0", "SAMPLE.MAP", "out.pcx"}, 1, p + "--scale: 0 is out of range (0 < S < 10)"},
      // A value out of range is echoed as it was written, not as the number read from it.
      {{"--scale", "1e20", "SAMPLE.MAP", "out.pcx"},
       1,
       p + "--scale: 1e20 is out of range (0 < S < 10)"},
      {{"--jobs=300.0", "SAMPLE.MAP", "out.png"},
       1,
       p + "--jobs: 300.0 is out of range (a whole number, 1 to 256)"},
      {{"--margin", "0100", "SAMPLE.MAP", "out.pdf"},
       1,
       p + "--margin: 0100 is out of range (0 to 95 mm on this paper)"},
      {{"--dpi", "0", "SAMPLE.MAP", "out.png"}, 1, p + "--dpi: 0 is out of range (0 < D <= 10000)"},
      // 1200 dots an inch, a regular hexagon 50 mm high: 2362 dots, 136 dots a map unit.
      {{"--dpi", "1200", "--hex-size", "50", "SAMPLE.MAP", "out.png"},
       1,
       p + "--hex-size and --dpi give a scale of 136.382, out of range (0 < S < 100)"},
      {{"--aspect", "-1", "SAMPLE.MAP", "out.png"},
       1,
       p + "--aspect: -1 is out of range (0 < A < 10)"},
      {{"--jobs", "0", "SAMPLE.MAP", "out.png"},
       1,
       p + "--jobs: 0 is out of range (a whole number, 1 to 256)"},
      {{"--jobs", "2.5", "SAMPLE.MAP", "out.pcx"},
       1,
       p + "--jobs: 2.5 is out of range (a whole number, 1 to 256)"},
      {{"--heap", "-1", "SAMPLE.MAP", "out.pcx"},
       1,
       p + "--heap: -1 is out of range (a whole number of bytes)"},
      {{"--hex-size", "0", "SAMPLE.MAP", "out.pdf"},
       1,
       p + "--hex-size: 0 is out of range (0 < MM <= 1000)"},
      {{"--margin", "100", "SAMPLE.MAP", "out.pdf"},
       1,
       p + "--margin: 100 is out of range (0 to 95 mm on this paper)"},
      {{"--overlap", "96", "SAMPLE.MAP", "out.pdf"},
       1,
       p + "--overlap: 96 is out of range (0 to 95 mm, half the printable width)"},
      {{"NOSUCH.MAP", "old.png"}, 1, p + "NOSUCH.MAP: No such file or directory"},
      {{"maps", "out.png"}, 1, p + "maps: Is a directory"},
      {{"--icons", "maps", "SAMPLE.MAP", "out.png"}, 1, p + "maps: Is a directory"},
      {{"TERRAIN.ICO", "out.png"},
       1,
       p + "TERRAIN.ICO: not a hex map (its first line is not HEXMAPVER1.0)"},
      {{"wide.map", "out.png"},
       1,
       p + "wide.map: map size out of range (width 5 to 50, length 5 to 100)"},
      {{"--icons", "NOSUCH.ICO", "SAMPLE.MAP", "out.svg"},
       1,
       p + "NOSUCH.ICO: No such file or directory"},
      {{"--icons", "SAMPLE.MAP", "SAMPLE.MAP", "out.png"},
       1,
       p + "SAMPLE.MAP: not an icon file (its first line is not ICONVER1.0)"},
      {{"maps/A.MAP", "out.png"},
       1,
       p + "maps/GONE.ICO (named in maps/PLOTWY.CFG): No such file or directory"},
      // 1505 x 2010 map units at 50 mm a unit: 75 x 100 m.
      {{"--hex-size", "1000", "--aspect", "1", "big.map", "out.pdf"},
       1,
       p + "big.map: the picture of 75250 x 100500 mm is larger than 10 m on a side; choose a "
           "smaller --hex-size or an --aspect nearer 1"},
      // At 4.5 mm a unit, 6772.5 x 9045 mm, on A4 turned with 95 mm margins: printable 107 x
      // 20 mm in steps of 97 x 10, 1 + ceil(6665.5 / 97) = 70 columns by 1 + ceil(9025 / 10)
      // = 904 rows (upright: 677 x 94).
      {{"--hex-size", "90", "--aspect", "1", "--margin", "95", "big.map", "out.pdf"},
       1,
       p + "big.map: the poster would need 63280 sheets (at most 10000); choose a smaller "
           "--hex-size"},
      // Round(1505 x 9.99) = 15035, Round(2010 x 9.99 x 9.99) = 200598: past the 16-bit
      // last row of the PCX header.
      {{"--scale", "9.99", "--aspect", "9.99", "big.map", "out.pcx"},
       1,
       p + "big.map: the picture of 15036 x 200599 pixels is too large; choose a smaller "
           "--scale or --aspect"},
      {{"SAMPLE.MAP", "nowhere/out.png"}, 1, p + "nowhere/out.png: No such file or directory"},
      // OUTPUT must be a file, or name none yet, also at the end of a link.
      {{"--format", "png", "SAMPLE.MAP", "maps"}, 1, p + "maps: Is a directory"},
      {{"SAMPLE.MAP", "null.png"}, 1, p + "null.png: Permission denied"},
      {{"SAMPLE.MAP", "loop.png"}, 1, p + "loop.png: Too many levels of symbolic links"},
      {{"SAMPLE.MAP", "loop.tmx"}, 1, p + "loop.tmx: Too many levels of symbolic links"},
      {{"loop.map", "out.png"}, 1, p + "loop.map: Too many levels of symbolic links"},
      {{"--icons", "loop.map", "SAMPLE.MAP", "out.png"},
       1,
       p + "loop.map: Too many levels of symbolic links"},
      // Readers take the header's Xmax and Ymax as signed: Round(410 x 9.99 x 9.99) = 40918
      // is past 32767, though it fits the 16 bits and a PNG takes it.
      {{"--scale", "9.99", "--aspect", "9.99", "SAMPLE.MAP", "out.pcx"},
       1,
       p + "SAMPLE.MAP: the picture of 4546 x 40919 pixels is too large; choose a smaller "
           "--scale or --aspect"},
      // Vector pictures beyond 10 m on a side, some of which cairo cannot even hold: 455
      // units across at 1 mm / Aspect each, or 410 units down at 50 mm.
      {{"--aspect", "1e-5", "--hex-size", "20", "SAMPLE.MAP", "out.svg"},
       1,
       p + "SAMPLE.MAP: the picture of 45500000 x 410 mm is larger than 10 m on a side; choose "
           "a smaller --hex-size or an --aspect nearer 1"},
      {{"--aspect", "1.5e-5", "--hex-size", "20", "SAMPLE.MAP", "out.svg"},
       1,
       p + "SAMPLE.MAP: the picture of 30333333 x 410 mm is larger than 10 m on a side; choose "
           "a smaller --hex-size or an --aspect nearer 1"},
      {{"--aspect", "2e-5", "--hex-size", "20", "SAMPLE.MAP", "out.svg"},
       1,
       p + "SAMPLE.MAP: the picture of 22750000 x 410 mm is larger than 10 m on a side; choose "
           "a smaller --hex-size or an --aspect nearer 1"},
      {{"--aspect", "3e-5", "--hex-size", "20", "SAMPLE.MAP", "out.svg"},
       1,
       p + "SAMPLE.MAP: the picture of 15166667 x 410 mm is larger than 10 m on a side; choose "
           "a smaller --hex-size or an --aspect nearer 1"},
      {{"--aspect", "5e-5", "--hex-size", "20", "SAMPLE.MAP", "out.svg"},
       1,
       p + "SAMPLE.MAP: the picture of 9100000 x 410 mm is larger than 10 m on a side; choose "
           "a smaller --hex-size or an --aspect nearer 1"},
      {{"--aspect", "9.99", "--hex-size", "1000", "SAMPLE.MAP", "out.svg"},
       1,
       p + "SAMPLE.MAP: the picture of 2277 x 20500 mm is larger than 10 m on a side; choose a "
           "smaller --hex-size or an --aspect nearer 1"},
      // A poster of sheets past counting: the size, not a count that overflowed.
      {{"--aspect", "1e-300", "--hex-size", "1000", "SAMPLE.MAP", "out.pdf"},
       1,
       p + "SAMPLE.MAP: the picture of 2.27e+304 x 20500 mm is larger than 10 m on a side; "
           "choose a smaller --hex-size or an --aspect nearer 1"},
  };
  const auto before = Snapshot(work);
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const CommandRun run = RunExport(work, c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.errors, c.message + "\n");
    EXPECT_EQ(Snapshot(work), before) << "a file was created or changed";
  }
}

// The PNG holds exactly the PCX's pixels, with the ink black on white where the PCX's
// decodes white on black (and the other way round with --inverse).
TEST_F(ExportCommandTest, PngAndPcxHoldTheSamePixels) {
  const std::vector<std::vector<std::string>> optionSets = {
      {},
      {"--inverse"},
      {"--no-grid"},
      {"--no-icons", "--scale", "1.5", "--aspect", "0.75"},
      {"--scale", "4.25", "--inverse", "--no-grid"},
  };
  for (const auto& options : optionSets) {
    std::string line;
    for (const std::string& o : options) line += o + " ";
    SCOPED_TRACE(line);
    for (const char* output : {"out.pcx", "out.png"}) {
      std::vector<std::string> args = options;
      args.insert(args.end(), {"SAMPLE.MAP", output});
      const CommandRun run = RunExport(work, args);
      ASSERT_EQ(run.status, 0) << run.errors;
      EXPECT_EQ(run.errors, "") << "a quiet success";
    }
    const std::string png = ReadWholeFile(File("out.png"));
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[24], 1) << "one bit per pixel";
    EXPECT_EQ(png[25], 0) << "grayscale";
    RgbImage fromPcx, fromPng;
    ASSERT_TRUE(DecodePcx(File("out.pcx"), fromPcx));
    ASSERT_TRUE(LoadPng(File("out.png"), fromPng));
    ASSERT_EQ(fromPng.width, fromPcx.width);
    ASSERT_EQ(fromPng.height, fromPcx.height);
    int ink = 0, differing = 0;
    const bool inverse = line.find("--inverse") != std::string::npos;
    for (std::size_t i = 0; i < fromPng.rgb.size(); ++i) {
      differing += fromPng.rgb[i] != (~fromPcx.rgb[i] & 0xFFFFFF);
      ink += fromPng.rgb[i] == (inverse ? 0xFFFFFFu : 0u);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(ink, 1000) << "the picture has ink";
  }
}

// Where two pictures' ink lies, each widened by Slack pixels.
std::vector<bool> Widened(const Ink& ink, int slack) {
  std::vector<bool> out(ink.set.size(), false);
  for (int y = 0; y < ink.height; ++y)
    for (int x = 0; x < ink.width; ++x) {
      if (!ink.at(x, y)) continue;
      for (int dy = -slack; dy <= slack; ++dy)
        for (int dx = -slack; dx <= slack; ++dx) {
          const int u = x + dx, v = y + dy;
          if (u >= 0 && v >= 0 && u < ink.width && v < ink.height)
            out[static_cast<size_t>(v) * ink.width + u] = true;
        }
    }
  return out;
}

// The part of Image from (Left, Top), Width x Height pixels.
RgbImage Crop(const RgbImage& image, int left, int top, int width, int height) {
  RgbImage out{width, height, {}};
  for (int y = top; y < top + height; ++y)
    for (int x = left; x < left + width; ++x)
      out.rgb.push_back(x >= 0 && y >= 0 && x < image.width && y < image.height ? image.at(x, y)
                                                                                : 0xFFFFFF);
  return out;
}

TEST_F(ExportCommandTest, OnePagePdfHasItsInkWhereThePngHasIt) {
  // At 144 dots an inch a hexagon of 20 points (7.0556 mm) is 40 dots: 2 dots a map unit,
  // the PNG's Scale 2.
  const double hexSizeMm = 20 * 25.4 / 72;
  ASSERT_EQ(RunExport(work, {"--scale", "2", "SAMPLE.MAP", "out.png"}).status, 0);
  const CommandRun run = RunExport(
      work, {"--hex-size", std::to_string(hexSizeMm), "--aspect", "1", "SAMPLE.MAP", "out.pdf"});
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_TRUE(Shell("pdftoppm -r 144 -png -singlefile " + File("out.pdf") + " " + File("page")));
  RgbImage png, page;
  ASSERT_TRUE(LoadPng(File("out.png"), png));
  ASSERT_TRUE(LoadPng(File("page.png"), page));
  VectorOptions options;
  options.hexSizeMm = hexSizeMm;
  const VectorLayout layout = LayOutVectorPicture(15, 20, options, true);
  ASSERT_FALSE(layout.poster);
  // A map point at picture pixel i lies at the page's picture corner plus i, inside page
  // pixel floor(corner + i).
  const int left = static_cast<int>(std::floor(layout.originX / 25.4 * 144));
  const int top = static_cast<int>(std::floor(layout.originY / 25.4 * 144));
  const Ink raster = InkOf(png, 0);
  const RgbImage cropped = Crop(page, left, top, png.width, png.height);
  Ink vector{cropped.width, cropped.height, {}};
  for (std::uint32_t rgb : cropped.rgb) vector.set.push_back((rgb & 0xFF) < 160);  // a line
  const std::vector<bool> nearRaster = Widened(raster, 2), nearVector = Widened(vector, 2);
  int rasterInk = 0, rasterAlone = 0, vectorInk = 0, vectorAlone = 0;
  for (std::size_t i = 0; i < raster.set.size(); ++i) {
    rasterInk += raster.set[i];
    rasterAlone += raster.set[i] && !nearVector[i];
    vectorInk += vector.set[i];
    vectorAlone += vector.set[i] && !nearRaster[i];
  }
  EXPECT_GT(rasterInk, 10000);
  EXPECT_GT(vectorInk, 10000);
  EXPECT_EQ(rasterAlone, 0) << "PNG ink with no PDF ink within two pixels";
  EXPECT_EQ(vectorAlone, 0) << "PDF ink with no PNG ink within two pixels";
  // Nothing outside the picture but the paper.
  int outside = 0;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if ((x < left - 2 || y < top - 2 || x > left + png.width + 2 || y > top + png.height + 2) &&
          page.at(x, y) != 0xFFFFFF)
        ++outside;
  EXPECT_EQ(outside, 0);
}

TEST_F(ExportCommandTest, SvgIsWellFormedAndHoldsTheGrid) {
  const CommandRun run = RunExport(work, {"--no-icons", "SAMPLE.MAP", "out.svg"});
  ASSERT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(Shell("xmllint --noout " + File("out.svg")));
  // 15 x 20: 11 + 10 x 14 + 8 x 19 + 6 x 14 x 19 segments, each a move and a line.
  const std::string svg =
      std::regex_replace(ReadWholeFile(File("out.svg")), std::regex("<title>[^<]*</title>"), "");
  EXPECT_EQ(std::count(svg.begin(), svg.end(), 'M'), 11 + 140 + 152 + 1596);
}

// A 50 x 100 map with icons here and there.
std::string LargestMap() {
  std::string text = "HEXMAPVER1.0\r\n50\r\n100\r\n";
  const char* names[] = {"WOODS", "WATER", "RDNE_SW", "COASTSW"};
  for (int column = 1; column <= 100; ++column)
    for (int row = 1; row <= 100; ++row)
      if ((column * 7 + row * 3) % 5 == 0)
        text += std::to_string(column * 256 + row) + "\r\n" + names[(column + row) % 4] + "\r\n";
  return text;
}

// A poster of the largest map at one inch a hexagon on A4 with 10 mm margins and overlap.
TEST_F(ExportCommandTest, PosterSheetsShareTheirOverlap) {
  WriteWholeFile(File("largest.map"), LargestMap());
  const CommandRun run =
      RunExport(work, {"--hex-size", "25.4", "--aspect", "1", "largest.map", "poster.pdf"});
  ASSERT_EQ(run.status, 0) << run.errors;
  // 1505 x 2010 units at 1.27 mm: 1911.35 x 2552.7 mm. A4 prints 190 x 277 mm, in steps of
  // 180 x 267: 1 + ceil(1721.35 / 180) = 11 columns, 1 + ceil(2275.7 / 267) = 10 rows.
  EXPECT_TRUE(Shell("pdfinfo " + File("poster.pdf") + " | grep -q '^Pages: *110$'"));
  // At 127 dots an inch a millimetre is 5 dots. Sheet 1 is row 1, column 1; sheet 2 is its
  // right neighbour, sheet 12 the one below.
  const std::string render = "pdftoppm -r 127 -png " + File("poster.pdf") + " " + File("sheet");
  ASSERT_TRUE(Shell(render + " -f 1 -l 2") && Shell(render + " -f 12 -l 12"));
  RgbImage first, right, below;
  ASSERT_TRUE(LoadPng(File("sheet-001.png"), first));
  ASSERT_TRUE(LoadPng(File("sheet-002.png"), right));
  ASSERT_TRUE(LoadPng(File("sheet-012.png"), below));
  // 210 x 297 mm, give or take the renderer's rounding up.
  ASSERT_GE(first.width, 1050);
  ASSERT_GE(first.height, 1485);
  // The printable area is x 50..1000, y 50..1435; the overlap is 50 dots wide. Sheet 1's
  // right strip (x 950..1000) is sheet 2's left strip (x 50..100), and its bottom strip
  // (y 1385..1435) is sheet 12's top strip (y 50..100).
  int differing = 0, ink = 0;
  for (int y = 50; y < 1435; ++y)
    for (int x = 0; x < 50; ++x) {
      differing += first.at(950 + x, y) != right.at(50 + x, y);
      ink += first.at(950 + x, y) != 0xFFFFFF;
    }
  for (int y = 0; y < 50; ++y)
    for (int x = 50; x < 1000; ++x) {
      differing += first.at(x, 1385 + y) != below.at(x, 50 + y);
      ink += first.at(x, 1385 + y) != 0xFFFFFF;
    }
  EXPECT_GT(ink, 1000);
  EXPECT_EQ(differing, 0);
}

// The command's PCX is the editor's Save -> PCX, byte for byte, at the same options: the
// dialog starts from the map's scale (1.75 after loading) and the screen's aspect.
TEST_F(ExportCommandTest, PcxIsTheEditorsExportByteForByte) {
  struct Case {
    const char* name;
    char graphics;        // the PLOTWY.CFG graphics choice: 6 VGA, 3 EGA (aspect 0.775)
    std::string options;  // keys in the options window (F2)
    std::vector<std::string> args;
    bool companion = false;  // the map has the README walk's extras (SAMPLE.MPX)
  };
  const Case cases[] = {
      {"start values", '6', "", {"--scale", "1.75"}},
      {"EGA aspect", '3', "", {"--scale", "1.75", "--aspect", "0.775"}},
      // Hexagons off, Inverse on, Scale 2.5.
      {"changed options",
       '6',
       "F2 ENTER SPACE ENTER DOWN*4 ENTER SPACE ENTER DOWN ENTER CBKSP \"2.5\" ENTER ESC",
       {"--no-grid", "--inverse", "--scale", "2.5"}},
      // Layer 2, paths, sides and labels drawn by the editor's export as by the command's.
      {"with extras", '6', "", {"--scale", "1.75"}, true},
  };
  std::string plain;  // the start values' picture, which the extras draw over
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteWholeFile(File("PLOTWY.CFG"), std::string("HEXMAPED1.0\r\n") + c.graphics +
                                           "\r\nTERRAIN.ICO\r\nSAMPLE.MAP\r\n");
    if (c.companion)
      WriteWholeFile(File("SAMPLE.MPX"), ReadWholeFile("app_data/extras/WALK.MPX"));
    else
      std::filesystem::remove(File("SAMPLE.MPX"));
    std::filesystem::remove(File("EDITOR.PCX"));
    // Main menu, Hexmaps, Save, PCX; the script ends once the export is done.
    const std::string keys =
        "SPACE SPACE \"h\" \"s\" \"p\" " + c.options + " CBKSP \"EDITOR.PCX\" ENTER";
    ASSERT_EQ(RunPlotwyn(work, keys), 3);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"SAMPLE.MAP", "COMMAND.PCX"});
    ASSERT_EQ(RunExport(work, args).status, 0);
    const std::string editor = ReadWholeFile(File("EDITOR.PCX"));
    EXPECT_GT(editor.size(), 128u);
    EXPECT_TRUE(editor == ReadWholeFile(File("COMMAND.PCX")));
    if (plain.empty()) plain = editor;
    EXPECT_EQ(editor == plain, c.args == cases[0].args && !c.companion);
  }
}

// However many workers draw the strips, the PCX is the same file and so is the PNG (its
// pieces are cut at the strips, not at the workers), on a picture of many strips whose
// last one holds a single row: Round(2010 x 2.9552238806) = 5940 = 99 x 60, so 61 strips.
TEST_F(ExportCommandTest, EveryJobCountWritesTheSameFiles) {
  WriteWholeFile(File("largest.map"), LargestMap());
  for (const char* format : {"pcx", "png"}) {
    SCOPED_TRACE(format);
    std::string first;
    for (const std::vector<std::string>& jobs :
         std::vector<std::vector<std::string>>{{"--jobs", "1"}, {"--jobs", "2"}, {}}) {
      std::vector<std::string> args = jobs;
      const std::string output = std::string("out.") + format;
      args.insert(args.end(), {"--scale", "2.9552238806", "largest.map", output});
      const CommandRun run = RunExport(work, args);
      ASSERT_EQ(run.status, 0) << run.errors;
      const std::string written = ReadWholeFile(File(output));
      ASSERT_GT(written.size(), 1000u);
      if (first.empty()) first = written;
      EXPECT_TRUE(written == first) << "the file of " << (jobs.empty() ? "every core" : jobs[1]);
    }
  }
}

// More workers than the heap can feed: the export draws on as many as it holds, the same
// number every time, and writes the file one worker writes.
TEST_F(ExportCommandTest, WorkersBeyondTheHeapAreLeftOutAndTheFileIsTheSame) {
  WriteWholeFile(File("largest.map"), LargestMap());
  for (const char* output : {"out.pcx", "out.png"}) {
    SCOPED_TRACE(output);
    const std::vector<std::string> picture = {"--scale", "9.99", "largest.map", output};
    std::vector<std::string> serial = {"--heap", "1000000", "--jobs", "1"};
    serial.insert(serial.end(), picture.begin(), picture.end());
    ASSERT_EQ(RunExport(work, serial).status, 0);
    const std::string expected = ReadWholeFile(File(output));
    // A strip of 15,036 pixels is 188,000 bytes: these heaps hold a few of the eight
    // workers asked for, with their slots.
    for (const char* heap : {"1000000", "1300000"})
      for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(std::string(heap) + " bytes, run " + std::to_string(run));
        std::vector<std::string> args = {"--heap", heap, "--jobs", "8"};
        args.insert(args.end(), picture.begin(), picture.end());
        std::filesystem::remove(File(output));
        const CommandRun parallel = RunExport(work, args);
        EXPECT_EQ(parallel.status, 0) << parallel.errors;
        EXPECT_EQ(parallel.errors, "");
        EXPECT_TRUE(ReadWholeFile(File(output)) == expected);
        EXPECT_TRUE(SaveLeftovers(File(output)).empty());
      }
  }
}

// Two exports to one file at once, each with its own picture: both succeed, each through a
// temporary file of its own, and afterwards the file is one of the two pictures, complete
// (the one that finished last); no temporary file is left.
TEST_F(ExportCommandTest, TwoExportsToOneFileAtOnceLeaveOneCompletePicture) {
  WriteWholeFile(File("largest.map"), LargestMap());
  const std::vector<std::vector<std::string>> options = {{}, {"--inverse"}};
  std::vector<std::string> pictures;
  for (const auto& o : options) {
    std::vector<std::string> args = o;
    args.insert(args.end(), {"--jobs", "1", "--scale", "9", "largest.map", "alone.png"});
    ASSERT_EQ(RunExport(work, args).status, 0);
    pictures.push_back(ReadWholeFile(File("alone.png")));
  }
  ASSERT_NE(pictures[0], pictures[1]);
  for (int trial = 0; trial < 4; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    std::filesystem::remove(File("both.png"));
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
      children[i] = fork();
      if (children[i] == 0) {
        if (chdir(work.c_str()) != 0) _exit(126);
        std::vector<const char*> argv = {PLOTWYN_BINARY, "export", "--jobs", "1", "--scale", "9"};
        if (i == 1) argv.push_back("--inverse");
        argv.insert(argv.end(), {"largest.map", "both.png", nullptr});
        execv(PLOTWYN_BINARY, const_cast<char* const*>(argv.data()));
        _exit(127);
      }
      ASSERT_GT(children[i], 0);
    }
    int statuses[2];
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(waitpid(children[i], &statuses[i], 0), children[i]);
      ASSERT_TRUE(WIFEXITED(statuses[i]));
      EXPECT_EQ(WEXITSTATUS(statuses[i]), 0) << "export " << i << " failed";
    }
    const std::string written = ReadWholeFile(File("both.png"));
    EXPECT_TRUE(written == pictures[0] || written == pictures[1])
        << "the file is neither picture (" << written.size() << " bytes)";
    EXPECT_TRUE(SaveLeftovers(File("both.png")).empty());
  }
}

// Ctrl+C in the middle of an export (on its workers, the default) ends them all with the
// process and leaves the old file as it was and no temporary file.
TEST_F(ExportCommandTest, AnInterruptedExportLeavesNoFile) {
  WriteWholeFile(File("largest.map"), LargestMap());
  WriteWholeFile(File("old.png"), "the old picture");
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(work.c_str()) != 0) _exit(126);
    execl(PLOTWYN_BINARY, PLOTWYN_BINARY, "export", "--scale", "9.99", "largest.map", "old.png",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(child, 0);
  // Wait for the temporary file, which says the picture is being written.
  int status = 0;
  bool exited = false;
  for (int i = 0; i < 2000 && !PathExists(File("old.png.$$$")); ++i) {
    if (waitpid(child, &status, WNOHANG) == child) {
      exited = true;
      break;
    }
    usleep(5000);
  }
  if (!exited) {
    kill(child, SIGINT);
    ASSERT_EQ(waitpid(child, &status, 0), child);
  }
  if (WIFEXITED(status)) GTEST_SKIP() << "the export ended before the interrupt reached it";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
  EXPECT_EQ(ReadWholeFile(File("old.png")), "the old picture");
  EXPECT_FALSE(PathExists(File("old.png.$$$")));
}

// OUTPUT as a symbolic link: the export goes to the file the link leads to (a dangling
// link gets it) and the link stays, for every format.
TEST_F(ExportCommandTest, ThroughASymbolicLinkTheExportGoesToItsFile) {
  std::filesystem::create_directory(File("pictures"));
  for (const char* format : {"pcx", "png", "svg", "pdf"}) {
    SCOPED_TRACE(format);
    const std::string extension = std::string(".") + format;
    ASSERT_EQ(RunExport(work, {"SAMPLE.MAP", "plain" + extension}).status, 0);
    const std::string link = File("link" + extension), file = File("pictures/map" + extension);
    ASSERT_EQ(symlink(("pictures/map" + extension).c_str(), link.c_str()), 0);
    for (const bool dangling : {true, false}) {
      SCOPED_TRACE(dangling ? "dangling" : "to a file");
      if (!dangling) WriteWholeFile(file, "an older picture");
      const CommandRun run = RunExport(work, {"SAMPLE.MAP", "link" + extension});
      EXPECT_EQ(run.status, 0) << run.errors;
      EXPECT_EQ(run.errors, "");
      const std::string written = ReadWholeFile(file);
      if (std::string(format) == "pdf") {
        // A PDF carries its creation time.
        EXPECT_EQ(written.substr(0, 5), "%PDF-");
      } else {
        EXPECT_TRUE(written == ReadWholeFile(File("plain" + extension)));
      }
      EXPECT_TRUE(IsSymbolicLink(link));
      EXPECT_FALSE(PathExists(file + ".$$$"));
      EXPECT_FALSE(PathExists(link + ".$$$"));
    }
  }
}

TEST_F(ExportCommandTest, WithoutAnIconFileTheCellsShowAsMissing) {
  std::filesystem::create_directory(File("alone"));
  std::filesystem::copy_file(File("SAMPLE.MAP"), File("alone/SAMPLE.MAP"));
  const CommandRun run = RunExport(work, {"alone/SAMPLE.MAP", "out.png"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors,
            "plotwyn export: alone/SAMPLE.MAP: warning: no icon file (no --icons, no PLOTWY.CFG "
            "naming one beside the map); placed icons show as missing\n");
  EXPECT_EQ(RunExport(work, {"--no-icons", "alone/SAMPLE.MAP", "out.png"}).errors, "");
  // --no-icons reads no icon file, not even a missing or broken one that --icons names.
  for (const char* icons : {"NOSUCH.ICO", "SAMPLE.MAP"}) {
    const CommandRun quiet =
        RunExport(work, {"--no-icons", "--icons", icons, "alone/SAMPLE.MAP", "out.png"});
    EXPECT_EQ(quiet.status, 0) << icons;
    EXPECT_EQ(quiet.errors, "") << icons;
  }
}

// Cells far off the map (possible only in a hand-made file) are left out of the vector
// pictures, as the raster pictures leave them out, with a warning; a cell just off the map's
// edge still shows where it reaches into the picture. The Tiled layer leaves out every cell
// off the map, and says so in the singular or the plural.
TEST_F(ExportCommandTest, CellsOffTheMapAreLeftOutWithAWarning) {
  std::filesystem::create_directory(File("near"));
  std::filesystem::create_directory(File("far"));
  const std::string sample = ReadWholeFile(File("SAMPLE.MAP"));
  const std::string edge = "3\r\nWOODS\r\n";  // column 0, row 3: just off the left edge
  WriteWholeFile(File("near/M.MAP"), sample + edge);
  std::string far = sample + edge;
  for (int column = 60; column < 62; ++column)
    for (int row = 1; row <= 100; ++row)
      far += std::to_string(column * 256 + row) + "\r\nHILLS\r\n";
  far += std::to_string(3 * 256 + 250) + "\r\nTOWN\r\n";
  WriteWholeFile(File("far/M.MAP"), far);
  const std::string prefix = "plotwyn export: far/M.MAP: warning: ";
  for (const char* format : {".svg", ".pdf"}) {
    SCOPED_TRACE(format);
    const CommandRun near =
        RunExport(work, {"--icons", "TERRAIN.ICO", "near/M.MAP", std::string("near") + format});
    EXPECT_EQ(near.status, 0);
    EXPECT_EQ(near.errors, "");
    const CommandRun run =
        RunExport(work, {"--icons", "TERRAIN.ICO", "far/M.MAP", std::string("far") + format});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, prefix + "201 cells lie off the map and are left out of the picture\n");
    EXPECT_EQ(RunExport(work, {"--no-icons", "far/M.MAP", std::string("bare") + format}).errors,
              "");
  }
  EXPECT_TRUE(ReadWholeFile(File("far.svg")) == ReadWholeFile(File("near.svg")));

  WriteWholeFile(File("far/M.MAP"), sample + edge);
  EXPECT_EQ(RunExport(work, {"--icons", "TERRAIN.ICO", "far/M.MAP", "one.tmx"}).errors,
            prefix + "1 cell lies off the map and is left out of the Tiled layer\n");
  WriteWholeFile(File("far/M.MAP"), far);
  EXPECT_EQ(RunExport(work, {"--icons", "TERRAIN.ICO", "far/M.MAP", "all.tmx"}).errors,
            prefix + "202 cells lie off the map and are left out of the Tiled layer\n");
}

TEST_F(ExportCommandTest, HelpDescribesTheCommand) {
  const CommandRun run = RunExport(work, {"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
}

}  // namespace

namespace {

// Good command lines and what they ask for.
TEST(ExportArguments, GoodCommandLines) {
  struct Case {
    std::vector<std::string> words;
    ExportFormat format;
    double scale, aspect;
    bool grid, icons, inverse;
    std::string map, output, icons_file;
  };
  const Case cases[] = {
      {{"a.map", "b.png"}, ExportFormat::Png, 3.0, 1.0, true, true, false, "a.map", "b.png", ""},
      {{"a.map", "B.PCX", "--scale=2.5", "--aspect", "0.775"},
       ExportFormat::Pcx,
       2.5,
       0.775,
       true,
       true,
       false,
       "a.map",
       "B.PCX",
       ""},
      {{"--no-grid", "--no-icons", "--inverse", "--icons", "t.ico", "a.map", "dir.x/b.Svg"},
       ExportFormat::Svg,
       3.0,
       1.0,
       false,
       false,
       true,
       "a.map",
       "dir.x/b.Svg",
       "t.ico"},
      // --format rules over the extension; after -- a word is a file even if it looks like
      // an option.
      {{"--format", "pdf", "--", "--odd.map", "b.png"},
       ExportFormat::Pdf,
       3.0,
       1.0,
       true,
       true,
       false,
       "--odd.map",
       "b.png",
       ""},
  };
  for (const Case& c : cases) {
    ExportRequest request;
    std::string error;
    SCOPED_TRACE(c.output);
    ASSERT_EQ(ParseExportArguments(c.words, request, error), ExportParse::Run) << error;
    EXPECT_EQ(request.format, c.format);
    EXPECT_EQ(request.scale, c.scale);
    EXPECT_EQ(request.aspect, c.aspect);
    EXPECT_EQ(request.grid, c.grid);
    EXPECT_EQ(request.icons, c.icons);
    EXPECT_EQ(request.inverse, c.inverse);
    EXPECT_EQ(request.mapFile, c.map);
    EXPECT_EQ(request.outputFile, c.output);
    EXPECT_EQ(request.iconFile, c.icons_file);
    EXPECT_EQ(CheckExportRanges(request), "");
  }
  ExportRequest request;
  std::string error;
  // A number as the editor's fields take it: blanks before it, none after.
  EXPECT_EQ(ParseExportArguments({"--scale", " 2", "a.map", "b.png"}, request, error),
            ExportParse::Run);
  EXPECT_EQ(request.scale, 2.0);
  EXPECT_EQ(ParseExportArguments({"--scale", "2 ", "a.map", "b.png"}, request, error),
            ExportParse::BadUsage);
  EXPECT_EQ(ParseExportArguments({"a.map", "b.png", "--help"}, request, error), ExportParse::Help);
}

}  // namespace
