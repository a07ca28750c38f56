#include "output/vector_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

#include "base/dos_files.h"
#include "map/cell_icons.h"
#include "map/hex_grid.h"
#include "output/hex_numbers.h"
#include "output/map_picture.h"
#include "output/player_map.h"
#include "output/svg_writer.h"
#include "platform/small_font.h"

namespace {

// A PDF is laid out in points (the SVG, written as text, in millimetres).
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kCellHeightUnits = 20.0;
constexpr double kCutMarkWidthMm = 0.1;
constexpr double kCutMarkGapMm = 1.0;  // between the printable area and a mark
constexpr double kCutMarkLengthMm = 5.0;
constexpr double kLabelCapHeightMm = 2.5;
// Lines go to cairo in paths of at most this many: its memory grows faster than a path's
// length (one path of every grid segment of the largest map took 22 MB).
constexpr int kSegmentsPerPath = 1000;

// Drawing in page points. A map point becomes a page point of the current page: the
// picture's top-left corner at the page origin less the page's shift.
struct PagePlacement {
  double left = 0, top = 0;  // the picture's top-left corner on this page, in points
  double unitX = 0, unitY = 0;
  double th = 0;                                          // the picture's height in map units
  double clipX1 = 0, clipY1 = 0, clipX2 = 0, clipY2 = 0;  // what the page shows, in points

  double X(double x) const { return left + x * unitX; }
  double Y(double y) const { return top + (th - y) * unitY; }
  // Whether a stroke may show on the page (a generous test: the clip does the rest).
  bool MayShow(double x1, double y1, double x2, double y2, double pad) const {
    const double ax = X(x1), bx = X(x2), ay = Y(y1), by = Y(y2);
    return std::max(ax, bx) >= clipX1 - pad && std::min(ax, bx) <= clipX2 + pad &&
           std::max(ay, by) >= clipY1 - pad && std::min(ay, by) <= clipY2 + pad;
  }
};

// Lines in map units to the page, in paths of kSegmentsPerPath; those that cannot show on
// the page are left out. The caller has set the line width and strokes the last path.
struct PageLines {
  cairo_t* cr;
  const PagePlacement& page;
  double pad;
  int inPath = 0;

  void Add(int x1, int y1, int x2, int y2) {
    if (!page.MayShow(x1, y1, x2, y2, pad)) return;
    cairo_move_to(cr, page.X(x1), page.Y(y1));
    cairo_line_to(cr, page.X(x2), page.Y(y2));
    if (++inPath == kSegmentsPerPath) {
      cairo_stroke(cr);
      inPath = 0;
    }
  }
};

struct IconPathSink {
  PageLines& lines;
  std::vector<std::pair<double, double>>& missing;

