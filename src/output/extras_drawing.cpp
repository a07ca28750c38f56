/*
 * Turns a map's paths, cell sides and labels into one-pixel lines for a sink, or into plain
 * geometry in map units. Walk skips items whose bounding box misses the wanted area and hands the
 * rest to the drawing functions. A path becomes a smooth curve through its cell centres, which
 * StylePen projects to pixels, breaks into dashes and thickens. PathLines and SideLines give the
 * same shapes without a view, so without dashes or pixel minimums. Map y grows upward and pixel y
 * downward, so each projection flips it.
 */
#include "output/extras_drawing.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "map/hex_grid.h"
#include "output/hex_numbers.h"
#include "platform/small_font.h"

namespace {

// Map units per design unit of the small font for each label size: capitals 4.2, 6 and 8.4
// units tall, in a cell 20 units tall.
constexpr double kLabelUnits[] = {0.7, 1.0, 1.4};
// From the cell's centre to the text above or below it.
constexpr double kLabelGap = 2.5;

struct Box {
  double left, right, bottom, top;  // map units
  // Boxes that merely touch also meet.
  bool Meets(const Box& o) const {
    return left <= o.right && o.left <= right && bottom <= o.top && o.bottom <= top;
  }
};

// The part of the map plane the view's target shows, widened by Margin map units.
Box ViewBox(const MapView& view, double margin) {
  // Right and bottom are the last pixels, hence the one added: right = 639 at scale 2 shows 320
  // map units. The aspect stretches the vertical alone.
  const double wide = (view.right + 1) / view.scale,
               high = (view.bottom + 1) / view.scale / view.aspect;
  return {view.originX - margin, view.originX + wide + margin, view.originY - high - margin,
          view.originY + margin};
}

MapPoint Centre(CellKey key) {
  const int column = KeyColumn(key);
  return {static_cast<double>(CellCentreX(column)),
          static_cast<double>(CellCentreY(column, KeyRow(key)))};
}

Box CellBox(CellKey key, double margin) {
  const MapPoint c = Centre(key);
  return {c.x - margin, c.x + margin, c.y - margin, c.y + margin};
}

// Fractions are kept here and rounded when a line goes to the sink, so that dashes and shifted
// curves do not add up rounding errors.
struct PixelPoint {
  double x, y;
};

// The line through Points moved Side units aside, each point along its normal, which the
// points before and after it give.
template <typename Point>
std::vector<Point> Moved(const std::vector<Point>& points, double side) {
  std::vector<Point> moved(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // An end point stands in for its missing neighbour, so it takes the direction of its one
    // segment.
    const Point& a = points[i == 0 ? 0 : i - 1];
    const Point& b = points[i + 1 < points.size() ? i + 1 : i];
    const double dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
    // The normal is (-dy, dx) over the length: with dx = 5, dy = 0 and side 2 the point's y grows
    // by 2. If the two neighbours coincide there is no direction, and the point stays rather than
    // dividing by zero.
    moved[i] = l > 0 ? Point{points[i].x - dy / l * side, points[i].y + dx / l * side} : points[i];
  }
  return moved;
}

// Lines drawn in one style, in pixels of the view.
struct StylePen {
  // Both are references, so a pen must not outlive the view and sink it was made with.
  const MapView& view;
  ExtraLineSink& sink;
  int width = 1;    // pixels
  double dash = 0;  // pixels; 0: solid
  double gap = 0;
  double phase = 0;     // how far along the dash pattern the pen is
  double roadHalf = 0;  // a road: half the distance of its two lines, in pixels

