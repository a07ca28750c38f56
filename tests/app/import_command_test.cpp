// plotwyn import end to end: maps exported, changed and saved by Tiled's own writer, and
// read back; bad Tiled maps refused with one line and no file written.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/command_fixture.h"
#include "support/test_support.h"

namespace {

const std::string kExtras = std::string(PLOTWYN_TEST_DATA) + "/app_data/extras/";

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

// A map file's size and its cells as "KEY NAME" lines in key order: what a map holds,
// whatever order its file lists the cells in.
std::string MapContent(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : text) {
    if (c == '\r') continue;
    if (c != '\n') {
      line += c;
      continue;
    }
    lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) lines.push_back(line);
  if (lines.size() < 3) return "not a map";
  std::vector<std::pair<int, std::string>> cells;
  for (std::size_t i = 3; i + 1 < lines.size(); i += 2)
    cells.emplace_back(std::stoi(lines[i]), lines[i + 1]);
  std::sort(cells.begin(), cells.end());
  std::string out = lines[0] + " " + lines[1] + " x " + lines[2] + "\n";
  for (const auto& [key, name] : cells) out += std::to_string(key) + " " + name + "\n";
  return out;
}

// The tile numbers of a CSV layer as base64 of their four little-endian bytes each, packed
// by zlib or gzip: the data as Tiled writes it in those formats.
std::string PackedLayer(const std::string& csv, bool gzip) {
  std::string raw;
  for (std::size_t at = 0; at < csv.size();) {
    const std::size_t end = std::min(csv.find(',', at), csv.size());
    const unsigned long gid = std::stoul(csv.substr(at, end - at));
    for (int k = 0; k < 4; ++k) raw += static_cast<char>(gid >> (8 * k) & 0xFF);
    at = end + 1;
  }
  z_stream stream{};
  deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
  std::string packed(deflateBound(&stream, raw.size()) + 32, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(raw.data());
  stream.avail_in = static_cast<uInt>(raw.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < packed.size(); i += 3) {
    const std::size_t held = std::min<std::size_t>(3, packed.size() - i);
    unsigned bits = 0;
    for (std::size_t k = 0; k < 3; ++k)
      bits = bits << 8 | (k < held ? static_cast<unsigned char>(packed[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k)
      out += k <= held ? alphabet[bits >> (18 - 6 * k) & 63] : '=';
  }
  return out;
}

class ImportCommandTest : public ExamplesWorkDirTest {
 protected:
  // Tiled's own writer re-saves a map, as a user's Save in Tiled does.
  bool Resave(const std::string& from, const std::string& to, const std::string& options = "") {
    return Shell("cd " + work + " && QT_QPA_PLATFORM=offscreen tiled " + options +
                 " --export-map tmx " + from + " " + to + " >/dev/null 2>&1");
  }
};

TEST_F(ImportCommandTest, ExportedMapsComeBackTheSameThroughTiledsOwnWriter) {
  ASSERT_EQ(RunCommand(work, {"export", "--numbers", "SAMPLE.MAP", "board.tmx"}).status, 0);
  const std::string original = MapContent(ReadWholeFile(File("SAMPLE.MAP")));
  // Tiled writes a layer in the format it read it in: CSV as exported, base64 packed by
  // zlib or gzip as a user may choose in Tiled.
  const std::string exported = ReadWholeFile(File("board.tmx"));
  const std::regex csv("<data encoding=\"csv\">\n([^<]*)</data>");
  std::smatch data;
  ASSERT_TRUE(std::regex_search(exported, data, csv));
  std::string numbers = data[1];
  numbers.erase(std::remove(numbers.begin(), numbers.end(), '\n'), numbers.end());
  for (const bool gzip : {false, true})
    WriteWholeFile(File(gzip ? "gzip.tmx" : "zlib.tmx"),
                   std::regex_replace(exported, csv,
                                      std::string("<data encoding=\"base64\" compression=\"") +
                                          (gzip ? "gzip" : "zlib") + "\">" +
                                          PackedLayer(numbers, gzip) + "</data>"));
  ASSERT_TRUE(Resave("board.tmx", "tiled.tmx"));
  ASSERT_TRUE(Resave("board.tmx", "embedded.tmx", "--embed-tilesets"));
  ASSERT_TRUE(Resave("zlib.tmx", "tiled-zlib.tmx"));
  ASSERT_TRUE(Resave("gzip.tmx", "tiled-gzip.tmx", "--embed-tilesets"));
  EXPECT_NE(ReadWholeFile(File("embedded.tmx")).find("<tile id=\"0\""), std::string::npos);
  EXPECT_NE(ReadWholeFile(File("tiled-zlib.tmx")).find("compression=\"zlib\""), std::string::npos);
  EXPECT_NE(ReadWholeFile(File("tiled-gzip.tmx")).find("compression=\"gzip\""), std::string::npos);
  for (const char* tmx :
       {"board.tmx", "tiled.tmx", "embedded.tmx", "tiled-zlib.tmx", "tiled-gzip.tmx"}) {
    SCOPED_TRACE(tmx);
    const CommandRun run = RunCommand(work, {"import", tmx, "BACK.MAP"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(MapContent(ReadWholeFile(File("BACK.MAP"))), original);
    std::filesystem::remove(File("BACK.MAP"));
  }
}

TEST_F(ImportCommandTest, TheImportedMapLoadsAndExportsAsTheOriginal) {
  ASSERT_EQ(RunCommand(work, {"export", "SAMPLE.MAP", "board.tmx"}).status, 0);
  ASSERT_EQ(RunCommand(work, {"import", "board.tmx", "BACK.MAP"}).status, 0);
  ASSERT_EQ(RunCommand(work, {"export", "SAMPLE.MAP", "a.pcx"}).status, 0);
  ASSERT_EQ(RunCommand(work, {"export", "BACK.MAP", "b.pcx"}).status, 0);
  EXPECT_EQ(ReadWholeFile(File("a.pcx")), ReadWholeFile(File("b.pcx")));
}

TEST_F(ImportCommandTest, BadInputGetsOneLineAndWritesNothing) {
  ASSERT_EQ(RunCommand(work, {"export", "SAMPLE.MAP", "board.tmx"}).status, 0);
  const std::string good = ReadWholeFile(File("board.tmx"));
  const std::string tileset = ReadWholeFile(File("board.tsx"));
  const std::string icons = ReadWholeFile(File("TERRAIN.ICO"));
  const auto changed = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  WriteWholeFile(File("broken.tmx"), good.substr(0, good.size() / 2));
  WriteWholeFile(File("square.tmx"), changed("hexagonal", "orthogonal"));
  WriteWholeFile(File("wide.tmx"), changed("width=\"30\"", "width=\"120\""));
  WriteWholeFile(File("unknown.tmx"),
                 changed("<data encoding=\"csv\">\n37,", "<data encoding=\"csv\">\n99,"));
  WriteWholeFile(File("lost.tmx"), changed("board.tsx", "gone.tsx"));
  WriteWholeFile(File("KEPT.MAP"), "the old map");
  const std::string p = "plotwyn import: ";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"broken.tmx", "OUT.MAP"}, 1, p + "broken.tmx: not well-formed XML ("},
      {{"square.tmx", "OUT.MAP"},
       1,
       p + "square.tmx: not a hexagonal map (orientation \"orthogonal\")"},
      {{"wide.tmx", "OUT.MAP"}, 1, p + "wide.tmx: a map of 120 x 20 cells, larger than 100 x 100"},
      {{"unknown.tmx", "KEPT.MAP"},
       1,
       p + "unknown.tmx: layer \"icons\", cell 1,20: tile 99 lies outside the tilesets"},
      {{"lost.tmx", "OUT.MAP"}, 1, p + "lost.tmx: tileset gone.tsx: No such file or directory"},
      {{"missing.tmx", "OUT.MAP"}, 1, p + "missing.tmx: No such file or directory"},
      {{"--frobnicate", "board.tmx", "OUT.MAP"}, 2, p + "unknown option --frobnicate"},
      {{"board.tmx"}, 2, p + "missing the OUT.MAP argument"},
      {{"board.tmx", "board.tmx"},
       2,
       p + "board.tmx: is the Tiled map itself; choose another OUT.MAP"},
      // The tileset and the icon file are read too.
      {{"board.tmx", "board.tsx"}, 2, p + "board.tsx: is an input file; choose another OUT.MAP"},
      {{"board.tmx", "TERRAIN.ICO"},
       2,
       p + "TERRAIN.ICO: is an input file; choose another OUT.MAP"},
      {{"--icons", "KEPT.MAP", "board.tmx", "KEPT.MAP"},
       2,
       p + "KEPT.MAP: is an input file; choose another OUT.MAP"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"import"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CommandRun run = RunCommand(work, args);
    EXPECT_EQ(run.status, c.status) << c.message;
    EXPECT_EQ(run.errors.rfind(c.message, 0), 0u) << run.errors;
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_FALSE(PathExists(File("OUT.MAP"))) << c.message;
  }
  EXPECT_EQ(ReadWholeFile(File("KEPT.MAP")), "the old map");
  EXPECT_EQ(ReadWholeFile(File("board.tmx")), good);
  EXPECT_EQ(ReadWholeFile(File("board.tsx")), tileset);
  EXPECT_EQ(ReadWholeFile(File("TERRAIN.ICO")), icons);
}

TEST_F(ImportCommandTest, IconsTheLibraryLacksAreAWarningThatStrictMakesAFailure) {
  ASSERT_EQ(RunCommand(work, {"export", "SAMPLE.MAP", "board.tmx"}).status, 0);
  WriteWholeFile(File("FEW.ICO"), "ICONVER1.0\r\n");
  CommandRun run = RunCommand(work, {"import", "--icons", "FEW.ICO", "board.tmx", "BACK.MAP"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors.rfind("plotwyn import: board.tmx: warning: icons not in FEW.ICO: ", 0), 0u)
      << run.errors;
  run = RunCommand(work, {"import", "--strict", "--icons=FEW.ICO", "board.tmx", "OTHER.MAP"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.errors.find("--strict: 1 warning; nothing written"), std::string::npos);
  EXPECT_FALSE(PathExists(File("OTHER.MAP")));
  // The library beside the map, named in its PLOTWY.CFG, holds them all.
  run = RunCommand(work, {"import", "--strict", "board.tmx", "THIRD.MAP"});
  EXPECT_EQ(run.status, 0) << run.errors;
}

// A layer, a path, a side and a label added by hand as Tiled writes them, re-saved by
// Tiled's own writer, come back into the companion; the numbers the export wrote are no
// labels.
TEST_F(ImportCommandTest, LayersPathsSidesAndLabelsAddedInTiledComeBackIntoTheCompanion) {
  WriteWholeFile(File("five.map"), "HEXMAPVER1.0\r\n5\r\n5\r\n770\r\nFOREST\r\n");
  ASSERT_EQ(RunCommand(work, {"export", "--numbers", "five.map", "board.tmx"}).status, 0);
  std::string tmx = ReadWholeFile(File("board.tmx"));
  // Layer "towns": tile 1 (FOREST) at Plotwyn's cell 4,2, Tiled's x 3, y 3.
  std::string towns;
  for (int i = 0; i < 50; ++i)
    towns += std::string(i == 3 * 10 + 3 ? "1" : "0") + (i < 49 ? "," : "");
  // At scale 3 a map unit is 3 pixels and the map's top (110 units) is y 0: the centre of
  // cell 1,1 is (30, 300), of 2,1 (75, 270), of 3,1 (120, 300); the north edge of 3,3 runs
  // from (105, 150) to (135, 150); the centre of 5,3 is (210, 180).
  const std::string added =
      " <layer id=\"3\" name=\"towns\" width=\"10\" height=\"5\">\n  <data encoding=\"csv\">\n" +
      towns +
      "\n</data>\n </layer>\n"
      " <objectgroup id=\"4\" name=\"paths\">\n"
      "  <object id=\"900\" name=\"Old Road\" type=\"road\" x=\"30\" y=\"300\">\n"
      "   <polyline points=\"0,0 45,-30 91,1\"/>\n  </object>\n"
      "  <object id=\"901\" type=\"border\" x=\"105\" y=\"151\">\n"
      "   <polyline points=\"0,0 30,-1\"/>\n  </object>\n"
      "  <object id=\"902\" x=\"180\" y=\"170\" width=\"60\" height=\"20\">\n"
      "   <text wrap=\"1\">Oxford</text>\n  </object>\n"
      " </objectgroup>\n";
  tmx.insert(tmx.rfind("</map>"), added);
  WriteWholeFile(File("hand.tmx"), tmx);
  ASSERT_TRUE(Resave("hand.tmx", "resaved.tmx"));
  EXPECT_NE(ReadWholeFile(File("resaved.tmx")).find("Oxford"), std::string::npos);
  const CommandRun run = RunCommand(work, {"import", "resaved.tmx", "BACK.MAP"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(MapContent(ReadWholeFile(File("BACK.MAP"))),
            MapContent(ReadWholeFile(File("five.map"))));
  EXPECT_EQ(ReadWholeFile(File("BACK.MPX")),
            "PLOTWYNMPX1.0\r\n"
            "layer 2 \"towns\"\r\n"
            "icon 2 4,2 FOREST\r\n"
            "path road 1,1 2,1 3,1 \"Old Road\"\r\n"
            "side border 3,3 N\r\n"
            "label 5,3 \"Oxford\" small centre\r\n");
  // The map exported without them and imported over BACK.MAP takes the old companion away.
  ASSERT_EQ(RunCommand(work, {"import", "board.tmx", "BACK.MAP"}).status, 0);
  EXPECT_FALSE(PathExists(File("BACK.MPX")));
}

// Every kind of extra the export writes (a named layer, each kind of path, both kinds of
// side on several edges of a cell, labels of each size and place, the numbering scheme and
// the revealed cells) comes back as it was,
// straight from the export and after Tiled's writer, at two scales.
TEST_F(ImportCommandTest, TheCompanionComesBackFromTheExportedMap) {
  for (const char* name : {"STYLES.MAP", "STYLES.MPX", "STYLES.ICO"})
    std::filesystem::copy_file(kExtras + name, File(name));
  // The numbering scheme and the revealed cells, which no layer of a Tiled map shows.
  const std::string own =
      "numbering \"%C%1r\" first-row 0 rows-from top position bottom\r\n"
      "reveal 1,1 1,2 2,1 2,2 3,1 3,2 4,1 4,2 5,1 5,2 6,1 6,2 7,1 7,2 8,1 9,1\r\n"
      "reveal 10,1\r\n";
  WriteWholeFile(File("STYLES.MPX"), ReadWholeFile(File("STYLES.MPX")) + own);
  std::string expected = ReadWholeFile(File("STYLES.MPX"));
  const std::size_t comment = expected.find("# ");
  expected.erase(comment, expected.find('\n', comment) + 1 - comment);
  // Each line is written anew, without the place a label has when none is named.
  expected.replace(expected.find(" large below"), 12, " large");
  for (const char* scale : {"3", "1"}) {
    SCOPED_TRACE(scale);
    ASSERT_EQ(RunCommand(work, {"export", "--icons", "STYLES.ICO", "--scale", scale, "--numbers",
                                "STYLES.MAP", "styles.tmx"})
                  .status,
              0);
    ASSERT_TRUE(Resave("styles.tmx", "resaved.tmx"));
    for (const char* tmx : {"styles.tmx", "resaved.tmx"}) {
      SCOPED_TRACE(tmx);
      const CommandRun run = RunCommand(work, {"import", "--icons", "STYLES.ICO", tmx, "BACK.MAP"});
      EXPECT_EQ(run.status, 0);
      EXPECT_EQ(run.errors, "");
      EXPECT_EQ(MapContent(ReadWholeFile(File("BACK.MAP"))),
                MapContent(ReadWholeFile(File("STYLES.MAP"))));
      EXPECT_EQ(ReadWholeFile(File("BACK.MPX")), expected);
    }
  }
}

}  // namespace