  void Missing(int cx, int cy) { missing.emplace_back(cx, cy); }
  void Stroke(int x1, int y1, int x2, int y2) { lines.Add(x1, y1, x2, y2); }
};

void SetInk(cairo_t* cr, bool inverse) {
  const double v = inverse ? 1.0 : 0.0;
  cairo_set_source_rgb(cr, v, v, v);
}

// Each cell's label as text that a reader of the PDF can search and copy.
// A player map's hidden cells hatched.
void DrawHatching(cairo_t* cr, const HexMap& map, const PagePlacement& page, double width,
                  const MapNode* revealed) {
  cairo_set_line_width(cr, width);
  for (int column = 1; column <= 2 * map.width; ++column)
    for (int row = 1; row <= map.length; ++row)
      if (!CellOccupied(MakeCellKey(column, row), revealed))
        ForEachHatchLine(column, row, [&](double x1, double y1, double x2, double y2) {
          if (!page.MayShow(x1, y1, x2, y2, width)) return;
          cairo_move_to(cr, page.X(x1), page.Y(y1));
          cairo_line_to(cr, page.X(x2), page.Y(y2));
        });
  cairo_stroke(cr);
}

void DrawNumbers(cairo_t* cr, const HexMap& map, const PagePlacement& page,
                 const NumberingScheme& scheme, bool onlyRevealed, const MapNode* revealed) {
  const HexNumbering numbering = MakeHexNumbering(scheme, map.width, map.length);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  for (int column = 1; column <= 2 * map.width; ++column)
    for (int row = 1; row <= map.length; ++row) {
      if (onlyRevealed && !CellOccupied(MakeCellKey(column, row), revealed)) continue;
      const std::string label = HexNumberText(numbering, column, row);
      const HexNumberPlace place = PlaceHexNumber(column, row, label, scheme.position);
      const double x = place.centreX, baseline = place.top - 6 * place.unit;
      if (!page.MayShow(x, baseline, x, place.top, 10 * page.unitX)) continue;
      // The digits of a sans-serif face are about 0.72 of its size tall.
      cairo_set_font_size(cr, 6 * place.unit * page.unitY / 0.72);
      cairo_text_extents_t extents;
      cairo_text_extents(cr, label.c_str(), &extents);
      cairo_move_to(cr, page.X(x) - extents.x_advance / 2, page.Y(baseline));
      cairo_show_text(cr, label.c_str());
    }
}

void StrokeStyle(cairo_t* cr, ExtraStyle style, const PagePlacement& page, double thinWidth) {
  const ExtraStyleDef& def = StyleOf(style);
  cairo_set_line_width(
      cr, style == ExtraStyle::Road || def.width <= 0 ? thinWidth : def.width * page.unitY);
  const double dashes[] = {def.dash * page.unitY, def.gap * page.unitY};
  cairo_set_dash(cr, dashes, def.dash > 0 ? 2 : 0, 0);
}

void LineThrough(cairo_t* cr, const PagePlacement& page, const std::vector<MapPoint>& points) {
  for (std::size_t i = 0; i < points.size(); ++i)
    (i == 0 ? cairo_move_to : cairo_line_to)(cr, page.X(points[i].x), page.Y(points[i].y));
}

// Layers 2 to 9, then paths and sides, then labels as text a reader can search.
void DrawExtras(cairo_t* cr, const HexMap& map, IconLibrary library, const VectorOptions& options,
                const PagePlacement& page, double iconWidth) {
  const MapExtras& extras = map.extras;
  if (options.icons && options.extras.layers[1]) {
    cairo_set_line_width(cr, iconWidth);
    PageLines lines{cr, page, iconWidth};
    std::vector<std::pair<double, double>> missing;
    IconPathSink sink{lines, missing};
    for (int layer = kFirstExtraLayer; layer <= kLastLayer; ++layer)
      if (options.extras.layers[layer])
        ForEachCellPreOrder(extras.layers[layer].root,
                            [&](const MapCell& cell) { WalkCellIcon(library, cell, sink); });
    cairo_stroke(cr);
  }
  if (options.extras.paths) {
    for (const MapPath& path : extras.paths) {
      StrokeStyle(cr, PathStyle(path.kind), page, iconWidth);
      for (const std::vector<MapPoint>& line : PathLines(path)) LineThrough(cr, page, line);
      cairo_stroke(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (const MapSide& side : extras.sides) {
      StrokeStyle(cr, SideStyle(side.kind), page, iconWidth);
      for (const MapEdgeLine& e : SideLines(side)) LineThrough(cr, page, {e.a, e.b});
      cairo_stroke(cr);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  if (options.extras.labels) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (const MapLabel& label : extras.labels) {
      const LabelPlacement place = PlaceLabel(label);
      const double baseline = place.top - LabelCapitalHeight(label);
      // The capitals of a sans-serif face are about 0.72 of its size tall.
      cairo_set_font_size(cr, LabelCapitalHeight(label) * page.unitY / 0.72);
      cairo_text_extents_t extents;
      cairo_text_extents(cr, label.text.c_str(), &extents);
      cairo_move_to(cr, page.X(place.centreX) - extents.x_advance / 2, page.Y(baseline));
      cairo_show_text(cr, label.text.c_str());
    }
  }
}

// The picture on one page: grid and icons as two paths, clipped to what the page shows.
void DrawPicture(cairo_t* cr, const HexMap& map, IconLibrary library, const VectorOptions& options,
                 const PagePlacement& page, double hexHeightMm, double mm) {
  cairo_save(cr);
  cairo_rectangle(cr, page.clipX1, page.clipY1, page.clipX2 - page.clipX1,
                  page.clipY2 - page.clipY1);
  cairo_clip(cr);
  if (options.inverse) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
  }
  SetInk(cr, options.inverse);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  const double gridWidth = GridLineWidthMm(hexHeightMm) * mm;
  const double iconWidth = IconLineWidthMm(hexHeightMm) * mm;
  if (options.grid) {
    cairo_set_line_width(cr, gridWidth);
    PageLines lines{cr, page, gridWidth};
    ForEachMapSegment(map.width, map.length,
                      [&lines](const GridSegment& s) { lines.Add(s.x1, s.y1, s.x2, s.y2); });
    cairo_stroke(cr);
  }
  if (options.icons) {
    cairo_set_line_width(cr, iconWidth);
    std::vector<std::pair<double, double>> missing;
    PageLines lines{cr, page, iconWidth};
    IconPathSink sink{lines, missing};
    // A corrupt command word cannot come from the icon reader; its icon simply ends there.
    // Cells far off the map are left out, as the raster pictures leave them out.
    const CullWindow window = WholeMapCullWindow(map.width, map.length);
    ForEachCellPreOrder(map.root, [&](const MapCell& cell) {
      const int column = KeyColumn(cell.key);
      if (window.Contains(CellCentreX(column), CellCentreY(column, KeyRow(cell.key))))
        WalkCellIcon(library, cell, sink);
    });
    cairo_stroke(cr);
    const double radius = kMissingMarkRadiusMm * mm;
    for (const auto& [x, y] : missing) {
      if (!page.MayShow(x, y, x, y, radius)) continue;
      cairo_new_sub_path(cr);
      cairo_arc(cr, page.X(x), page.Y(y), radius, 0, 2 * std::numbers::pi);
    }
    cairo_fill(cr);
  }
  if (HasExtras(map.extras)) DrawExtras(cr, map, library, options, page, iconWidth);
  if (options.player && options.hatchHidden)
    DrawHatching(cr, map, page, gridWidth, options.revealed);
  if (options.numbers)
    DrawNumbers(cr, map, page, options.numbering, options.player, options.revealed);
  cairo_restore(cr);
}

// Text in the program's own stroked font, its top-left at (x, y) points, capitals CapHeight
// points tall.
void DrawLabel(cairo_t* cr, std::string_view text, double x, double y, double capHeight) {
  const double unit = capHeight / 6.0;  // capitals stand on design rows 0..6
  double penX = x;
  for (char c : text) {
    const SmallGlyph* glyph = SmallFontGlyph(static_cast<unsigned char>(c));
    if (glyph == nullptr) continue;
    bool first = true;
    for (const char* s = glyph->strokes; *s != '\0'; ++s) {
      if (*s == ' ') {
        first = true;
      } else if (*s == '-') {
        first = false;
      } else if (s[1] != '\0') {
        const double gx = penX + (s[0] - '0') * unit, gy = y + (s[1] - '0') * unit;
        if (first) {
          cairo_move_to(cr, gx, gy);
          if (s[2] != '-') cairo_line_to(cr, gx, gy);  // a lone point: a dot, by the round cap
        } else {
          cairo_line_to(cr, gx, gy);
        }
        first = false;
        ++s;
      }
    }
    penX += glyph->advance * unit;
  }
  cairo_set_line_width(cr, unit * 0.9);
  cairo_stroke(cr);
}

// Cut marks at the corners of the printable area, ticks where a neighbouring sheet's
// printable area begins (lay the trimmed neighbour's edge there), and the sheet's row and
// column, all in the margin.
void DrawSheetMarks(cairo_t* cr, const VectorLayout& layout, const VectorOptions& options,
                    int column, int row, double mm) {
  const double margin = options.marginMm * mm;
  const double gap = std::min(kCutMarkGapMm * mm, margin / 4);
  const double length = std::min(kCutMarkLengthMm * mm, margin - gap);
  if (length <= 0) return;
  const double x1 = margin, y1 = margin;
  const double x2 = margin + layout.printWidth * mm, y2 = margin + layout.printHeight * mm;
  cairo_save(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  auto vertical = [&](double x) {  // a tick above and below the printable area
    cairo_move_to(cr, x, y1 - gap);
    cairo_line_to(cr, x, y1 - gap - length);
    cairo_move_to(cr, x, y2 + gap);
    cairo_line_to(cr, x, y2 + gap + length);
  };
  auto horizontal = [&](double y) {  // a tick left and right of the printable area
    cairo_move_to(cr, x1 - gap, y);
    cairo_line_to(cr, x1 - gap - length, y);
    cairo_move_to(cr, x2 + gap, y);
    cairo_line_to(cr, x2 + gap + length, y);
  };
  vertical(x1);
  vertical(x2);
  horizontal(y1);
  horizontal(y2);
  const double overlap = options.overlapMm * mm;
  if (column > 0) vertical(x1 + overlap);
  if (column + 1 < layout.columns) vertical(x2 - overlap);
  if (row > 0) horizontal(y1 + overlap);
  if (row + 1 < layout.rows) horizontal(y2 - overlap);
  cairo_set_line_width(cr, kCutMarkWidthMm * mm);
  cairo_stroke(cr);
  const double capHeight = std::min(kLabelCapHeightMm * mm, (margin - gap) * 0.6);
  const std::string label = "ROW " + std::to_string(row + 1) + " OF " +
                            std::to_string(layout.rows) + "  COLUMN " + std::to_string(column + 1) +
                            " OF " + std::to_string(layout.columns);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  DrawLabel(cr, label, x1 + length + gap, y2 + gap, capHeight);
  cairo_restore(cr);
}

struct StreamState {
  const ByteSink* sink;
  bool failed = false;
};

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* state = static_cast<StreamState*>(closure);
  if (state->failed || !(*state->sink)(data, length)) {
    state->failed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool WriteVectorPicture(const HexMap& map, IconLibrary library, const VectorOptions& options,
                        bool pdf, const ByteSink& sink, const PageProgress& progress,
                        std::string& problem) {
  if (!pdf) {
    if (!WriteCheckedSvgPicture(map, library, options, sink, problem)) return false;
    if (progress) progress(1, 1);
    return true;
  }
  const VectorLayout layout = LayOutVectorPicture(map.width, map.length, options, pdf);
  // Cairo asserts, and so ends the program, on coordinates it cannot hold: refuse first (the
  // SVG, written as text, keeps to the same sizes).
  problem = VectorLayoutProblem(layout);
  if (!problem.empty()) return false;
  const double mm = kPointsPerMm;
  StreamState state{&sink};
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      WriteToSink, &state, layout.pageWidth * mm, layout.pageHeight * mm);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Plotwyn");
  if (!options.title.empty())
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, options.title.c_str());
  cairo_t* cr = cairo_create(surface);
  const double hexHeightMm = layout.unitY * kCellHeightUnits;
  const int total = layout.columns * layout.rows;
  int done = 0;
  // A context in error ignores what follows; its status is the first error, checked below.
  const auto drawing = [&] { return !state.failed && cairo_status(cr) == CAIRO_STATUS_SUCCESS; };
  for (int row = 0; row < layout.rows && drawing(); ++row) {
    for (int column = 0; column < layout.columns && drawing(); ++column) {
      PagePlacement page;
      page.unitX = layout.unitX * mm;
      page.unitY = layout.unitY * mm;
      page.th = MapUnitsHigh(map.length);
      page.left = (layout.originX - column * layout.stepX) * mm;
      page.top = (layout.originY - row * layout.stepY) * mm;
      // The page shows the picture, and of a poster sheet only its printable area. The
      // picture's edge lines lie on its border: the clip leaves room for their width.
      const double edge = IconLineWidthMm(hexHeightMm) * mm / 2;
      page.clipX1 = page.left - edge;
      page.clipY1 = page.top - edge;
      page.clipX2 = page.left + layout.pictureWidth * mm + edge;
      page.clipY2 = page.top + layout.pictureHeight * mm + edge;
      if (layout.poster) {
        page.clipX1 = std::max(page.clipX1, options.marginMm * mm);
        page.clipY1 = std::max(page.clipY1, options.marginMm * mm);
        page.clipX2 = std::min(page.clipX2, (options.marginMm + layout.printWidth) * mm);
        page.clipY2 = std::min(page.clipY2, (options.marginMm + layout.printHeight) * mm);
      }
      DrawPicture(cr, map, library, options, page, hexHeightMm, mm);
      if (layout.poster) DrawSheetMarks(cr, layout, options, column, row, mm);
      cairo_show_page(cr);
      ++done;
      if (progress) progress(done, total);
    }
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (state.failed) {
    problem = "write error";
    return false;
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    problem = cairo_status_to_string(status);
    return false;
  }
  return true;
}
