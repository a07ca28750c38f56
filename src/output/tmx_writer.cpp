#include "output/tmx_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/ascii.h"
#include "base/dos_files.h"
#include "base/memory.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/png_encoder.h"
#include "base/safe_save.h"
#include "map/cell_icons.h"
#include "map/companion_file.h"
#include "map/hex_grid.h"
#include "output/extras_drawing.h"
#include "output/hex_numbers.h"
#include "output/raster_band.h"
#include "output/xml_text.h"

namespace {

constexpr int kMostBorderUnits = 100;  // map units a tile reaches beyond its cell at most

// Whole-pixel multiples that Tiled needs: at least Step, and a multiple of it.
int RoundUpTo(int value, int step) { return std::max(step, (value + step / 2) / step * step); }

bool EndsWithTmx(std::string_view name) {
  if (name.size() < 4) return false;
  return AsciiLowerCase(name.substr(name.size() - 4)) == ".tmx";
}

// The tile that a cell's name has in the tileset, counted from 1 (0 is an empty cell).
int TileNumber(const std::vector<IconName>& tiles, const IconName& name) {
  const auto at = std::lower_bound(
      tiles.begin(), tiles.end(), name,
      [](const IconName& a, const IconName& b) { return CompareIconNames(a, b) < 0; });
  return at != tiles.end() && *at == name ? static_cast<int>(at - tiles.begin()) + 1 : 0;
}

// One tile drawn into a band of its own and copied into the image at (left, top).
bool DrawTile(const TmxGeometry& g, const IconDef* icon, TmxImage& image, int left, int top) {
  const int width = g.imageTileWidth(), height = g.imageTileHeight();
  const auto bytesPerRow = static_cast<std::uint16_t>((width + 7) / 8);
  const std::size_t size = static_cast<std::size_t>(bytesPerRow) * static_cast<std::size_t>(height);
  auto* block = static_cast<std::uint8_t*>(HeapAlloc(size));
  if (block == nullptr) return false;
  std::fill(block, block + size, std::uint8_t{0});
  SetRasterBand(block, 0, 0, static_cast<std::int16_t>(width - 1),
                static_cast<std::int16_t>(height - 1), bytesPerRow);
  // The cell's centre lies on whole pixels, (tileWidth / 2, tileHeight / 2) from the cell's
  // corner, so an offset rounds here as it does about any cell of the picture.
  const int centreX = g.borderX + g.tileWidth / 2, centreY = g.borderY + g.tileHeight / 2;
  const auto px = [&](int dx) { return centreX + Round(dx * g.scale); };
  const auto py = [&](int dy) { return centreY + Round(-dy * g.aspect * g.scale); };
  const auto clamp16 = [](int v) {
    return static_cast<std::int16_t>(std::clamp(v, -32768, 32767));
  };
  if (icon == nullptr) {
    DrawRasterLine(clamp16(centreX), clamp16(centreY), clamp16(centreX), clamp16(centreY), 1);
  } else {
    DecodedIcon decoded;
    DecodeIconStrokes(*icon, decoded);
    for (const IconStroke& s : decoded.strokes)
      DrawRasterLine(clamp16(px(s.x1)), clamp16(py(s.y1)), clamp16(px(s.x2)), clamp16(py(s.y2)), 1);
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t byte = block[static_cast<std::size_t>(y) * bytesPerRow + x / 8];
      if ((byte >> (7 - x % 8) & 1) == 0) continue;
      const std::size_t at =
          2 * (static_cast<std::size_t>(top + y) * static_cast<std::size_t>(image.width) +
               static_cast<std::size_t>(left + x));
      image.pixels[at] = 0;        // black
      image.pixels[at + 1] = 255;  // opaque
    }
  HeapFree(block);
  return true;
}

bool EncodeTileImage(const TmxImage& image, std::string& bytes) {
  PngHeader header;
  header.width = image.width;
  header.height = image.height;
  header.colour = PngColour::GrayAlpha;
  const ByteSink sink = [&bytes](const std::uint8_t* data, std::size_t size) {
    bytes.append(reinterpret_cast<const char*>(data), size);
    return true;
  };
  return EncodePng(sink, header, image.pixels.data());
}

// A text object in the map's pixels: Text centred in a box Width map units wide whose top
// edge is at Top (map units, up from the bottom; the map is MapTop high), the text Size
// pixels high.
std::string TextObject(const TmxGeometry& g, double mapTop, int id, double centreX, double top,
                       double width, double size, const std::string& text) {
  const double pixelsWide = width * g.scale;
  char box[160];
  std::snprintf(box, sizeof box, "x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\"",
                centreX * g.scale - pixelsWide / 2, (mapTop - top) * g.scale * g.aspect, pixelsWide,
                size);
  return "  <object id=\"" + std::to_string(id) + "\" " + box + ">\n   <text pixelsize=\"" +
         std::to_string(std::max(1, static_cast<int>(std::lround(size)))) +
         "\" halign=\"center\">" + XmlEscaped(text) + "</text>\n  </object>\n";
}

// Each cell's label as a text object where the raster exports draw it, in the map's pixels.
std::string NumbersLayer(const HexMap& map, const TmxGeometry& g, const NumberingScheme& scheme,
                         const MapNode* const* onlyRevealed, int layerId, int& id) {
  const HexNumbering numbering = MakeHexNumbering(scheme, map.width, map.length);
  std::string out = " <objectgroup id=\"" + std::to_string(layerId) + "\" name=\"numbers\">\n";
  const double top = MapUnitsHigh(map.length);
  for (int column = 1; column <= 2 * map.width; ++column)
    for (int row = 1; row <= map.length; ++row) {
      if (onlyRevealed != nullptr && !CellOccupied(MakeCellKey(column, row), *onlyRevealed))
        continue;
      const std::string label = HexNumberText(numbering, column, row);
      const HexNumberPlace place = PlaceHexNumber(column, row, label, scheme.position);
      // The digits of a sans-serif face are about 0.72 of its size tall.
      out += TextObject(g, top, id++, place.centreX, place.top, 10,
                        6 * place.unit * g.scale * g.aspect / 0.72, label);
    }
  out += " </objectgroup>\n";
  return out;
}

// What the map's companion holds that no layer shows, as the map's own properties, which
// Tiled keeps when it saves: the numbering scheme, in the words of its companion line, and
// the revealed cells, "C,R" each. Nothing for a map without them.
std::string MapProperties(const MapExtras& extras) {
  std::string revealed;
  std::vector<CellKey> keys;
  ForEachCellPreOrder(extras.revealed, [&](const MapCell& cell) { keys.push_back(cell.key); });
  std::sort(keys.begin(), keys.end());
  for (const CellKey key : keys)
    revealed += (revealed.empty() ? "" : " ") + std::to_string(KeyColumn(key)) + "," +
                std::to_string(KeyRow(key));
  if (!extras.hasNumbering && revealed.empty()) return "";
  std::string out = " <properties>\n";
  if (extras.hasNumbering)
    out += "  <property name=\"numbering\" value=\"" +
           XmlEscaped(NumberingWords(extras.numbering)) + "\"/>\n";
  if (!revealed.empty()) out += "  <property name=\"revealed\" value=\"" + revealed + "\"/>\n";
  return out + " </properties>\n";
}

// A tile layer of a map's cells, rows from the top as Tiled counts them.
std::string TileLayer(const MapNode* root, const std::vector<IconName>& tiles, int columns,
                      int rows, int id, const std::string& name) {
  std::vector<int> layer(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
  // The first cell of a key in the walk wins, as the map's lookup finds it.
  ForEachCellPreOrder(root, [&](const MapCell& cell) {
    const int column = KeyColumn(cell.key), row = KeyRow(cell.key);
    if (column < 1 || column > columns || row < 1 || row > rows) return;
    int& slot = layer[static_cast<std::size_t>(rows - row) * static_cast<std::size_t>(columns) +
                      static_cast<std::size_t>(column - 1)];
    if (slot == 0) slot = TileNumber(tiles, cell.iconName);
  });
  std::string out = " <layer id=\"" + std::to_string(id) + "\" name=\"" + XmlEscaped(name) +
                    "\" width=\"" + std::to_string(columns) + "\" height=\"" +
                    std::to_string(rows) + "\">\n  <data encoding=\"csv\">\n";
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      out +=
          std::to_string(layer[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                               static_cast<std::size_t>(column)]);
      if (row + 1 < rows || column + 1 < columns) out += ',';
    }
    out += '\n';
  }
  out += "</data>\n </layer>\n";
  return out;
}