  StylePen(const MapView& v, ExtraLineSink& s, ExtraStyle style) : view(v), sink(s) {
    const ExtraStyleDef& def = StyleOf(style);
    // The width follows the scale but never drops below the style's minimum, so thin styles
    // survive zooming out.
    const int pixels = std::max(def.minPixels, Round(def.width * v.scale));
    // For a road the style's width is the distance between its two lines, each of which stays one
    // pixel wide: 5 pixels give a roadHalf of 2.5.
    if (style == ExtraStyle::Road)
      roadHalf = pixels / 2.0;
    else
      width = pixels;
    if (def.dash > 0) {
      dash = std::max<double>(def.minDash, def.dash * v.scale);
      gap = std::max<double>(def.minGap, def.gap * v.scale);
    }
  }

  PixelPoint Pixel(MapPoint p) const {
    return {(p.x - view.originX) * view.scale, (view.originY - p.y) * view.aspect * view.scale};
  }

  // A line Width pixels wide: that many one-pixel lines side by side across its minor axis.
  void Thick(double x1, double y1, double x2, double y2) {
    const int ax = Round(x1), ay = Round(y1), bx = Round(x2), by = Round(y2);
    const bool flat = std::abs(bx - ax) >= std::abs(by - ay);
    // Integer division makes this exactly Width lines: 3 gives -1 to 1, and 4 gives -1 to 2, the
    // odd line going to the positive side.
    for (int k = -(width - 1) / 2; k <= width / 2; ++k) {
      if (flat)
        sink.Line(ax, ay + k, bx, by + k);
      else
        sink.Line(ax + k, ay, bx + k, by);
    }
  }

  // A segment with the dash pattern carried on from the segment before: Phase is where in
  // one dash and gap the pen is, snapped to the ends so that rounding never stalls it.
  void Segment(PixelPoint a, PixelPoint b) {
    if (dash <= 0) return Thick(a.x, a.y, b.x, b.y);
    // A dashed segment of no length skips the loop, so nothing is divided by zero and the phase
    // stays.
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    constexpr double kEpsilon = 1e-7;
    for (double at = 0; at < length - kEpsilon;) {
      const bool on = phase < dash;
      // Runs to the end of the segment or of the current dash or gap, whichever is nearer. With
      // dash 4, gap 2 and length 10 the pen draws 0 to 4, skips to 6 and draws to 10; the phase is
      // then 4, so the next segment opens with the gap.
      const double step = std::min(length - at, (on ? dash : dash + gap) - phase);
      if (on) {
        const double t1 = at / length, t2 = (at + step) / length;
        Thick(a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1, a.x + (b.x - a.x) * t2,
              a.y + (b.y - a.y) * t2);
      }
      at += step;
      phase += step;
      if (on && phase > dash - kEpsilon) phase = dash;
      if (phase > dash + gap - kEpsilon) phase = 0;
    }
  }

  void Polyline(const std::vector<PixelPoint>& points) {
    // The phase lives in the pen, so the dashes run on round the corners. A single point draws
    // nothing.
    for (std::size_t i = 1; i < points.size(); ++i) Segment(points[i - 1], points[i]);
  }

