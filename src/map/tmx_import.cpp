#include "map/tmx_import.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

#include "map/companion_file.h"
#include "map/hex_grid.h"
#include "map/map_extras.h"
#include "map/map_file.h"

namespace {

// From farther than this a point is snapped with a warning (map units): for a path and a
// label, farther than any point of a cell lies from its centre (11.2 units, at the side
// corners); for a side, a segment's middle well off the middle of an edge.
constexpr double kFarFromCentre = 12, kFarFromEdge = 4;
// A label's size is read from its text's pixel size: the export writes the height of the
// capitals divided by 0.72 (the capitals of a sans-serif face), and a capital is 6 units
// of the small font, a unit of it 0.7, 1.0 or 1.4 map units.
constexpr double kLabelUnits[] = {0.7, 1.0, 1.4};

// Tiled's pixels as map units: the export's tiles are 20 x scale wide and 20 x scale x
// aspect high, y down from the map's top.
struct PixelScale {
  double perUnitX = 1, perUnitY = 1, top = 0;
  double X(double px) const { return px / perUnitX; }
  double Y(double py) const { return top - py / perUnitY; }
};

double Distance2(double x1, double y1, double x2, double y2) {
  return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}

// The cells around the one whose centre is nearest the point, kept on the map: the nearest
// centre lies among them, for a point off the map the nearest of the border's.
template <typename Visit>
void ForCellsNear(const HexMap& map, double x, double y, Visit&& visit) {
  const int columns = 2 * map.width;
  const int c0 = std::clamp(static_cast<int>(std::lround((x + 5) / 15)), 1, columns);
  for (int column = std::max(1, c0 - 1); column <= std::min(columns, c0 + 1); ++column) {
    const double raised = column % 2 == 0 ? 10 : 0;
    const int r0 =
        std::clamp(static_cast<int>(std::lround((y + 10 - raised) / 20)), 1, +map.length);
    for (int row = std::max(1, r0 - 1); row <= std::min(+map.length, r0 + 1); ++row)
      visit(column, row);
  }
}

// The cell whose centre is nearest the point, and how far it is.
CellKey NearestCell(const HexMap& map, double x, double y, double& distance) {
  CellKey best = MakeCellKey(1, 1);
  double bestD = 1e300;
  ForCellsNear(map, x, y, [&](int column, int row) {
    const double d = Distance2(x, y, CellCentreX(column), CellCentreY(column, row));
    if (d < bestD) {
      bestD = d;
      best = MakeCellKey(column, row);
    }
  });
  distance = std::sqrt(bestD);
  return best;
}

struct CellEdge {
  CellKey cell = 0;
  HexEdge edge = HexEdge::N;
};

// The edges whose middle is nearest the point: one, or an edge seen from each of its two
// cells; and how far it is. Never none: far off the map, 1e-9 is less than a distance's
// last digit, and an equal distance counts as a tie.
std::vector<CellEdge> NearestEdges(const HexMap& map, double x, double y, double& distance) {
  std::vector<CellEdge> best;
  double bestD = 1e300;
  ForCellsNear(map, x, y, [&](int column, int row) {
    for (int e = 0; e < 6; ++e) {
      int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      EdgeCorners(static_cast<HexEdge>(e), x1, y1, x2, y2);
      const double d = Distance2(x, y, CellCentreX(column) + (x1 + x2) / 2.0,
                                 CellCentreY(column, row) + (y1 + y2) / 2.0);
      if (d < bestD - 1e-9) {
        bestD = d;
        best.clear();
      }
      if (d <= bestD + 1e-9) best.push_back({MakeCellKey(column, row), static_cast<HexEdge>(e)});
    }
  });
  distance = std::sqrt(bestD);
  return best;
}

std::string Lowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Counts of what was snapped from afar, told once each.
struct FarPoints {
  int paths = 0, sides = 0, labels = 0;
};

// The cells of a polyline through the cells' centres, one neighbour after the other.
std::vector<CellKey> CellsAlong(const TmxPolyline& line, const PixelScale& px, const HexMap& map,
                                FarPoints& far) {
  std::vector<TmxPoint> points = line.points;
  if (line.closed && !points.empty()) points.push_back(points.front());
  std::vector<CellKey> cells;
  for (const TmxPoint& point : points) {
    double distance = 0;
    const CellKey cell = NearestCell(map, px.X(point.x), px.Y(point.y), distance);
    far.paths += distance > kFarFromCentre;
    if (cells.empty())
      cells.push_back(cell);
    else if (cell != cells.back())
      for (const CellKey step : CellsOnLineTo(cells.back(), cell, map.width, map.length))
        cells.push_back(step);
  }
  return cells;
}

// A path from a polyline. The export draws a road as its two sides, two polylines one after
// the other with the same name: the second, through the same cells, is no second road.
void AddPath(const TmxPolyline& line, PathKind kind, const TmxPolyline* before,
             const PixelScale& px, HexMap& map, FarPoints& far,
             std::vector<std::string>& warnings) {
  MapPath path;
  path.kind = kind;
  path.name = line.name;
  path.cells = CellsAlong(line, px, map, far);
  if (path.cells.size() < 2) {
    warnings.push_back("a " + std::string(kPathKindWords[static_cast<int>(kind)]) +
                       (line.name.empty() ? "" : " " + Quoted(line.name)) +
                       " within one cell is left out");
    return;
  }
  const std::vector<MapPath>& paths = map.extras.paths;
  if (kind == PathKind::Road && before != nullptr && Lowered(before->kind) == "road" &&
      before->name == line.name && !paths.empty() && paths.back().kind == kind &&
      paths.back().name == path.name && paths.back().cells == path.cells)
    return;
  path.source.order = NextOrder(map.extras);
  map.extras.paths.push_back(std::move(path));
}

// The sides of a run of polylines of one kind, one after the other in the document: each
// segment the edge nearest its middle. An edge has two cells; the one taken is the cell of
// the edge before, else one the next edge shares, so that the edges of one cell, as the
// export writes a side, come back as one side.
void AddSides(const std::vector<const TmxPolyline*>& run, SideKind kind, const PixelScale& px,
              HexMap& map, FarPoints& far) {
  std::vector<std::vector<CellEdge>> choices;
  for (const TmxPolyline* line : run) {
    std::vector<TmxPoint> points = line->points;
    if (line->closed && !points.empty()) points.push_back(points.front());
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      double distance = 0;
      choices.push_back(NearestEdges(map, px.X((points[i].x + points[i + 1].x) / 2),
                                     px.Y((points[i].y + points[i + 1].y) / 2), distance));
      far.sides += distance > kFarFromEdge;
    }
  }
  const auto on = [](const std::vector<CellEdge>& edges, CellKey cell) {
    return std::any_of(edges.begin(), edges.end(),
                       [cell](const CellEdge& e) { return e.cell == cell; });
  };
  std::vector<MapSide>& sides = map.extras.sides;
  const std::size_t first = sides.size();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const std::vector<CellEdge>& edges = choices[i];
    CellEdge chosen = edges.front();
    for (const CellEdge& e : edges)
      if (sides.size() > first && sides.back().cell == e.cell) {
        chosen = e;
        break;
      } else if (i + 1 < choices.size() && on(choices[i + 1], e.cell)) {
        chosen = e;
      }
    if (SideAt(map.extras, kind, chosen.cell, chosen.edge)) continue;
    if (sides.size() > first && sides.back().cell == chosen.cell) {
      sides.back().edges.push_back(chosen.edge);
      continue;
    }
    MapSide side;
    side.kind = kind;
    side.cell = chosen.cell;
    side.edges.push_back(chosen.edge);
    side.source.order = NextOrder(map.extras);
    sides.push_back(std::move(side));
  }
}

