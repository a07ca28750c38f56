#pragma once
// How the map's paths, sides and labels look in one-bit pixels, as a walk that hands pixel
// lines to a sink: the editing screen (map_editor/map_drawing.h) and the raster band of the
// outputs (output/band_drawing.h) are two sinks of it. The vector outputs draw the same
// curves from PathCurve and the same styles from kExtraStyles.
//
// The styles, each clear at any scale (a width or dash in map units, never below its
// least number of pixels):
//   river path    a smooth solid curve 2 units wide (at least 3 pixels)
//   road          a smooth curve as two thin lines 2.5 units apart (at least 3 pixels)
//   trail         a smooth thin dashed curve, dashes 3 units, gaps 2 (at least 3 and 2 px)
//   border side   a dashed line 1 unit wide (at least 2 px) along the edge, dashes 2.5
//                 units, gaps 1.5 (at least 3 and 2 px)
//   river side    a solid line 2 units wide (at least 3 px) along the edge, as a river
// Labels are the small stroked font, centred on the cell, above, on or below its centre.

#include <cstddef>
#include <string>
#include <vector>

#include "map/cell_tree.h"
#include "map/map_view.h"

struct MapPoint {
  double x = 0, y = 0;
};

enum class ExtraStyle { RiverPath, Road, Trail, BorderSide, RiverSide };

struct ExtraStyleDef {
  double width = 0;  // map units: the line's width, or for Road the distance of its two lines
  int minPixels = 1;
  double dash = 0, gap = 0;  // map units; 0: solid
  int minDash = 0, minGap = 0;
};
// clang-format off
inline constexpr ExtraStyleDef kExtraStyles[] = {
  {2.0, 3, 0.0, 0.0, 0, 0},  // RiverPath
  {2.5, 3, 0.0, 0.0, 0, 0},  // Road: two lines
  {0.0, 1, 3.0, 2.0, 3, 2},  // Trail
  {1.0, 2, 2.5, 1.5, 3, 2},  // BorderSide
  {2.0, 3, 0.0, 0.0, 0, 0},  // RiverSide
};
// clang-format on
inline const ExtraStyleDef& StyleOf(ExtraStyle style) {
  return kExtraStyles[static_cast<int>(style)];
}
ExtraStyle PathStyle(PathKind kind);
ExtraStyle SideStyle(SideKind kind);

// The smooth curve through the centres of a path's cells (a Catmull-Rom spline), in map
// units, Steps points to each pair of cells; the first and last points are the end cells'.
std::vector<MapPoint> PathCurve(const MapPath& path, int steps);

// The lines a vector output strokes for a path, in map units: its curve, or for a road the
// curve moved half the road's width to either side.
std::vector<std::vector<MapPoint>> PathLines(const MapPath& path);
// The end points of each edge of a side, in map units.
struct MapEdgeLine {
  MapPoint a, b;
};
std::vector<MapEdgeLine> SideLines(const MapSide& side);

// Where a label's text goes, in map units: centred on CentreX, the top of its capitals at
// Top, each design unit of the small font Unit map units.
struct LabelPlacement {
  double centreX = 0, top = 0, unit = 0;
};
LabelPlacement PlaceLabel(const MapLabel& label);
// The height of its capitals in map units, for the vector outputs' real text.
double LabelCapitalHeight(const MapLabel& label);

// What the extras of a map are drawn with in an output: the layers asked for (1 to 9), and
// whether paths and sides, and labels, are drawn.
struct ExtrasChoice {
  bool layers[kLastLayer + 1] = {true, true, true, true, true, true, true, true, true, true};
  bool paths = true;
  bool labels = true;
};

// Hands Sink (sink.Line(int x1, int y1, int x2, int y2), one-pixel lines in the target's
// pixels) every line of the paths and sides, then of the labels, near the view's target.
struct ExtraLineSink {
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  virtual ~ExtraLineSink() = default;
};
void WalkExtraLines(const MapView& view, const MapExtras& extras, const ExtrasChoice& choice,
                    ExtraLineSink& sink);
// Only those near one cell, for the screen after an icon there was taken off.
void WalkExtraLinesNear(const MapView& view, const MapExtras& extras, CellKey cell,
                        ExtraLineSink& sink);
