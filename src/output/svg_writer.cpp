#include "output/svg_writer.h"

#include <cstdio>
#include <string_view>

#include "map/cell_icons.h"
#include "map/hex_grid.h"
#include "output/hex_numbers.h"
#include "output/player_map.h"
#include "output/xml_text.h"

namespace {

constexpr double kCellHeightUnits = 20.0;
constexpr std::size_t kFlushBytes = 1 << 16;

// The document as it is written: text gathered and handed to the sink in large pieces.
struct SvgOut {
  const ByteSink& sink;
  std::string text;
  bool failed = false;

  void Put(std::string_view piece) {
    text += piece;
    if (text.size() >= kFlushBytes) Flush();
  }
  void Flush() {
    if (!failed && !text.empty() &&
        !sink(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()))
      failed = true;
    text.clear();
  }
};

// A length in millimetres, to a thousandth, without trailing zeros.
std::string Mm(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", value);
  std::string text = buffer;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

// Map units to the page's millimetres: the picture's top-left corner at (Left, Top).
struct Placement {
  double left, top, unitX, unitY, th;
  std::string X(double x) const { return Mm(left + x * unitX); }
  std::string Y(double y) const { return Mm(top + (th - y) * unitY); }
  std::string Move(double x1, double y1, double x2, double y2) const {
    // A std::string first: GCC 12 at -O3 warns falsely of overlapping copies on "M" + string.
    return std::string("M") + X(x1) + " " + Y(y1) + "L" + X(x2) + " " + Y(y2);
  }
};

struct CellPath {
  const Placement& at;
  std::string d;
  bool missing = false;
  int cx = 0, cy = 0;
  void Stroke(int x1, int y1, int x2, int y2) { d += at.Move(x1, y1, x2, y2); }
  void Missing(int x, int y) {
    missing = true;
    cx = x;
    cy = y;
  }
};

void WriteGrid(SvgOut& out, const HexMap& map, const Placement& at, double width, const char* ink) {
  out.Put(std::string("<g id=\"grid\" fill=\"none\" stroke=\"") + ink + "\" stroke-width=\"" +
          Mm(width) +
          "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n"
          "<path d=\"");
  ForEachMapSegment(map.width, map.length,
                    [&](const GridSegment& s) { out.Put(at.Move(s.x1, s.y1, s.x2, s.y2)); });
  out.Put("\"/>\n</g>\n");
}

void WriteIcons(SvgOut& out, const HexMap& map, IconLibrary library, const Placement& at,
                double width, const char* ink, const NumberingScheme& scheme, int layer = 1) {
  // Each cell is named as the hex numbers name it.
  const HexNumbering numbering = MakeHexNumbering(scheme, map.width, map.length);
  // Layer 1 is the group "icons" of a map without extras, as ever; with extras each layer
  // has its group "layer-N".
  const std::string id = HasExtras(map.extras) ? "layer-" + std::to_string(layer) : "icons";
  out.Put("<g id=\"" + id + "\" fill=\"none\" stroke=\"" + ink + "\" stroke-width=\"" + Mm(width) +
          "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n");
  // Cells far off the map are left out, as the raster pictures leave them out.
  const CullWindow window = WholeMapCullWindow(map.width, map.length);
  ForEachCellPreOrder(LayerRoot(map, layer), [&](const MapCell& cell) {
    const int column = KeyColumn(cell.key), row = KeyRow(cell.key);
    if (!window.Contains(CellCentreX(column), CellCentreY(column, row))) return;
    CellPath path{at, {}, false, 0, 0};
    // A corrupt command word cannot come from the icon reader; its icon simply ends there.
    WalkCellIcon(library, cell, path);
    out.Put("<g><title>" + XmlEscaped(cell.iconName.view()) + " at " +
            XmlEscaped(HexNumberText(numbering, column, row)) + "</title>");
    if (path.missing)
      out.Put("<circle cx=\"" + at.X(path.cx) + "\" cy=\"" + at.Y(path.cy) + "\" r=\"" +
              Mm(kMissingMarkRadiusMm) + "\" fill=\"" + ink + "\" stroke=\"none\"/>");
    else if (!path.d.empty())
      out.Put("<path d=\"" + path.d + "\"/>");
    out.Put("</g>\n");
  });
  out.Put("</g>\n");
}

// A player map's hidden cells hatched, one path of lines as fine as the grid's.
void WriteHatching(SvgOut& out, const HexMap& map, const Placement& at, double width,
                   const char* ink, const MapNode* revealed) {
  out.Put(std::string("<g id=\"hidden\" fill=\"none\" stroke=\"") + ink + "\" stroke-width=\"" +
          Mm(width) + "\" stroke-linecap=\"round\">\n<path d=\"");
  for (int column = 1; column <= 2 * map.width; ++column)
    for (int row = 1; row <= map.length; ++row)
      if (!CellOccupied(MakeCellKey(column, row), revealed))
        ForEachHatchLine(column, row, [&](double x1, double y1, double x2, double y2) {
          out.Put(at.Move(x1, y1, x2, y2));
        });
  out.Put("\"/>\n</g>\n");
}

std::string Points(const Placement& at, const std::vector<MapPoint>& points) {
  std::string d;
  for (std::size_t i = 0; i < points.size(); ++i)
    d += (i == 0 ? "M" : "L") + at.X(points[i].x) + " " + at.Y(points[i].y);
  return d;
}

// The stroke of one style: its width and dashes in millimetres.
std::string StrokeOf(ExtraStyle style, const Placement& at, double thinWidth) {
  const ExtraStyleDef& def = StyleOf(style);
  const double width =
      style == ExtraStyle::Road || def.width <= 0 ? thinWidth : def.width * at.unitY;
  std::string stroke = " stroke-width=\"" + Mm(width) + "\"";
  if (def.dash > 0)
    stroke +=
        " stroke-dasharray=\"" + Mm(def.dash * at.unitY) + " " + Mm(def.gap * at.unitY) + "\"";
  return stroke;
}

void WriteExtras(SvgOut& out, const HexMap& map, const VectorOptions& options, const Placement& at,
                 double thinWidth, const char* ink) {
  const MapExtras& extras = map.extras;
  if (options.extras.paths) {
    out.Put(std::string("<g id=\"paths\" fill=\"none\" stroke=\"") + ink +
            "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n");
    for (const MapPath& path : extras.paths) {
      const char* kind = kPathKindWords[static_cast<int>(path.kind)];
      out.Put(std::string("<path class=\"") + kind + "\"" +
              StrokeOf(PathStyle(path.kind), at, thinWidth) + " d=\"");
      for (const std::vector<MapPoint>& line : PathLines(path)) out.Put(Points(at, line));
      out.Put(path.name.empty() ? "\"/>\n"
                                : "\"><title>" + XmlEscaped(path.name) + "</title></path>\n");
    }
    out.Put("</g>\n<g id=\"sides\" fill=\"none\" stroke=\"" + std::string(ink) +
            "\" stroke-linecap=\"butt\">\n");
    for (const MapSide& side : extras.sides) {
      out.Put(std::string("<path class=\"") + kSideKindWords[static_cast<int>(side.kind)] + "\"" +
              StrokeOf(SideStyle(side.kind), at, thinWidth) + " d=\"");
      for (const MapEdgeLine& e : SideLines(side)) out.Put(at.Move(e.a.x, e.a.y, e.b.x, e.b.y));
      out.Put("\"/>\n");
    }
    out.Put("</g>\n");
  }
  if (options.extras.labels) {
    out.Put(std::string("<g id=\"labels\" fill=\"") + ink +
            "\" font-family=\"sans-serif\" text-anchor=\"middle\">\n");
    for (const MapLabel& label : extras.labels) {
      const LabelPlacement place = PlaceLabel(label);
      const double capitals = LabelCapitalHeight(label);
      // The capitals of a sans-serif face are about 0.72 of its size tall.
      out.Put("<text x=\"" + at.X(place.centreX) + "\" y=\"" + at.Y(place.top - capitals) +
              "\" font-size=\"" + Mm(capitals * at.unitY / 0.72) + "\">" + XmlEscaped(label.text) +
              "</text>\n");
    }
    out.Put("</g>\n");
  }
}

void WriteNumbers(SvgOut& out, const HexMap& map, const Placement& at, const char* ink,
                  const NumberingScheme& scheme, bool onlyRevealed, const MapNode* revealed) {
  const HexNumbering numbering = MakeHexNumbering(scheme, map.width, map.length);
  out.Put(std::string("<g id=\"numbers\" fill=\"") + ink +
          "\" font-family=\"sans-serif\" text-anchor=\"middle\">\n");
  for (int column = 1; column <= 2 * map.width; ++column)
    for (int row = 1; row <= map.length; ++row) {
      if (onlyRevealed && !CellOccupied(MakeCellKey(column, row), revealed)) continue;
      const std::string label = HexNumberText(numbering, column, row);
      const HexNumberPlace place = PlaceHexNumber(column, row, label, scheme.position);
      // The digits of a sans-serif face are about 0.72 of its size tall.
      const double digitHeight = 6 * place.unit * at.unitY;
      out.Put("<text x=\"" + at.X(place.centreX) + "\" y=\"" + at.Y(place.top - 6 * place.unit) +
              "\" font-size=\"" + Mm(digitHeight / 0.72) + "\">" + XmlEscaped(label) + "</text>\n");
    }
  out.Put("</g>\n");
}

}  // namespace

bool WriteSvgPicture(const HexMap& map, IconLibrary library, const VectorOptions& options,
                     const ByteSink& sink) {
  const VectorLayout layout = LayOutVectorPicture(map.width, map.length, options, false);
  const Placement at{layout.originX, layout.originY, layout.unitX, layout.unitY,
                     MapUnitsHigh(map.length)};
  const double hexHeightMm = layout.unitY * kCellHeightUnits;
  const double iconWidth = IconLineWidthMm(hexHeightMm);
  const char* ink = options.inverse ? "#fff" : "#000";
  SvgOut out{sink, {}, false};
  const std::string width = Mm(layout.pageWidth), height = Mm(layout.pageHeight);
  out.Put(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "width=\"" +
      width + "mm\" height=\"" + height + "mm\" viewBox=\"0 0 " + width + " " + height + "\">\n");
  if (!options.title.empty()) out.Put("<title>" + XmlEscaped(options.title) + "</title>\n");
  // No clip path: not every SVG reader draws clipped groups (ImageMagick's own draws none),
  // and what reaches beyond the picture is an icon's stroke past the map's edge, which the
  // margin holds. The picture's edge lines lie on its border: the inverse picture leaves
  // room for their width.
  const double edge = iconWidth / 2;
  const std::string boxX = Mm(layout.originX - edge), boxY = Mm(layout.originY - edge);
  const std::string boxW = Mm(layout.pictureWidth + 2 * edge);
  const std::string boxH = Mm(layout.pictureHeight + 2 * edge);
  if (options.whiteBackground)
    out.Put("<rect id=\"background\" width=\"" + width + "\" height=\"" + height +
            "\" fill=\"#fff\"/>\n");
  if (options.inverse)
    out.Put("<rect id=\"inverse\" x=\"" + boxX + "\" y=\"" + boxY + "\" width=\"" + boxW +
            "\" height=\"" + boxH + "\" fill=\"#000\"/>\n");
  if (options.grid) WriteGrid(out, map, at, GridLineWidthMm(hexHeightMm), ink);
  if (options.icons && options.extras.layers[1])
    WriteIcons(out, map, library, at, iconWidth, ink, options.numbering);
  if (HasExtras(map.extras)) {
    for (int layer = kFirstExtraLayer; layer <= kLastLayer; ++layer)
      if (options.icons && options.extras.layers[layer] && map.extras.layers[layer].root != nullptr)
        WriteIcons(out, map, library, at, iconWidth, ink, options.numbering, layer);
    WriteExtras(out, map, options, at, iconWidth, ink);
  }
  if (options.player && options.hatchHidden)
    WriteHatching(out, map, at, GridLineWidthMm(hexHeightMm), ink, options.revealed);
  if (options.numbers)
    WriteNumbers(out, map, at, ink, options.numbering, options.player, options.revealed);
  out.Put("</svg>\n");
  out.Flush();
  return !out.failed;
}

bool WriteCheckedSvgPicture(const HexMap& map, IconLibrary library, const VectorOptions& options,
                            const ByteSink& sink, std::string& problem) {
  problem = VectorLayoutProblem(LayOutVectorPicture(map.width, map.length, options, false));
  if (!problem.empty()) return false;
  if (WriteSvgPicture(map, library, options, sink)) return true;
  problem = "write error";
  return false;
}