// A map point in the map's pixels as Tiled places objects.
std::string TiledPoint(const TmxGeometry& g, double top, MapPoint p) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f,%.2f", p.x * g.scale, (top - p.y) * g.scale * g.aspect);
  return text;
}

// A polyline object: its points from the first, which is the object's position. Its kind is
// both its "type", which Tiled 1.8 keeps when it saves the map, and its "class", the name
// later versions give it.
std::string PolylineObject(const TmxGeometry& g, double top, int id, const char* kind,
                           const std::string& name, const std::vector<MapPoint>& points) {
  const std::string origin = TiledPoint(g, top, points.front());
  const std::size_t comma = origin.find(',');
  std::string out = "  <object id=\"" + std::to_string(id) + "\"" +
                    (name.empty() ? "" : " name=\"" + XmlEscaped(name) + "\"") + " type=\"" + kind +
                    "\" class=\"" + kind + "\" x=\"" + origin.substr(0, comma) + "\" y=\"" +
                    origin.substr(comma + 1) + "\">\n   <polyline points=\"";
  for (std::size_t i = 0; i < points.size(); ++i) {
    const MapPoint relative{points[i].x - points.front().x + 0.0,
                            points[i].y - points.front().y + top};
    out += (i == 0 ? "" : " ") + TiledPoint(g, top, relative);
  }
  return out + "\"/>\n  </object>\n";
}