// A label from a text object: its cell the one nearest the middle of its box, its size
// from the text's pixel size and its place from how far above or below the centre it stands.
void AddLabel(const TmxText& text, const PixelScale& px, HexMap& map, FarPoints& far,
              std::vector<std::string>& warnings) {
  if (text.text.empty()) return;
  const double x = px.X(text.x + text.width / 2), y = px.Y(text.y + text.height / 2);
  double distance = 0;
  MapLabel label;
  label.cell = NearestCell(map, x, y, distance);
  far.labels += distance > kFarFromCentre;
  if (LabelAt(map.extras, label.cell) != nullptr) {
    warnings.push_back("the text " + Quoted(text.text) + " is a second label of cell " +
                       std::to_string(KeyColumn(label.cell)) + "," +
                       std::to_string(KeyRow(label.cell)) + " and is left out");
    return;
  }
  const double unit = text.pixelSize / px.perUnitY * 0.72 / 6;
  int size = 0;
  for (int s = 1; s < 3; ++s)
    if (std::abs(unit - kLabelUnits[s]) < std::abs(unit - kLabelUnits[size])) size = s;
  label.size = static_cast<LabelSize>(size);
  const double above = y - CellCentreY(KeyColumn(label.cell), KeyRow(label.cell));
  label.place = above > 3 ? LabelPlace::Above : above < -3 ? LabelPlace::Below : LabelPlace::Centre;
  label.text = text.text;
  label.source.order = NextOrder(map.extras);
  map.extras.labels.push_back(std::move(label));
}

