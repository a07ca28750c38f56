/*
 * Turns the text of a Tiled XML map into a TmxMapData, checking each part before it is stored.
 * ReadTmxMap parses the document and passes one Reader through the layout, the tilesets and the
 * layers, in that order: layers are measured against the map's size, and their tile numbers are
 * looked up in the tilesets. A tile layer goes from encoded text to 32-bit tile numbers and from
 * those to icon names, while objects become polylines and texts. The first failure writes the
 * problem text and returns false through all callers, so the map may then be partly filled.
 */
#include "map/tmx_reader.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>

namespace {

// The high bits of a tile's number say how Tiled turned it: flipped three ways, and turned
// by 120 degrees on hexagonal maps.
constexpr std::uint32_t kTurnBits = 0xF0000000u;

// One tileset's share of the map's tile numbers: firstGid up to firstGid + count - 1. Icons is
// keyed by the tile's own id, which is the map's number less firstGid, and tiles without an icon
// property have no entry.
struct Tileset {
  std::uint32_t firstGid = 0;
  std::uint32_t count = 0;
  std::string name;
  std::map<std::uint32_t, std::string> icons;  // tile id -> its icon property
};

// State shared by the reading steps of one ReadTmxMap call. Map and problem are references to the
// caller's objects, so what is stored here is stored there at once.
struct Reader {
  std::vector<Tileset> tilesets;  // by first gid, ascending
  TmxMapData& map;
  std::string& problem;
  bool turnedTiles = false;

  // Returns false in every case, so a step can set the problem and leave in one statement.
  bool Fail(std::string text) {
    problem = std::move(text);
    return false;
  }
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A whole number attribute; false when it is missing or not one.
bool ReadInt(const pugi::xml_node& node, const char* name, long long& value) {
  // Three tests are needed together: end == text catches an empty value, a leftover character
  // catches "12px", and errno, cleared beforehand, catches a number too big for long long, which
  // strtoll would otherwise hand back as the nearest limit. Value may have been overwritten even
  // when the result is false.
  const pugi::xml_attribute attribute = node.attribute(name);
  if (attribute.empty()) return false;
  const char* text = attribute.value();
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(text, &end, 10);
  return end != text && *end == '\0' && errno == 0;
}

// Reads a decimal attribute, with a missing one counting as 0 but an empty or malformed one as an
// error. The range test also turns away infinities and NaN, since a comparison with NaN is false.
bool ReadReal(const pugi::xml_node& node, const char* name, double& value) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (attribute.empty()) {
    value = 0;
    return true;  // Tiled leaves out a position of 0
  }
  const char* text = attribute.value();
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0' && value > -1e7 && value < 1e7;
}

std::string LineOf(std::string_view document, std::ptrdiff_t offset) {
  const auto end = document.begin() + std::clamp<std::ptrdiff_t>(
                                          offset, 0, static_cast<std::ptrdiff_t>(document.size()));
  return std::to_string(std::count(document.begin(), end, '\n') + 1);
}

// The tiles of a <tileset> element (embedded, or the root of a TSX file).
bool ReadTilesetTiles(Reader& reader, const pugi::xml_node& node, Tileset& tileset) {
  tileset.name = node.attribute("name").value();
  long long count = 0;
  // Count is bounded before it is narrowed to 32 bits; 1 << 20 itself is still accepted. The ids
  // below are tested against the same count, so an id in icons is always less than tileset.count.
  if (!ReadInt(node, "tilecount", count) || count < 0 || count > 1 << 20)
    return reader.Fail("tileset " + Quoted(tileset.name) + " has no tile count");
  tileset.count = static_cast<std::uint32_t>(count);
  for (const pugi::xml_node& tile : node.children("tile")) {
    long long id = 0;
    if (!ReadInt(tile, "id", id) || id < 0 || id >= count)
      return reader.Fail("tileset " + Quoted(tileset.name) + " has a tile numbered " +
                         Quoted(tile.attribute("id").value()) + " outside its " +
                         std::to_string(count) + " tiles");
    for (const pugi::xml_node& property : tile.child("properties").children("property"))
      if (std::string_view(property.attribute("name").value()) == "icon") {
        // A long text is kept as an element's text, a short one as its value.
        const pugi::xml_attribute value = property.attribute("value");
        // A repeated icon property, or a second tile element with the same id, replaces the
        // earlier name.
        tileset.icons[static_cast<std::uint32_t>(id)] =
            value.empty() ? property.text().get() : value.value();
      }
  }
  return true;
}

// Reads one tileset element of the map and adds it to the reader. The first tile number comes from
// the map's element even for an external tileset, because it belongs to the map's numbering; name,
// count and tiles then come from the external file's root.
bool ReadTileset(Reader& reader, const pugi::xml_node& node, const TmxTilesetLoader& load) {
  Tileset tileset;
  long long first = 0;
  if (!ReadInt(node, "firstgid", first) || first < 1 || first >= kTurnBits)
    return reader.Fail("a tileset without a first tile number (firstgid)");
  tileset.firstGid = static_cast<std::uint32_t>(first);
  const std::string source = node.attribute("source").value();
  if (source.empty()) {
    if (!ReadTilesetTiles(reader, node, tileset)) return false;
  } else {
    std::string bytes, problem;
    // An empty loader is tested first, since calling an empty std::function throws. Maps with
    // external tilesets then fail with "not read", while embedded ones need no loader.
    if (!load || !load(source, bytes, problem))
      return reader.Fail("tileset " + source + ": " + (problem.empty() ? "not read" : problem));
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
    if (!parsed)
      return reader.Fail("tileset " + source + ": not well-formed XML (" + parsed.description() +
                         " on line " + LineOf(bytes, parsed.offset) + ")");
    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != "tileset")
      return reader.Fail("tileset " + source + ": not a Tiled tileset");
    if (!ReadTilesetTiles(reader, root, tileset)) return false;
  }
  reader.tilesets.push_back(std::move(tileset));
  return true;
}