// The paths and sides as polylines, and the labels as text objects, each an object layer.
std::string ExtrasLayers(const HexMap& map, const TmxGeometry& g, int& layerId, int& id) {
  const double top = MapUnitsHigh(map.length);
  const MapExtras& extras = map.extras;
  std::string out;
  if (!extras.paths.empty() || !extras.sides.empty()) {
    out += " <objectgroup id=\"" + std::to_string(layerId++) + "\" name=\"paths\">\n";
    for (const MapPath& path : extras.paths)
      for (const std::vector<MapPoint>& line : PathLines(path))
        out += PolylineObject(g, top, id++, kPathKindWords[static_cast<int>(path.kind)], path.name,
                              line);
    for (const MapSide& side : extras.sides)
      for (const MapEdgeLine& edge : SideLines(side))
        out += PolylineObject(g, top, id++, side.kind == SideKind::Border ? "border" : "river-side",
                              "", {edge.a, edge.b});
    out += " </objectgroup>\n";
  }
  if (!extras.labels.empty()) {
    out += " <objectgroup id=\"" + std::to_string(layerId++) + "\" name=\"labels\">\n";
    for (const MapLabel& label : extras.labels) {
      const LabelPlacement place = PlaceLabel(label);
      // The capitals of a sans-serif face are about 0.72 of its size tall.
      out += TextObject(g, top, id++, place.centreX, place.top, 60,
                        LabelCapitalHeight(label) * g.scale * g.aspect / 0.72, label.text);
    }
    out += " </objectgroup>\n";
  }
  return out;
}

}  // namespace

TmxGeometry TmxGeometryFor(double scale, double aspect, const std::vector<const IconDef*>& icons) {
  TmxGeometry g;
  g.tileWidth = RoundUpTo(Round(20 * scale), 4);
  g.scale = g.tileWidth / 20.0;
  g.tileHeight = RoundUpTo(Round(20 * g.scale * aspect), 2);
  g.aspect = g.tileHeight / (20 * g.scale);
  // The reach of the strokes beyond the hexagon's 10 units, in whole steps of 10 units so
  // that the border is whole pixels both ways.
  int reach = 0;
  for (const IconDef* icon : icons) {
    if (icon == nullptr) continue;
    DecodedIcon decoded;
    DecodeIconStrokes(*icon, decoded);
    reach = std::max({reach, -decoded.lowX, decoded.highX, -decoded.lowY, decoded.highY});
  }
  // A stroke on the hexagon's edge lies on the pixel after the cell's last one.
  const int units = std::min((std::max(reach - 9, 0) + 9) / 10 * 10, kMostBorderUnits);
  g.borderX = units * g.tileWidth / 20;
  g.borderY = units * g.tileHeight / 20;
  return g;
}