  void Curve(const std::vector<MapPoint>& curve) {
    std::vector<PixelPoint> points;
    points.reserve(curve.size());
    for (const MapPoint& p : curve) points.push_back(Pixel(p));
    if (roadHalf <= 0) return Polyline(points);
    // A road: the curve moved half its width to either side.
    for (const double side : {-roadHalf, roadHalf}) Polyline(Moved(points, side));
  }
};

// Points a pair of cells on a curve at this scale: a point every few pixels.
int CurveSteps(const MapView& view) {
  // Roughly one point every 4 pixels over a 20-unit step: scale 1 gives 5 points, while scale 0.2
  // is raised to 2 and scale 4 held at 16.
  return std::clamp(static_cast<int>(20 * view.scale / 4), 2, 16);
}

// The path must have a cell, since the box starts from the first; Walk checks this before calling.
Box PathBox(const MapPath& path) {
  Box box = CellBox(path.cells.front(), 12);
  for (CellKey cell : path.cells) {
    const Box b = CellBox(cell, 12);
    box = {std::min(box.left, b.left), std::max(box.right, b.right), std::min(box.bottom, b.bottom),
           std::max(box.top, b.top)};
  }
  return box;
}

void DrawPath(const MapView& view, const MapPath& path, ExtraLineSink& sink) {
  StylePen pen(view, sink, PathStyle(path.kind));
  pen.Curve(PathCurve(path, CurveSteps(view)));
}

void DrawSide(const MapView& view, const MapSide& side, ExtraLineSink& sink) {
  const MapPoint c = Centre(side.cell);
  for (HexEdge edge : side.edges) {
    // A new pen for each edge, so every edge starts its dash pattern afresh.
    StylePen pen(view, sink, SideStyle(side.kind));
    int x1, y1, x2, y2;
    EdgeCorners(edge, x1, y1, x2, y2);
    pen.Segment(pen.Pixel({c.x + x1, c.y + y1}), pen.Pixel({c.x + x2, c.y + y2}));
  }
}

Box LabelBox(const MapLabel& label) {
  const LabelPlacement place = PlaceLabel(label);
  const double half = HexNumberDesignWidth(label.text) * place.unit / 2;
  // Nine design units down from the top; capitals fill the upper six.
  return {place.centreX - half, place.centreX + half, place.top - 9 * place.unit, place.top};
}

void DrawLabel(const MapView& view, const MapLabel& label, ExtraLineSink& sink) {
  const LabelPlacement place = PlaceLabel(label);
  // Used for its projection alone: the strokes go straight to the sink, so the style's width and
  // dashes have no effect on the text.
  StylePen pen(view, sink, ExtraStyle::Trail);
  double left = place.centreX - HexNumberDesignWidth(label.text) * place.unit / 2;
  for (const char c : label.text) {
    const SmallGlyph* glyph = SmallFontGlyph(static_cast<unsigned char>(c));
    // A character without a glyph is passed over and takes up no room.
    if (glyph == nullptr) continue;
    ForEachGlyphSegment(*glyph, [&](int x1, int y1, int x2, int y2) {
      const PixelPoint a = pen.Pixel({left + x1 * place.unit, place.top - y1 * place.unit});
      const PixelPoint b = pen.Pixel({left + x2 * place.unit, place.top - y2 * place.unit});
      sink.Line(Round(a.x), Round(a.y), Round(b.x), Round(b.y));
    });
    left += glyph->advance * place.unit;
  }
}

void Walk(const MapView& view, const MapExtras& extras, const ExtrasChoice& choice,
          ExtraLineSink& sink, const Box& within) {
  if (choice.paths) {
    // The order settles what lies on top where the sink overwrites: paths first, then sides, then
    // labels.
    for (const MapPath& path : extras.paths)
      if (!path.cells.empty() && PathBox(path).Meets(within)) DrawPath(view, path, sink);
    for (const MapSide& side : extras.sides)
      if (CellBox(side.cell, 12).Meets(within)) DrawSide(view, side, sink);
  }
  if (choice.labels)
    for (const MapLabel& label : extras.labels)
      if (LabelBox(label).Meets(within)) DrawLabel(view, label, sink);
}

}  // namespace

ExtraStyle PathStyle(PathKind kind) {
  switch (kind) {
    case PathKind::River:
      return ExtraStyle::RiverPath;
    case PathKind::Road:
      return ExtraStyle::Road;
    case PathKind::Trail:
      break;
  }
  return ExtraStyle::Trail;
}

ExtraStyle SideStyle(SideKind kind) {
  return kind == SideKind::Border ? ExtraStyle::BorderSide : ExtraStyle::RiverSide;
}