// The icon of tile number Gid; Problem says why there is none.
bool IconOfTile(Reader& reader, std::uint32_t gid, std::string& icon) {
  // The turn bits must go before the lookup, or the number would lie far outside its tileset. The
  // tile is kept unturned, and the flag leads to one warning for the whole map rather than one for
  // each cell.
  if (gid & kTurnBits) reader.turnedTiles = true;
  gid &= ~kTurnBits;
  if (gid == 0) {
    icon.clear();
    return true;
  }
  // The owner is the tileset with the greatest first number not above gid. All of them are looked
  // at, so the result does not rest on their order in the document. With tilesets starting at 1
  // (10 tiles) and 11 (5 tiles), gid 12 is tile 1 of the second, and 16 is refused because 16 - 11
  // is not below 5.
  const Tileset* owner = nullptr;
  for (const Tileset& tileset : reader.tilesets)
    if (tileset.firstGid <= gid && (owner == nullptr || tileset.firstGid > owner->firstGid))
      owner = &tileset;
  if (owner == nullptr || gid - owner->firstGid >= owner->count)
    return reader.Fail("tile " + std::to_string(gid) + " lies outside the tilesets");
  const auto at = owner->icons.find(gid - owner->firstGid);
  // A missing icon matters only here, when a layer uses the tile; a tileset may hold tiles without
  // one. An empty name is refused too, as it would read as a cell with no tile.
  if (at == owner->icons.end() || at->second.empty())
    return reader.Fail("tile " + std::to_string(gid - owner->firstGid) + " of tileset " +
                       Quoted(owner->name) + " has no icon property");
  icon = at->second;
  return true;
}

// The 6-bit value of a character in the standard base64 alphabet, or -1 for one outside it.
// Padding and white space are dealt with by DecodeBase64 before it calls this.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Appends the decoded bytes, passing over white space and refusing data after the first '='. Held
// counts the bits not yet written out, and 8 of them make a byte. "AQAAAA==" has six data
// characters, 36 bits: they give the bytes 1, 0, 0, 0, and the last 4 bits are dropped.
bool DecodeBase64(std::string_view text, std::string& bytes) {
  std::uint32_t bits = 0;
  int held = 0;
  bool ended = false;
  for (const char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      ended = true;
      continue;
    }
    const int value = Base64Value(c);
    if (value < 0 || ended) return false;
    bits = bits << 6 | static_cast<std::uint32_t>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes += static_cast<char>(bits >> held & 0xFF);
    }
  }
  return true;
}