TmxFileNames TmxFilesWritten(std::string_view output) {
  // Through a link the three files go beside the file it leads to, named after it, so that
  // the map's references to the other two hold.
  const std::string target = FollowLinks(output);
  return TmxNamesFor(target.empty() ? output : target);
}

TmxFileNames TmxNamesFor(std::string_view output) {
  const std::string_view stem = EndsWithTmx(output) ? output.substr(0, output.size() - 4) : output;
  return {std::string(output), std::string(stem) + ".tsx", std::string(stem) + "-icons.png"};
}

std::vector<IconName> TmxTileNames(const HexMap& map) {
  std::vector<IconName> names;
  for (int layer = 1; layer <= kLastLayer; ++layer)
    ForEachCellPreOrder(LayerRoot(map, layer),
                        [&](const MapCell& cell) { names.push_back(cell.iconName); });
  const auto less = [](const IconName& a, const IconName& b) { return CompareIconNames(a, b) < 0; };
  std::sort(names.begin(), names.end(), less);
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

int TmxCellsOffTheMap(const HexMap& map) {
  int off = 0;
  ForEachCellPreOrder(map.root, [&](const MapCell& cell) {
    const int column = KeyColumn(cell.key), row = KeyRow(cell.key);
    off += column < 1 || column > 2 * map.width || row < 1 || row > map.length;
  });
  return off;
}

std::string TmxMapDocument(const HexMap& map, const TmxGeometry& g,
                           const std::vector<IconName>& tiles, std::string_view tilesetFile,
                           bool numbers, const NumberingScheme& numbering,
                           const MapNode* const* onlyRevealed) {
  const int columns = 2 * map.width, rows = map.length;
  // The layers of the extras come between the icons and the numbers, in the order the
  // pictures draw them; a map without extras has the icons and the numbers alone.
  std::string layers = TileLayer(map.root, tiles, columns, rows, 1, "icons");
  int layerId = 2, objectId = 1;
  for (int layer = kFirstExtraLayer; layer <= kLastLayer; ++layer) {
    const ExtraLayer& extra = map.extras.layers[layer];
    if (extra.root != nullptr)
      layers += TileLayer(extra.root, tiles, columns, rows, layerId++,
                          extra.name.empty() ? "layer-" + std::to_string(layer) : extra.name);
  }
  layers += ExtrasLayers(map, g, layerId, objectId);
  if (numbers) layers += NumbersLayer(map, g, numbering, onlyRevealed, layerId++, objectId);
  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<map version=\"1.8\" orientation=\"hexagonal\" renderorder=\"right-down\" width=\"" +
         std::to_string(columns) + "\" height=\"" + std::to_string(rows) + "\" tilewidth=\"" +
         std::to_string(g.tileWidth) + "\" tileheight=\"" + std::to_string(g.tileHeight) +
         "\" infinite=\"0\" hexsidelength=\"" + std::to_string(g.tileWidth / 2) +
         "\" staggeraxis=\"x\" staggerindex=\"even\" nextlayerid=\"" + std::to_string(layerId) +
         "\" nextobjectid=\"" +
         std::to_string(HasExtras(map.extras) ? objectId
                        : numbers             ? columns * rows + 1
                                              : 1) +
         "\">\n";
  out += MapProperties(map.extras);
  out += " <tileset firstgid=\"1\" source=\"" + XmlEscaped(tilesetFile) + "\"/>\n";
  out += layers;
  out += "</map>\n";
  return out;
}

std::string TmxTilesetDocument(const TmxGeometry& g, const std::vector<IconName>& tiles,
                               std::string_view imageFile, std::string_view name) {
  const int count = static_cast<int>(tiles.size());
  const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count))));
  const int rows = std::max(1, (count + columns - 1) / columns);
  std::string out;
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<tileset version=\"1.8\" name=\"" + XmlEscaped(name) + "\" tilewidth=\"" +
         std::to_string(g.imageTileWidth()) + "\" tileheight=\"" +
         std::to_string(g.imageTileHeight()) + "\" tilecount=\"" + std::to_string(count) +
         "\" columns=\"" + std::to_string(columns) + "\">\n";
  // Tiles are drawn from their cell's bottom-left corner up and to the right; the offset
  // puts the border around the cell.
  out += " <tileoffset x=\"" + std::to_string(-g.borderX) + "\" y=\"" + std::to_string(g.borderY) +
         "\"/>\n";
  out += " <image source=\"" + XmlEscaped(imageFile) + "\" width=\"" +
         std::to_string(columns * g.imageTileWidth()) + "\" height=\"" +
         std::to_string(rows * g.imageTileHeight()) + "\"/>\n";
  for (int id = 0; id < count; ++id) {
    const std::string icon = XmlEscaped(tiles[static_cast<std::size_t>(id)].view());
    // "type" is what Tiled 1.8 reads as the tile's class, "class" what later versions read.
    out += " <tile id=\"" + std::to_string(id) + "\" type=\"" + icon + "\" class=\"" + icon +
           "\">\n  <properties>\n   <property name=\"icon\" value=\"" + icon +
           "\"/>\n  </properties>\n </tile>\n";
  }
  out += "</tileset>\n";
  return out;
}

