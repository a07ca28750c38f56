/*
 * Feeds small hexagonal maps, built as text in memory, to ReadTmxMap and checks the TmxMapData it
 * fills or the problem it reports; the import tests go on from such data, mostly filled in by
 * hand, to a HexMap. The helpers put one good document together from a tileset and a data element,
 * and the reader tests vary one part of it at a time. The packed constants, the generated tiles
 * and the expected cells follow the same run of 50 numbers, so a change to one must be made in the
 * others. Where both import steps run, MapFromTmx comes first and ExtrasFromTmx adds to the same
 * map.
 */
#include "map/tmx_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/companion_file.h"
#include "map/map_file.h"
#include "map/tmx_import.h"

namespace {

// A map of 10 x 5 cells as the export writes it, with the tile numbers 0, 1, 2, 0, 1, 2 …
// row after row from the top: 0 no tile, 1 FOREST, 2 HILL.
const char kCsv[] =
    "0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,"
    "0,1,2,0,1";
// The same 50 numbers as four bytes each, in base64, plain and packed by zlib and gzip.
const char kBase64[] =
    "AAAAAAEAAAACAAAAAAAAAAEAAAACAAAAAAAAAAEAAAACAAAAAAAAAAEAAAACAAAAAAAAAAEAAAACAAAAAAAAAAEAAA"
    "ACAAAAAAAAAAEAAAACAAAAAAAAAAEAAAACAAAAAAAAAAEAAAACAAAAAAAAAAEAAAACAAAAAAAAAAEAAAACAAAAAAAA"
    "AAEAAAACAAAAAAAAAAEAAAACAAAAAAAAAAEAAAACAAAAAAAAAAEAAAACAAAAAAAAAAEAAAACAAAAAAAAAAEAAAA=";
// Packed from the 200 bytes of 50 numbers at four bytes each. They cannot be edited by hand: a new
// cell pattern means packing both again, along with kBase64.
const char kZlib[] = "eJxjYGBgYARiJgYIGKpsABQsADI=";
const char kGzip[] = "H4sIAAAAAAACA2NgYGBgBGImBggYqmwAcymumsgAAAA=";

// Written without a first tile number, because that belongs to the map: Embedded adds it for a
// tileset inside the map, and an external reference carries it itself. Tile ids count from 0, so
// with a first number of 1, id 0 is tile number 1 (FOREST) and id 1 is tile number 2 (HILL).
const char kTileset[] =
    "<tileset name=\"board-icons\" tilewidth=\"60\" tileheight=\"60\" tilecount=\"2\" "
    "columns=\"2\">\n"
    " <image source=\"board-icons.png\" width=\"120\" height=\"60\"/>\n"
    " <tile id=\"0\" type=\"FOREST\"><properties><property name=\"icon\" value=\"FOREST\"/>"
    "</properties></tile>\n"
    " <tile id=\"1\" type=\"HILL\"><properties><property name=\"icon\" value=\"HILL\"/>"
    "</properties></tile>\n"
    "</tileset>\n";

std::string Map(const std::string& tileset, const std::string& data) {
  // The bad input cases find these attributes by their exact text, order and spacing, and replace
  // the first match. The map's size is told from the layer's by the tilewidth that follows it, and
  // the layer's width by the name before it.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<map version=\"1.8\" orientation=\"hexagonal\" renderorder=\"right-down\" width=\"10\" "
         "height=\"5\" tilewidth=\"60\" tileheight=\"60\" infinite=\"0\" hexsidelength=\"30\" "
         "staggeraxis=\"x\" staggerindex=\"even\">\n" +
         tileset + " <layer id=\"1\" name=\"icons\" width=\"10\" height=\"5\">\n  " + data +
         "\n </layer>\n</map>\n";
}

// Makes the tileset fit to stand inside a map by putting the first tile number right after the tag
// name, 8 characters in. The attribute is thus followed by a space and the name, which the case
// that takes it out again relies on.
std::string Embedded() {
  std::string tileset = kTileset;
  return tileset.insert(std::string("<tileset").size(), " firstgid=\"1\"");
}

// The good document that BadInputIsRefusedNamingTheProblem and TurnedTilesAreReadWithAWarning
// alter. No blank may come between the data tags and the numbers, since those tests search for
// text such as ">0,1,2," and ",0,1</data>".
std::string CsvMap() {
  return Map(Embedded(), std::string("<data encoding=\"csv\">") + kCsv + "</data>");
}

// The same cells in the form without an encoding attribute, one element for each cell. An empty
// cell is a tile element without a gid, so cells 0, 1 and 2 become <tile/>, gid 1 and gid 2.
std::string XmlTiles() {
  std::string data = "<data>";
  for (int i = 0; i < 50; ++i)
    data += i % 3 == 0 ? "<tile/>" : "<tile gid=\"" + std::to_string(i % 3) + "\"/>";
  return data + "</data>";
}

// Takes the place of reading a tileset file from disk, so the tests need no files. It knows one
// name, board.tsx; for another it returns false and leaves the reason in problem, which the reader
// is expected to put into its own message.
const TmxTilesetLoader kTilesetFile = [](const std::string& source, std::string& bytes,
                                         std::string& problem) {
  if (source != "board.tsx") {
    problem = "No such file or directory";
    return false;
  }
  // Like a file of its own, the tileset starts with an XML declaration and has no first tile
  // number; the map's reference to it supplies that.
  bytes = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + kTileset;
  return true;
};

// The cells as the reader should give them: row after row from the top, an empty string where
// there is no tile. The last, i = 49, is 49 % 3 = 1 and so FOREST; in all 17 cells are empty, 17
// are FOREST and 16 are HILL.
std::vector<std::string> ExpectedCells() {
  std::vector<std::string> cells;
  for (int i = 0; i < 50; ++i) cells.push_back(i % 3 == 0 ? "" : i % 3 == 1 ? "FOREST" : "HILL");
  return cells;
}

// Each case holds the same map in another form, so one expected result serves them all. The base64
// case also has line breaks and blanks around its data, which the reader must skip.
TEST(TmxReader, EveryLayerEncodingAndBothKindsOfTilesetGiveTheSameCells) {
  const std::string external = " <tileset firstgid=\"1\" source=\"board.tsx\"/>\n";
  const struct {
    const char* what;
    std::string document;
  } cases[] = {
      {"csv", CsvMap()},
      {"xml tiles", Map(Embedded(), XmlTiles())},
      {"base64",
       Map(Embedded(), std::string("<data encoding=\"base64\">\n   ") + kBase64 + "\n  </data>")},
      {"zlib", Map(Embedded(), std::string("<data encoding=\"base64\" compression=\"zlib\">") +
                                   kZlib + "</data>")},
      {"gzip", Map(Embedded(), std::string("<data encoding=\"base64\" compression=\"gzip\">") +
                                   kGzip + "</data>")},
      {"external tileset",
       Map(external, std::string("<data encoding=\"csv\">") + kCsv + "</data>")},
  };
  for (const auto& c : cases) {
    // Adds the case's name to any failure in this pass, as the checks below are the same for each
    // case.
    SCOPED_TRACE(c.what);
    TmxMapData data;
    std::string problem;
    ASSERT_TRUE(ReadTmxMap(c.document, kTilesetFile, data, problem)) << problem;
    EXPECT_EQ(data.columns, 10);
    EXPECT_EQ(data.rows, 5);
    // Must stop the test when it fails, because the next checks index the first layer.
    ASSERT_EQ(data.layers.size(), 1u);
    EXPECT_EQ(data.layers[0].name, "icons");
    EXPECT_EQ(data.layers[0].cells, ExpectedCells());
    EXPECT_TRUE(data.warnings.empty());
  }
}

// Each bad input is the good CSV map with one text replaced.
TEST(TmxReader, BadInputIsRefusedNamingTheProblem) {
  // The problem is a part of the expected message, not the whole of it, so a case names just what
  // tells its refusal from the others.
  const struct {
    const char* from;
    std::string to;
    const char* problem;
  } cases[] = {
      {"</layer>", "</layr>", "not well-formed XML (Start-end tags mismatch on line 10)"},
      {"<map ", "<mop ", "not well-formed XML"},
      {"hexagonal", "orthogonal", "not a hexagonal map (orientation \"orthogonal\")"},
      {"staggeraxis=\"x\"", "staggeraxis=\"y\"", "not staggered as Plotwyn's maps are"},
      {"staggerindex=\"even\"", "staggerindex=\"odd\"", "not staggered as Plotwyn's maps are"},
      {"infinite=\"0\"", "infinite=\"1\"", "an infinite map"},
      {"width=\"10\" height=\"5\" tilewidth", "width=\"102\" height=\"5\" tilewidth",
       "a map of 102 x 5 cells, larger than 100 x 100"},
      {"width=\"10\" height=\"5\" tilewidth", "width=\"10\" height=\"101\" tilewidth",
       "larger than 100 x 100"},
      {"name=\"icons\" width=\"10\"", "name=\"icons\" width=\"12\"",
       "layer \"icons\" is not the map's 10 x 5 cells"},
      {"0,1,2,0,1\"", "0,1,2,0,1,2\"", "holds more tiles than its 50 cells"},
      {",0,1</data>", "</data>", "holds fewer tiles than its 50 cells"},
      {"<data encoding=\"csv\">0,1,2,", "<data encoding=\"csv\">0,3,2,",
       "layer \"icons\", cell 2,5: tile 3 lies outside the tilesets"},
      {"<data encoding=\"csv\">0,1,", "<data encoding=\"csv\">0,x,", "not one in its CSV data"},
      {"<data encoding=\"csv\">0,1,", "<data encoding=\"csv\">0,-1,", "not one in its CSV data"},
      {"encoding=\"csv\"", "encoding=\"hex\"", "unknown data encoding \"hex\""},
      {"<property name=\"icon\" value=\"HILL\"/>", "",
       "tile 1 of tileset \"board-icons\" has no icon property"},
      {"firstgid=\"1\" ", "", "a tileset without a first tile number"},
      {"tile id=\"1\"", "tile id=\"2\"", "has a tile numbered \"2\" outside its 2 tiles"},
  };
  for (const auto& c : cases) {
    // Built anew for each case, so that a document never holds more than one fault and the message
    // can come from that one alone.
    std::string document = CsvMap();
    // The CSV's end is the closing quote of the cases' texts above.
    std::string from = c.from, to = c.to;
    // The case that adds a number ends in a quote, but in the document the numbers are followed by
    // the "<" of </data>. Swapping the last character turns the search for 0,1,2,0,1" into one for
    // 0,1,2,0,1<, which matches at the very end of the data, and the replacement makes 51 numbers
    // for 50 cells. The condition on ",0,1" keeps the attribute cases, which also end in a quote,
    // as they are.
    if (!from.empty() && from.back() == '"' && from.find(",0,1") != std::string::npos) {
      from.back() = '<';
      if (!to.empty()) to.back() = '<';
    }
    const std::size_t at = document.find(from);
    // Without this, a case whose text no longer occurs in the document would go on to replace at
    // npos, which throws and ends the test without naming the case.
    ASSERT_NE(at, std::string::npos) << c.from;
    document.replace(at, from.size(), to);
    TmxMapData data;
    std::string problem;
    EXPECT_FALSE(ReadTmxMap(document, kTilesetFile, data, problem)) << c.from;
    // Both texts are shown on failure, as a refusal for the wrong reason is as much an error here
    // as none. In the case of tile 3, the second number of the data is reported as cell 2,5:
    // columns count from 1 on the left and rows from 1 at the bottom, so the top row of five is
    // row 5.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.from << ": " << problem;
  }
}

// Covers each step from text to tile numbers: a character foreign to base64, then eight characters
// with one of padding, which give 5 bytes where numbers take 4 each, then data that is not packed
// as its attribute claims. The zstd case is refused for its compression's name and the last for
// the chunk inside its data.
TEST(TmxReader, CompressedDataThatIsNotWhatItSaysIsRefused) {
  const struct {
    std::string data;
    const char* problem;
  } cases[] = {
      {"<data encoding=\"base64\">AAAA*AAA</data>", "is not base64"},
      {"<data encoding=\"base64\">AAAAAAE=</data>", "not whole tile numbers"},
      {std::string("<data encoding=\"base64\" compression=\"zlib\">") + kBase64 + "</data>",
       "its zlib data does not unpack"},
      {std::string("<data encoding=\"base64\" compression=\"zstd\">") + kZlib + "</data>",
       "zstd compression is not read"},
      {"<data encoding=\"csv\"><chunk x=\"0\" y=\"0\"/></data>", "is made of chunks"},
  };
  for (const auto& c : cases) {
    TmxMapData data;
    std::string problem;
    EXPECT_FALSE(ReadTmxMap(Map(Embedded(), c.data), kTilesetFile, data, problem));
    EXPECT_NE(problem.find(c.problem), std::string::npos) << c.data << ": " << problem;
  }
  // Shared by the two refusals below. Both compare the whole message, so the second also shows
  // that the text left by the first is replaced and not added to.
  TmxMapData data;
  std::string problem;
  EXPECT_FALSE(ReadTmxMap(kTileset, kTilesetFile, data, problem));
  EXPECT_EQ(problem, "not a Tiled map (its root element is <tileset>)");
  // The loader refuses lost.tsx, and its reason must come back behind the name of the tileset.
  EXPECT_FALSE(ReadTmxMap(Map(" <tileset firstgid=\"1\" source=\"lost.tsx\"/>\n",
                              std::string("<data encoding=\"csv\">") + kCsv + "</data>"),
                          kTilesetFile, data, problem));
  EXPECT_EQ(problem, "tileset lost.tsx: No such file or directory");
}

TEST(TmxReader, TurnedTilesAreReadWithAWarning) {
  std::string document = CsvMap();
  // 2147483649 is 2^31 + 1: Tiled keeps a tile's flips in the top bits of its number, here the
  // highest one. With that bit taken off, tile 1 remains, so the cells must equal those of the
  // unturned map and only the warning tells of the flip.
  document.replace(document.find(">0,1,2,"), 7, ">0,2147483649,2,");  // 1 flipped
  TmxMapData data;
  std::string problem;
  ASSERT_TRUE(ReadTmxMap(document, kTilesetFile, data, problem)) << problem;
  EXPECT_EQ(data.layers[0].cells, ExpectedCells());
  ASSERT_EQ(data.warnings.size(), 1u);
}

// Goes the whole way from document to HexMap, which shows that the reader's order of cells, from
// the top left, is turned into columns and rows counted from the bottom left.
TEST(TmxImport, TheMapHasTheLayersSizeAndCellsOnAShallowTree) {
  TmxMapData data;
  std::string problem;
  ASSERT_TRUE(ReadTmxMap(CsvMap(), kTilesetFile, data, problem)) << problem;
  HexMap map;
  std::vector<std::string> warnings;
  ASSERT_TRUE(MapFromTmx(data, map, problem, warnings)) << problem;
  // The width counts pairs of columns, so 10 columns give 5, while the length is the number of
  // rows as it stands.
  EXPECT_EQ(map.width, 5);
  EXPECT_EQ(map.length, 5);
  // Tiled's top row is row 5; its first cell (column 1) is empty, its second FOREST.
  EXPECT_TRUE(FindCellIcon(MakeCellKey(1, 5), map.root).empty());
  EXPECT_EQ(FindCellIcon(MakeCellKey(2, 5), map.root).str(), "FOREST");
  EXPECT_EQ(FindCellIcon(MakeCellKey(3, 5), map.root).str(), "HILL");
  // The last cell of the data, index 49, is the bottom row's tenth: 49 % 3 = 1, a FOREST.
  EXPECT_EQ(FindCellIcon(MakeCellKey(10, 1), map.root).str(), "FOREST");
  int cells = 0;
  ForEachCellPreOrder(map.root, [&](const MapCell&) { ++cells; });
  // Only cells with an icon go into the tree: 50 less the 17 empty ones.
  EXPECT_EQ(cells, 33);
  ClearMap(map.root);
}

// Counts the levels of a tree, 0 for none and 1 for a single node, by taking the deeper side at
// each node.
int Depth(const MapNode* node) {
  return node == nullptr ? 0 : 1 + std::max(Depth(node->left), Depth(node->right));
}

// Takes 100 x 100 cells in order of column and row and inserts them in the order that
// ShallowInsertionOrder gives. No binary tree of 10,000 nodes can have fewer than 14 levels, since
// 13 hold at most 2^13 - 1 = 8,191.
TEST(TmxImport, AFullMapIsAsDeepAsABalancedTree) {
  std::vector<MapCell> cells;
  for (int column = 1; column <= 100; ++column)
    for (int row = 1; row <= 100; ++row) cells.push_back({MakeCellKey(column, row), "X"});
  HexMap map;
  for (const MapCell& cell : ShallowInsertionOrder(cells)) ASSERT_TRUE(InsertCell(cell, map.root));
  EXPECT_EQ(Depth(map.root), 14);  // 2^14 > 10,000 > 2^13
  std::vector<CellKey> keys;
  ForEachCellPreOrder(map.root, [&](const MapCell& cell) { keys.push_back(cell.key); });
  // The depth alone would not show a cell lost in the reordering; the count does.
  EXPECT_EQ(keys.size(), 10000u);
  ClearMap(map.root);
}

// One case for each rule: an odd count cannot be split into pairs of columns, 8 columns are too
// few, and so are 4 rows.
TEST(TmxImport, SizesThatNoPlotwynMapHasAreRefused) {
  const struct {
    int columns, rows;
    const char* problem;
  } cases[] = {
      {11, 5, "an odd number of columns (11)"},
      {8, 5, "a map of 8 x 5 cells; Plotwyn's maps have 10 to 100 columns and 5 to 100 rows"},
      {10, 4, "a map of 10 x 4 cells"},
  };
  for (const auto& c : cases) {
    TmxMapData data;
    data.columns = c.columns;
    data.rows = c.rows;
    // The layer has exactly the cells that the size asks for, so that nothing but the size itself
    // can be the reason for the refusal.
    data.layers.push_back({"icons", std::vector<std::string>(c.columns * c.rows)});
    HexMap map;
    std::string problem;
    std::vector<std::string> warnings;
    EXPECT_FALSE(MapFromTmx(data, map, problem, warnings));
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

TEST(TmxImport, ALongIconNameIsCutWithAWarning) {
  TmxMapData data;
  data.columns = 10;
  data.rows = 5;
  data.layers.push_back({"icons", std::vector<std::string>(50)});
  // Index 45 is 4 full rows of 10 and 5 more, which is why the icon is looked up at 6,1 below.
  data.layers[0].cells[45] = "WATERFALL";  // bottom row, column 6
  HexMap map;
  std::string problem;
  std::vector<std::string> warnings;
  ASSERT_TRUE(MapFromTmx(data, map, problem, warnings));
  // The first 8 of the name's 9 letters are kept and the cell is still filled; the warning carries
  // the full name.
  EXPECT_EQ(FindCellIcon(MakeCellKey(6, 1), map.root).str(), "WATERFAL");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"WATERFALL\" is longer than 8 characters"), std::string::npos);
  ClearMap(map.root);
}

// Polylines and texts as a user may draw them in Tiled, on a 5 x 5 map whose tiles are 20
// pixels square: a pixel is a map unit, y down from the map's top at 110 units, so the
// centre of cell 1,1 is at (10, 100) and of cell 3,1 at (40, 100).
TEST(TmxImport, ObjectsAreSnappedToCellsAndEdgesAndTheRestIsToldAbout) {
  TmxMapData data;
  data.columns = 10;
  data.rows = 5;
  // The size of a tile turns pixels into map units. Five rows of 20 and half a tile for the
  // shifted columns make the height of 110; columns lie 15 apart, which puts column 3 at 10 + 2 x
  // 15 = 40.
  data.tileWidth = data.tileHeight = 20;
  data.layers.push_back({"icons", std::vector<std::string>(50)});
  // The first layer fills the map's own tree, and this one becomes layer 2 of the extras, which is
  // why its icon is written as "icon 2" below.
  data.layers.push_back({"towns", std::vector<std::string>(50)});
  data.layers[1].cells[0] = "CASTLE";  // the top row's first cell: 1,5
  data.polylines = {
      // Two points, the cell between them filled in along the line; the class in capitals.
      {"paths", "Old Road", "Road", {{10, 100}, {40, 100}}, false},
      // The second line the export draws for a road is no second road.
      {"paths", "Old Road", "road", {{11, 101}, {41, 101}}, false},
      // From far left of the map, snapped to its cell 1,3 with a warning, up to 1,5.
      {"paths", "", "river", {{-60, 60}, {10, 20}}, false},
      {"paths", "", "trail", {{10, 100}, {12, 98}}, false},
      {"paths", "", "fence", {{10, 100}, {40, 100}}, false},
      // The top edge of cell 1,1 is the bottom edge of 1,2; the next segment, the upper
      // right edge of 1,1, keeps both on that cell. A lone edge takes the lower cell.
      {"paths", "", "river-side", {{5, 90}, {15, 90}, {20, 100}}, false},
      {"paths", "", "border", {{35, 70}, {45, 70}}, false},
      // Far below the map: the nearest edge of the bottom row, with a warning.
      {"paths", "", "border", {{10, 5000}, {20, 5000}}, false},
  };
  // A text's cell is the one under the middle of its box: for Ford 45 + 60 / 2 = 75 across and 95
  // + 10 / 2 = 100 down, within cell 5,1, whose centre is at (70, 100). The text on the layer
  // "numbers" must give neither a label nor a warning.
  data.texts = {
      {"numbers", "0101", 0, 95, 20, 10},
      {"labels", "Ford", 45, 95, 60, 10, 6},   // its box's middle over cell 5,1
      {"labels", "Mill", 60, 92, 20, 10, 40},  // the same cell, a second label
  };
  // The companion's lines that the export writes as the map's properties; a scheme that
  // cannot be drawn is left out, and the next one counts.
  data.properties = {{"author", "me"},
                     {"numbering", "\"%q\""},
                     {"revealed", "2,1 1,1"},
                     {"numbering", "\"%C%r\" rows-from top"}};
  HexMap map;
  std::string problem;
  std::vector<std::string> warnings;
  ASSERT_TRUE(MapFromTmx(data, map, problem, warnings)) << problem;
  // Adds layers, paths, sides, labels and properties to the map that MapFromTmx has just set up,
  // with its warnings going to the same list.
  ASSERT_TRUE(ExtrasFromTmx(data, map, problem, warnings)) << problem;
  // Comparing the written companion text checks all the extras at once, their order included. The
  // river's start at (-60, 60) is level with row 3, so it begins at 1,3; the lone border at height
  // 70 is the top of 3,2, whose centre is at 80; and the revealed cells, given as 2,1 1,1, come
  // out sorted.
  EXPECT_EQ(CompanionText(map.extras),
            "PLOTWYNMPX1.0\r\n"
            "layer 2 \"towns\"\r\n"
            "icon 2 1,5 CASTLE\r\n"
            "path road 1,1 2,1 3,1 \"Old Road\"\r\n"
            "path river 1,3 1,4 1,5\r\n"
            "side river 1,1 N NE\r\n"
            "side border 3,2 N\r\n"
            "side border 1,1 S\r\n"
            "label 5,1 \"Ford\" small centre\r\n"
            "reveal 1,1 2,1\r\n"
            "numbering \"%C%r\" rows-from top\r\n");
  // The whole list is compared, so the order counts too: warnings about a single object first,
  // then the totals. The border at 5000 has both its ends far off but is one edge and is counted
  // once.
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "a trail within one cell is left out",
                          "the text \"Mill\" is a second label of cell 5,1 and is left out",
                          "the map property numbering is left out: the numbering scheme "
                          "cannot be drawn: unknown %q in \"%q\"",
                          "1 polylines of no kind Plotwyn draws (river, road, trail, border, "
                          "river-side) are left out",
                          "1 points of paths lie far from any cell and were snapped to the "
                          "nearest",
                          "1 points of sides lie far from any cell and were snapped to the "
                          "nearest",
                      }));
  // The extras are released on their own, as ClearMap is given just the tree of the first layer.
  ClearExtras(map.extras);
  ClearMap(map.root);
}

// MapFromTmx accepts the ten layers, and the limit is met only in ExtrasFromTmx. After that
// refusal the map must have no extras at all, not the first few layers.
TEST(TmxImport, MoreTileLayersThanAMapHasAreRefused) {
  TmxMapData data;
  data.columns = 10;
  data.rows = 5;
  data.tileWidth = data.tileHeight = 20;
  for (int i = 0; i < 10; ++i) data.layers.push_back({"l", std::vector<std::string>(50)});
  HexMap map;
  std::string problem;
  std::vector<std::string> warnings;
  ASSERT_TRUE(MapFromTmx(data, map, problem, warnings));
  EXPECT_FALSE(ExtrasFromTmx(data, map, problem, warnings));
  EXPECT_EQ(problem, "10 tile layers; a Plotwyn map has at most 9");
  EXPECT_FALSE(HasExtras(map.extras));
  ClearMap(map.root);
}

}  // namespace