// Inflates gzip or zlib data to at most Most bytes (one more tells that there is more).
bool Inflate(const std::string& packed, std::size_t most, std::string& bytes) {
  z_stream stream{};
  if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;  // +32: gzip or zlib header
  // The buffer's fixed size bounds the memory used, however much the packed data would expand to.
  bytes.assign(most + 1, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = reinterpret_cast<Bytef*>(bytes.data());
  stream.avail_out = static_cast<uInt>(bytes.size());
  const int end = inflate(&stream, Z_FINISH);
  bytes.resize(bytes.size() - stream.avail_out);
  inflateEnd(&stream);
  // A full buffer counts as success even though the stream has not ended, so that the caller can
  // judge the length. Z_BUF_ERROR with room left means the input ran out early, and that fails.
  return end == Z_STREAM_END || (end == Z_BUF_ERROR && stream.avail_out == 0);
}

// The tile numbers of a layer's <data>, in any of Tiled's encodings.
bool ReadLayerNumbers(Reader& reader, const pugi::xml_node& data, const std::string& layer,
                      std::size_t cells, std::vector<std::uint32_t>& numbers) {
  const std::string encoding = data.attribute("encoding").value();
  const std::string compression = data.attribute("compression").value();
  const std::string where = "layer " + Quoted(layer);
  if (!data.child("chunk").empty()) return reader.Fail(where + " is made of chunks");
  if (encoding.empty()) {
    for (const pugi::xml_node& tile : data.children("tile")) {
      long long gid = 0;
      if (tile.attribute("gid").empty())
        gid = 0;
      else if (!ReadInt(tile, "gid", gid) || gid < 0 || gid > 0xFFFFFFFFll)
        return reader.Fail(where + ": a tile number that is not one");
      numbers.push_back(static_cast<std::uint32_t>(gid));
      // One number beyond the cells is enough to prove the layer too long, so reading stops there
      // and the count test at the end reports it.
      if (numbers.size() > cells) break;
    }
  } else if (encoding == "csv") {
    const std::string text = data.text().get();
    const char* at = text.c_str();
    while (*at != '\0' && numbers.size() <= cells) {
      while (*at == ',' || *at == ' ' || *at == '\n' || *at == '\r' || *at == '\t') ++at;
      if (*at == '\0') break;
      char* end = nullptr;
      errno = 0;
      const unsigned long long gid = std::strtoull(at, &end, 10);
      // The signs are tested by hand because strtoull accepts "-1" and wraps it to a huge value.
      // The character after the number must be a separator or the end, so "12x" is refused rather
      // than read as 12.
      if (end == at || *at == '-' || *at == '+' || errno != 0 || gid > 0xFFFFFFFFull ||
          (*end != '\0' && *end != ',' && *end != ' ' && *end != '\n' && *end != '\r' &&
           *end != '\t'))
        return reader.Fail(where + ": a tile number that is not one in its CSV data");
      numbers.push_back(static_cast<std::uint32_t>(gid));
      at = end;
    }
  } else if (encoding == "base64") {
    std::string bytes;
    if (!DecodeBase64(data.text().get(), bytes))
      return reader.Fail(where + ": its base64 data is not base64");
    if (compression == "gzip" || compression == "zlib") {
      std::string unpacked;
      // The limit is 4 bytes for each cell. Data that unpacks to more comes back as 4 * cells + 1
      // bytes, which the multiple-of-four test below turns away.
      if (!Inflate(bytes, 4 * cells, unpacked))
        return reader.Fail(where + ": its " + compression + " data does not unpack");
      bytes = std::move(unpacked);
    } else if (!compression.empty()) {
      return reader.Fail(where + ": " + compression +
                         " compression is not read (choose CSV, or base64 with zlib or gzip)");
    }
    if (bytes.size() % 4 != 0) return reader.Fail(where + ": its data is not whole tile numbers");
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
      const auto byte = [&](std::size_t k) {
        // The step through unsigned char prevents sign extension: where char is signed, the byte
        // 0x80 would otherwise widen to 0xFFFFFF80 and spoil the higher bytes.
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + k]));
      };
      // The numbers are stored lowest byte first, and building them by shifts gives the same
      // result on any machine. The bytes 1, 0, 0, 0x80 make 0x80000001: tile 1 with a turn bit
      // set.
      numbers.push_back(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24);
    }
  } else {
    return reader.Fail(where + ": unknown data encoding " + Quoted(encoding));
  }
  // All the encodings meet in this test, so on success there is exactly one number for each cell
  // and ReadTileLayer can index them without a check.
  if (numbers.size() != cells)
    return reader.Fail(where + " holds " + (numbers.size() > cells ? "more" : "fewer") +
                       " tiles than its " + std::to_string(cells) + " cells");
  return true;
}