TmxImage DrawTmxTiles(const TmxGeometry& g, const std::vector<IconName>& tiles,
                      IconLibrary library) {
  TmxImage image;
  const int count = static_cast<int>(tiles.size());
  image.columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(count))));
  const int rows = std::max(1, (count + image.columns - 1) / image.columns);
  image.width = image.columns * g.imageTileWidth();
  image.height = rows * g.imageTileHeight();
  image.pixels.assign(
      2 * static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
  for (int i = 0; i < count; ++i) {
    const IconDef* icon = FindIcon(library, tiles[static_cast<std::size_t>(i)]);
    if (icon != nullptr && !(icon->Name == tiles[static_cast<std::size_t>(i)])) icon = nullptr;
    if (!DrawTile(g, icon, image, (i % image.columns) * g.imageTileWidth(),
                  (i / image.columns) * g.imageTileHeight())) {
      image.pixels.clear();
      return image;
    }
  }
  return image;
}

TmxFileResult WriteTmxFiles(const HexMap& map, IconLibrary library, double scale, double aspect,
                            bool numbers, std::string_view output, const NumberingScheme& numbering,
                            const MapNode* const* onlyRevealed) {
  TmxFileResult result;
  const TmxFileNames names = TmxFilesWritten(output);
  const std::vector<IconName> tiles = TmxTileNames(map);
  std::vector<const IconDef*> icons;
  for (const IconName& name : tiles) icons.push_back(FindIcon(library, name));
  const TmxGeometry g = TmxGeometryFor(scale, aspect, icons);
  const TmxImage image = DrawTmxTiles(g, tiles, library);
  std::string png;
  if (image.pixels.empty() || !EncodeTileImage(image, png)) {
    result.problem = "not enough memory";
    return result;
  }
  const std::string imageName = FileNameOf(names.image);
  std::string tilesetName = imageName.substr(0, imageName.size() - 4);
  const std::string documents[3] = {
      png, TmxTilesetDocument(g, tiles, imageName, tilesetName),
      TmxMapDocument(map, g, tiles, FileNameOf(names.tileset), numbers, numbering, onlyRevealed)};
  const SafeSaveResult save = WriteGroupThroughSafeSave(
      {names.image, names.tileset, names.map}, [&documents](std::size_t i, DosFile& file) {
        WriteBytes(file, documents[i].data(), documents[i].size());
        return true;
      });
  result.written = save.written;
  result.ioError = save.ioError;
  return result;
}