// The map's properties "numbering" and "revealed", which the export writes from the
// companion's lines of those kinds, read back as those lines; the first of each counts.
void AddProperties(const TmxMapData& data, HexMap& map, std::vector<std::string>& warnings) {
  for (const auto& [name, value] : data.properties) {
    const bool numbering = name == "numbering";
    if ((!numbering && name != "revealed") || (numbering && map.extras.hasNumbering) ||
        (!numbering && map.extras.revealed != nullptr))
      continue;
    if (value.find_first_of("\r\n") != std::string::npos) {
      warnings.push_back("the map property " + name + " is more than one line and is left out");
      continue;
    }
    HexMap scratch;
    scratch.width = map.width;
    scratch.length = map.length;
    const CompanionReadResult read = ReadCompanionFromText(
        std::string(kCompanionHeader) + "\n" + (numbering ? "numbering " : "reveal ") + value,
        scratch);
    if (read.error != CompanionError::None) {
      warnings.push_back("the map property " + name + " is left out: " + read.problem);
      continue;
    }
    if (numbering) {
      map.extras.hasNumbering = true;
      map.extras.numbering = scratch.extras.numbering;
      map.extras.numberingSource.order = NextOrder(map.extras);
    } else {
      map.extras.revealed = scratch.extras.revealed;
      scratch.extras.revealed = nullptr;
      map.extras.revealedOrder = NextOrder(map.extras);
    }
    ClearExtras(scratch.extras);
  }
}

// Layer 1's occupied cells in ascending key order: column by column, each from row 1 up.
std::vector<MapCell> CellsOf(const TmxTileLayer& layer, int columns, int rows,
                             std::vector<std::string>& longNames) {
  std::vector<MapCell> cells;
  for (int column = 1; column <= columns; ++column)
    for (int row = 1; row <= rows; ++row) {
      const std::string& icon =
          layer.cells[static_cast<std::size_t>(rows - row) * static_cast<std::size_t>(columns) +
                      static_cast<std::size_t>(column - 1)];
      if (icon.empty()) continue;
      if (icon.size() > IconName::kCapacity &&
          std::find(longNames.begin(), longNames.end(), icon) == longNames.end())
        longNames.push_back(icon);
      cells.push_back({MakeCellKey(column, row), IconName(icon)});
    }
  return cells;
}

// One warning for each icon name CellsOf had to cut.
void WarnOfLongNames(const std::vector<std::string>& longNames,
                     std::vector<std::string>& warnings) {
  for (const std::string& name : longNames)
    warnings.push_back("icon name \"" + name + "\" is longer than 8 characters; cut to \"" +
                       name.substr(0, IconName::kCapacity) + "\"");
}

}  // namespace

std::vector<MapCell> ShallowInsertionOrder(const std::vector<MapCell>& cells) {
  std::vector<MapCell> order;
  order.reserve(cells.size());
  // Breadth first, so that every key's parent is in the tree before it. An equal key goes
  // right in the tree, so a range's middle is its first key of a run of equal keys.
  std::deque<std::pair<std::size_t, std::size_t>> ranges{{0, cells.size()}};
  while (!ranges.empty()) {
    const auto [low, high] = ranges.front();
    ranges.pop_front();
    if (low >= high) continue;
    std::size_t middle = low + (high - low) / 2;
    while (middle > low && cells[middle - 1].key == cells[middle].key) --middle;
    order.push_back(cells[middle]);
    ranges.emplace_back(low, middle);
    ranges.emplace_back(middle + 1, high);
  }
  return order;
}

