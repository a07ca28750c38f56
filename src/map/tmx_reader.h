#pragma once
// The reader of Tiled maps (TMX), for the maps that the export writes and that Tiled may
// have changed and saved since: a hexagonal map staggered on the x axis with even columns
// shifted, as the export writes it, of at most 100 x 100 cells. Its tile layers come back as
// icon names (each tile's "icon" property), its objects as points in the map's pixels, its
// own properties as text. The XML is read by pugixml; layer data may be CSV, XML tiles, or
// base64 (uncompressed, gzip or zlib); tilesets may be embedded or external. Nothing here
// draws or writes.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One tile layer: Columns x Rows icon names, row after row from the top row of the map as
// Tiled holds them; an empty name is a cell with no tile.
struct TmxTileLayer {
  std::string name;
  std::vector<std::string> cells;
};

struct TmxPoint {
  double x = 0, y = 0;  // map pixels, y growing downwards
};

// A polyline or polygon object, its points in map pixels (the object's position added).
struct TmxPolyline {
  std::string layer, name, kind;  // kind: the object's class (or type, as Tiled 1.8 says)
  std::vector<TmxPoint> points;
  bool closed = false;  // a polygon
};

// A text object: its box in map pixels and its text.
struct TmxText {
  std::string layer, text;
  double x = 0, y = 0, width = 0, height = 0;
  int pixelSize = 16;  // Tiled's default
};

struct TmxMapData {
  int columns = 0, rows = 0;
  int tileWidth = 0, tileHeight = 0;
  std::vector<TmxTileLayer> layers;  // in the order of the document, groups opened
  std::vector<TmxPolyline> polylines;
  std::vector<TmxText> texts;
  // The map's own properties, name and value, in the order of the document.
  std::vector<std::pair<std::string, std::string>> properties;
  std::vector<std::string> warnings;  // what was read past, each in a few words
};

inline constexpr int kMostTmxCells = 100;  // columns and rows alike

// Reads an external tileset named by a map (its "source", relative to the map). False with
// Problem set when it cannot be read.
using TmxTilesetLoader =
    std::function<bool(const std::string& source, std::string& bytes, std::string& problem)>;

// Reads Document into Map. False with Problem set, in a few words for a line of text, when
// it is not well-formed XML, not a map laid out as the export lays one out, larger than 100
// x 100, or names a tile outside its tilesets or one without an icon.
bool ReadTmxMap(std::string_view document, const TmxTilesetLoader& loadTileset, TmxMapData& map,
                std::string& problem);