// Reads one tile layer into the map. ReadLayout must have run, since the layer's size has to equal
// the map's; that also limits cells to 100 x 100. The layer is added only once each of its cells
// has an icon name or is empty.
bool ReadTileLayer(Reader& reader, const pugi::xml_node& node) {
  TmxTileLayer layer;
  layer.name = node.attribute("name").value();
  long long width = 0, height = 0;
  if (!ReadInt(node, "width", width) || !ReadInt(node, "height", height) ||
      width != reader.map.columns || height != reader.map.rows)
    return reader.Fail("layer " + Quoted(layer.name) + " is not the map's " +
                       std::to_string(reader.map.columns) + " x " +
                       std::to_string(reader.map.rows) + " cells");
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint32_t> numbers;
  if (!ReadLayerNumbers(reader, node.child("data"), layer.name, cells, numbers)) return false;
  layer.cells.resize(cells);
  for (std::size_t i = 0; i < cells; ++i)
    if (!IconOfTile(reader, numbers[i], layer.cells[i])) {
      const long long x = static_cast<long long>(i) % width, y = static_cast<long long>(i) / width;
      // Puts the place in front of the problem that IconOfTile has just set. Cells are named from
      // 1, with rows counted from the bottom: in a map of 20 x 10, i = 25 is x = 5, y = 1 and is
      // reported as cell 6,9.
      reader.problem = "layer " + Quoted(layer.name) + ", cell " + std::to_string(x + 1) + "," +
                       std::to_string(height - y) + ": " + reader.problem;
      return false;
    }
  reader.map.layers.push_back(std::move(layer));
  return true;
}

// The points of a polyline's "points" attribute, "x,y x,y …", moved by (X, Y).
bool ReadPoints(std::string_view text, double x, double y, std::vector<TmxPoint>& points) {
  // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
  std::string copy(text);
  const char* at = copy.c_str();
  while (true) {
    while (*at == ' ' || *at == '\n' || *at == '\t' || *at == '\r') ++at;
    // The end is accepted only between pairs, and a list without a point is a failure. With the
    // object at 100,50, the text "0,0 12,-7" gives the points 100,50 and 112,43.
    if (*at == '\0') return !points.empty();
    char* end = nullptr;
    const double px = std::strtod(at, &end);
    if (end == at || *end != ',') return false;
    at = end + 1;
    const double py = std::strtod(at, &end);
    if (end == at || !(px > -1e7 && px < 1e7 && py > -1e7 && py < 1e7)) return false;
    at = end;
    points.push_back({x + px, y + py});
    if (points.size() > 100000) return false;
  }
}

// Stores an object as a polyline or a text. Objects of other shapes are passed over without a
// warning, though a malformed position fails the map for them as well.
bool ReadObject(Reader& reader, const pugi::xml_node& object, const std::string& layer) {
  double x = 0, y = 0, width = 0, height = 0;
  const std::string id = object.attribute("id").value();
  if (!ReadReal(object, "x", x) || !ReadReal(object, "y", y) || !ReadReal(object, "width", width) ||
      !ReadReal(object, "height", height))
    return reader.Fail("object " + id + " of layer " + Quoted(layer) +
                       ": a position that is not a number");
  const pugi::xml_node polyline = object.child("polyline"), polygon = object.child("polygon");
  if (!polyline.empty() || !polygon.empty()) {
    TmxPolyline line;
    line.layer = layer;
    line.name = object.attribute("name").value();
    line.kind = object.attribute(object.attribute("class").empty() ? "type" : "class").value();
    // Polyline comes first here and in the choice of points below, so an object is closed only
    // when it has a polygon and no polyline.
    line.closed = polyline.empty();
    const pugi::xml_node points = polyline.empty() ? polygon : polyline;
    if (!ReadPoints(points.attribute("points").value(), x, y, line.points))
      return reader.Fail("object " + id + " of layer " + Quoted(layer) +
                         ": points that are not numbers");
    reader.map.polylines.push_back(std::move(line));
  } else if (const pugi::xml_node text = object.child("text"); !text.empty()) {
    TmxText label;
    label.layer = layer;
    label.text = text.text().get();
    label.x = x;
    label.y = y;
    label.width = width;
    label.height = height;
    long long size = 16;
    // A size that is missing, not whole or out of range is no error: the label keeps its default
    // pixel size.
    if (!text.attribute("pixelsize").empty() && ReadInt(text, "pixelsize", size) && size > 0 &&
        size < 10000)
      label.pixelSize = static_cast<int>(size);
    reader.map.texts.push_back(std::move(label));
  }
  return true;
}