bool ExtrasFromTmx(const TmxMapData& data, HexMap& map, std::string& problem,
                   std::vector<std::string>& warnings) {
  ClearExtras(map.extras);
  if (data.layers.size() > static_cast<std::size_t>(kLastLayer)) {
    problem = std::to_string(data.layers.size()) + " tile layers; a Plotwyn map has at most " +
              std::to_string(kLastLayer);
    return false;
  }
  std::vector<std::string> longNames;
  for (std::size_t i = 1; i < data.layers.size(); ++i) {
    ExtraLayer& layer = map.extras.layers[i + 1];
    layer.name = data.layers[i].name;
    layer.nameSource.order = NextOrder(map.extras);
    layer.iconsOrder = NextOrder(map.extras);
    for (const MapCell& cell :
         ShallowInsertionOrder(CellsOf(data.layers[i], data.columns, data.rows, longNames)))
      if (!InsertCell(cell, layer.root)) {
        ClearExtras(map.extras);
        problem = "not enough memory";
        return false;
      }
  }
  WarnOfLongNames(longNames, warnings);
  const PixelScale px{data.tileWidth / 20.0, data.tileHeight / 20.0, MapUnitsHigh(map.length)};
  FarPoints far;
  int otherKinds = 0;
  const std::vector<TmxPolyline>& lines = data.polylines;
  for (std::size_t i = 0; i < lines.size();) {
    const std::string kind = Lowered(lines[i].kind);
    if (kind == "river" || kind == "road" || kind == "trail") {
      AddPath(lines[i],
              kind == "river"  ? PathKind::River
              : kind == "road" ? PathKind::Road
                               : PathKind::Trail,
              i > 0 ? &lines[i - 1] : nullptr, px, map, far, warnings);
      ++i;
    } else if (kind == "border" || kind == "river-side" || kind == "riverside") {
      std::vector<const TmxPolyline*> run;
      for (; i < lines.size() && Lowered(lines[i].kind) == kind; ++i) run.push_back(&lines[i]);
      AddSides(run, kind == "border" ? SideKind::Border : SideKind::River, px, map, far);
    } else {
      ++otherKinds;
      ++i;
    }
  }
  for (const TmxText& text : data.texts)
    if (text.layer != "numbers") AddLabel(text, px, map, far, warnings);
  AddProperties(data, map, warnings);
  if (otherKinds > 0)
    warnings.push_back(std::to_string(otherKinds) +
                       " polylines of no kind Plotwyn draws (river, road, trail, border, "
                       "river-side) are left out");
  const auto tell = [&](int count, const char* what) {
    if (count > 0)
      warnings.push_back(std::to_string(count) + " points of " + what +
                         " lie far from any cell and were snapped to the nearest");
  };
  tell(far.paths, "paths");
  tell(far.sides, "sides");
  tell(far.labels, "labels");
  return true;
}

bool MapFromTmx(const TmxMapData& data, HexMap& map, std::string& problem,
                std::vector<std::string>& warnings) {
  if (data.columns % 2 != 0) {
    problem = "an odd number of columns (" + std::to_string(data.columns) +
              "); a Plotwyn map has two for each unit of its width";
    return false;
  }
  const int width = data.columns / 2, length = data.rows;
  if (width < kMinMapWidth || width > kMaxMapWidth || length < kMinMapLength ||
      length > kMaxMapLength) {
    problem = "a map of " + std::to_string(data.columns) + " x " + std::to_string(data.rows) +
              " cells; Plotwyn's maps have " + std::to_string(2 * kMinMapWidth) + " to " +
              std::to_string(2 * kMaxMapWidth) + " columns and " + std::to_string(kMinMapLength) +
              " to " + std::to_string(kMaxMapLength) + " rows";
    return false;
  }
  if (data.layers.empty()) {
    problem = "a map without a tile layer";
    return false;
  }
  std::vector<std::string> longNames;
  const std::vector<MapCell> cells =
      CellsOf(data.layers.front(), data.columns, data.rows, longNames);
  ClearMap(map.root);
  map.width = static_cast<std::int16_t>(width);
  map.length = static_cast<std::int16_t>(length);
  for (const MapCell& cell : ShallowInsertionOrder(cells))
    if (!InsertCell(cell, map.root)) {
      ClearMap(map.root);
      problem = "not enough memory";
      return false;
    }
  WarnOfLongNames(longNames, warnings);
  map.changed = false;
  return true;
}