// A Catmull-Rom curve, which passes through every cell centre. It has (n - 1) * steps + 1 points,
// so 3 cells at 5 steps give 11; one cell gives its centre and none an empty list.
std::vector<MapPoint> PathCurve(const MapPath& path, int steps) {
  std::vector<MapPoint> points;
  const std::size_t n = path.cells.size();
  if (n == 0) return points;
  std::vector<MapPoint> c;
  for (CellKey cell : path.cells) c.push_back(Centre(cell));
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // The curve needs a point before and after each pair; at the ends the outermost centre is
    // repeated.
    const MapPoint& p0 = c[i == 0 ? 0 : i - 1];
    const MapPoint& p1 = c[i];
    const MapPoint& p2 = c[i + 1];
    const MapPoint& p3 = c[i + 2 < n ? i + 2 : n - 1];
    // Stops short of t = 1, because that point is the next pair's t = 0; the last centre is added
    // after the loops.
    for (int s = 0; s < steps; ++s) {
      const double t = static_cast<double>(s) / steps, t2 = t * t, t3 = t2 * t;
      const auto at = [&](double a, double b, double cc, double d) {
        return 0.5 * (2 * b + (-a + cc) * t + (2 * a - 5 * b + 4 * cc - d) * t2 +
                      (-a + 3 * b - 3 * cc + d) * t3);
      };
      points.push_back({at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y)});
    }
  }
  points.push_back(c.back());
  return points;
}

// The number of steps is fixed because there is no view to take a scale from. A road comes back as
// two lines, each half its width in map units from the curve, other kinds as the curve itself.
std::vector<std::vector<MapPoint>> PathLines(const MapPath& path) {
  constexpr int kVectorSteps = 16;
  std::vector<MapPoint> curve = PathCurve(path, kVectorSteps);
  if (path.kind != PathKind::Road) return {curve};
  const double half = StyleOf(ExtraStyle::Road).width / 2;
  std::vector<std::vector<MapPoint>> lines;
  for (const double side : {-half, half}) lines.push_back(Moved(curve, side));
  return lines;
}

std::vector<MapEdgeLine> SideLines(const MapSide& side) {
  std::vector<MapEdgeLine> lines;
  const MapPoint c = Centre(side.cell);
  for (HexEdge edge : side.edges) {
    int x1, y1, x2, y2;
    EdgeCorners(edge, x1, y1, x2, y2);
    lines.push_back({{c.x + x1, c.y + y1}, {c.x + x2, c.y + y2}});
  }
  return lines;
}

LabelPlacement PlaceLabel(const MapLabel& label) {
  LabelPlacement place;
  const MapPoint c = Centre(label.cell);
  // The size is used as an index, so its values must stay in step with the entries of kLabelUnits.
  place.unit = kLabelUnits[static_cast<int>(label.size)];
  place.centreX = c.x;
  const double capitals = 6 * place.unit;
  switch (label.place) {
    case LabelPlace::Above:
      // Top is the upper edge of the capitals, so their height is added to keep the gap beneath
      // them: at unit 1 they stand from 2.5 to 8.5 above the centre.
      place.top = c.y + kLabelGap + capitals;
      break;
    case LabelPlace::Centre:
      place.top = c.y + capitals / 2;
      break;
    case LabelPlace::Below:
      place.top = c.y - kLabelGap;
      break;
  }
  return place;
}

double LabelCapitalHeight(const MapLabel& label) {
  return 6 * kLabelUnits[static_cast<int>(label.size)];
}

void WalkExtraLines(const MapView& view, const MapExtras& extras, const ExtrasChoice& choice,
                    ExtraLineSink& sink) {
  // The margin lets in items lying just outside, whose thick lines could still reach into the
  // view.
  Walk(view, extras, choice, sink, ViewBox(view, 4));
}

void WalkExtraLinesNear(const MapView& view, const MapExtras& extras, CellKey cell,
                        ExtraLineSink& sink) {
  // Items near the cell are walked whole, not cut to it. Each pen starts its dashes from the
  // beginning, so with the same view they fall on the same pixels as in a full walk.
  Walk(view, extras, ExtrasChoice{}, sink, CellBox(cell, 12));
}