// The layers of Node (the map or a group) in order, groups opened where they stand.
bool ReadLayers(Reader& reader, const pugi::xml_node& node, int depth) {
  // The map itself is depth 0, so sixteen groups inside one another are read and a seventeenth
  // fails. This bounds the recursion.
  if (depth > 16) return reader.Fail("groups nested too deep");
  for (const pugi::xml_node& child : node.children()) {
    const std::string_view name = child.name();
    if (name == "layer" && !ReadTileLayer(reader, child)) return false;
    if (name == "group" && !ReadLayers(reader, child, depth + 1)) return false;
    if (name == "objectgroup")
      for (const pugi::xml_node& object : child.children("object"))
        if (!ReadObject(reader, object, child.attribute("name").value())) return false;
  }
  return true;
}

// The map element's layout: hexagonal, staggered on x, even columns shifted, finite, at
// most 100 x 100.
bool ReadLayout(Reader& reader, const pugi::xml_node& root) {
  const std::string orientation = root.attribute("orientation").value();
  if (orientation != "hexagonal")
    return reader.Fail("not a hexagonal map (orientation " + Quoted(orientation) + ")");
  if (std::string_view(root.attribute("staggeraxis").value()) != "x" ||
      std::string_view(root.attribute("staggerindex").value()) != "even")
    return reader.Fail(
        "not staggered as Plotwyn's maps are (staggeraxis \"x\", staggerindex \"even\")");
  if (std::string_view(root.attribute("infinite").value()) == "1")
    return reader.Fail("an infinite map (Plotwyn's maps have a fixed size)");
  long long columns = 0, rows = 0, tileWidth = 0, tileHeight = 0;
  if (!ReadInt(root, "width", columns) || !ReadInt(root, "height", rows) || columns < 1 || rows < 1)
    return reader.Fail("a map without a size");
  // The sizes are compared as long long before they are narrowed to int. This limit also bounds
  // what a layer can take up: at most 10000 cells, or 40000 bytes of tile numbers.
  if (columns > kMostTmxCells || rows > kMostTmxCells)
    return reader.Fail("a map of " + std::to_string(columns) + " x " + std::to_string(rows) +
                       " cells, larger than " + std::to_string(kMostTmxCells) + " x " +
                       std::to_string(kMostTmxCells));
  if (!ReadInt(root, "tilewidth", tileWidth) || !ReadInt(root, "tileheight", tileHeight) ||
      tileWidth < 1 || tileHeight < 1 || tileWidth > 100000 || tileHeight > 100000)
    return reader.Fail("a map without a tile size");
  reader.map.columns = static_cast<int>(columns);
  reader.map.rows = static_cast<int>(rows);
  reader.map.tileWidth = static_cast<int>(tileWidth);
  reader.map.tileHeight = static_cast<int>(tileHeight);
  return true;
}

}  // namespace

bool ReadTmxMap(std::string_view document, const TmxTilesetLoader& loadTileset, TmxMapData& map,
                std::string& problem) {
  // Clears what an earlier read left, since the steps below only append to the lists.
  map = TmxMapData{};
  pugi::xml_document xml;
  const pugi::xml_parse_result parsed = xml.load_buffer(document.data(), document.size());
  if (!parsed) {
    problem = std::string("not well-formed XML (") + parsed.description() + " on line " +
              LineOf(document, parsed.offset) + ")";
    return false;
  }
  const pugi::xml_node root = xml.document_element();
  if (std::string_view(root.name()) != "map") {
    problem = "not a Tiled map (its root element is <" + std::string(root.name()) + ">)";
    return false;
  }
  Reader reader{{}, map, problem};
  if (!ReadLayout(reader, root)) return false;
  // A value of several lines is the property's text, one line its value attribute.
  for (const pugi::xml_node& property : root.child("properties").children("property")) {
    const pugi::xml_attribute value = property.attribute("value");
    map.properties.emplace_back(property.attribute("name").value(),
                                value.empty() ? property.text().get() : value.value());
  }
  // Tilesets are read before any layer, wherever they stand in the document, because IconOfTile
  // needs them all to find a number's owner.
  for (const pugi::xml_node& tileset : root.children("tileset"))
    if (!ReadTileset(reader, tileset, loadTileset)) return false;
  if (!ReadLayers(reader, root, 0)) return false;
  if (map.layers.empty()) return reader.Fail("a map without a tile layer");
  // Tested after all the layers, which set the flag. Turned tiles do not fail the map.
  if (reader.turnedTiles)
    map.warnings.push_back("tiles turned or flipped in Tiled are taken as they were drawn");
  return true;
}
