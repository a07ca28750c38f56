/*
 * Holds the geometry of the staggered hex grid and the edits of the paths, sides and labels laid
 * over a map. The editing functions describe a change as an ExtraEdit, the item before and after
 * with its index, and pass it to MakeExtraEdit, which applies it and appends it to the caller's
 * list. An empty before means an insertion, an empty after a removal. The indices hold only for
 * the state in which an edit was made, so a list is undone from its last edit to its first,
 * through ApplyExtraEdit with forward false.
 */
#include "map/map_extras.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "map/cell_tree.h"
#include "map/hex_grid.h"

// A layer that has a name counts even when its tree is empty, and so does a revealed tree on its
// own.
bool HasExtras(const MapExtras& extras) {
  for (int layer = kFirstExtraLayer; layer <= kLastLayer; ++layer)
    if (extras.layers[layer].root != nullptr || !extras.layers[layer].name.empty()) return true;
  return !extras.paths.empty() || !extras.sides.empty() || !extras.labels.empty() ||
         extras.hasNumbering || extras.revealed != nullptr;
}

// The trees are cleared before the assignment, which overwrites their roots. The assignment also
// sets the order counter back to its starting value.
void ClearExtras(MapExtras& extras) {
  for (ExtraLayer& layer : extras.layers) ClearMap(layer.root);
  ClearMap(extras.revealed);
  extras = MapExtras{};
}

std::uint32_t NextOrder(MapExtras& extras) { return extras.nextOrder++; }

// ---- The staggered grid ----
//
// Axial coordinates: q is the column, s the row less (q - 1) / 2 rounded down, so that the
// six neighbours of every cell are (q, s +- 1), (q +- 1, s) and (q + 1, s - 1), (q - 1, s + 1).

namespace {

// C++ division rounds towards zero, so column 0 gets its -1 by hand. Row 5 gives 5 in column 2,
// and 4 in columns 3 and 4.
int AxialS(int column, int row) { return row - (column - 1 >= 0 ? (column - 1) / 2 : -1); }

}  // namespace

// Width counts pairs of columns: a width of 10 allows columns 1 to 20.
bool CellOnMap(int column, int row, int width, int length) {
  return column >= 1 && column <= 2 * width && row >= 1 && row <= length;
}

// The result may lie off the map, even at column or row 0, so callers check it. From (2, 5), a
// raised column, NE is (3, 6) and SE is (3, 5); from (3, 5) NE is (4, 5) and SE is (4, 4).
void NeighbourAcross(int column, int row, HexEdge edge, int& nColumn, int& nRow) {
  const bool raised = column % 2 == 0;  // even columns sit half a row higher
  nColumn = column, nRow = row;
  switch (edge) {
    case HexEdge::N:
      ++nRow;
      break;
    case HexEdge::S:
      --nRow;
      break;
    case HexEdge::NE:
      ++nColumn, nRow += raised ? 1 : 0;
      break;
    case HexEdge::SE:
      ++nColumn, nRow -= raised ? 0 : 1;
      break;
    case HexEdge::NW:
      --nColumn, nRow += raised ? 1 : 0;
      break;
    case HexEdge::SW:
      --nColumn, nRow -= raised ? 0 : 1;
      break;
  }
}

// Tries the six neighbours of A in turn. When B is none of them, or is A itself, the answer is
// false and edge is left as it was.
bool EdgeBetween(CellKey a, CellKey b, HexEdge& edge) {
  for (int e = 0; e < 6; ++e) {
    int c = 0, r = 0;
    NeighbourAcross(KeyColumn(a), KeyRow(a), static_cast<HexEdge>(e), c, r);
    // The range is checked before a key is made, since a step from a cell at the rim can leave 0
    // to 255.
    if (c >= 0 && r >= 0 && c < 256 && r < 256 && MakeCellKey(c, r) == b) {
      edge = static_cast<HexEdge>(e);
      return true;
    }
  }
  return false;
}

// Edge e runs from corner e - 1 to corner e, and adding 5 modulo 6 wraps edge 0 round to corner 5.
// The order of HexEdge must therefore match that of kCellCorners.
void EdgeCorners(HexEdge edge, int& x1, int& y1, int& x2, int& y2) {
  const int e = static_cast<int>(edge);
  x1 = kCellCorners[(e + 5) % 6][0], y1 = kCellCorners[(e + 5) % 6][1];
  x2 = kCellCorners[e][0], y2 = kCellCorners[e][1];
}

namespace {

// The largest of the three axial differences is the number of steps. From (1, 1) to (3, 4) dq is 2
// and ds is 3 - 1 = 2, so the distance is 4: two steps NE and two N.
int HexDistance(int c1, int r1, int c2, int r2) {
  const int dq = c2 - c1, ds = AxialS(c2, r2) - AxialS(c1, r1);
  return std::max({std::abs(dq), std::abs(ds), std::abs(dq + ds)});
}

// How far the cell's centre lies from the straight line through A and B, in map units
// (times the line's length, which is the same for every cell compared).
double OffLine(int c, int r, int ax, int ay, int bx, int by) {
  // The size of the cross product of A to B with A to the cell. The factors are widened to double
  // first, so that the products cannot overflow an int.
  return std::abs(static_cast<double>(bx - ax) * (CellCentreY(c, r) - ay) -
                  static_cast<double>(by - ay) * (CellCentreX(c) - ax));
}

}  // namespace

// The result leaves out A and ends with B, so it can be appended to a path that already ends at A.
// It is empty when both are the same cell.
std::vector<CellKey> CellsOnLineTo(CellKey a, CellKey b, int width, int length) {
  const int ax = CellCentreX(KeyColumn(a)), ay = CellCentreY(KeyColumn(a), KeyRow(a));
  const int bc = KeyColumn(b), br = KeyRow(b);
  const int bx = CellCentreX(bc), by = CellCentreY(bc, br);
  std::vector<CellKey> cells;
  int c = KeyColumn(a), r = KeyRow(a);
  // Each step goes to a neighbour one step nearer to B, of the one or two there are the one
  // on the map nearest to the line: the cells a straight line crosses, kept on the map.
  for (int d = HexDistance(c, r, bc, br); d > 0; --d) {
    int bestC = 0, bestR = 0;
    double best = -1;
    for (int e = 0; e < 6; ++e) {
      int nc = 0, nr = 0;
      NeighbourAcross(c, r, static_cast<HexEdge>(e), nc, nr);
      if (!CellOnMap(nc, nr, width, length) || HexDistance(nc, nr, bc, br) != d - 1) continue;
      const double off = OffLine(nc, nr, ax, ay, bx, by);
      // On a tie the edge that comes first in HexEdge stays chosen, so the same two cells give the
      // same line each time.
      if (best < 0 || off < best) best = off, bestC = nc, bestR = nr;
    }
    // The cells gathered so far are still returned, so the line stops short of B.
    if (best < 0) break;  // B is off the map
    c = bestC, r = bestR;
    cells.push_back(MakeCellKey(c, r));
  }
  return cells;
}

// ---- Edits ----

namespace {

// Finds the list that belongs to an item type, so that Put is written once for the three of them.
template <typename Item>
std::vector<Item>& ItemsOf(MapExtras& extras);
template <>
std::vector<MapPath>& ItemsOf<MapPath>(MapExtras& extras) {
  return extras.paths;
}
template <>
std::vector<MapSide>& ItemsOf<MapSide>(MapExtras& extras) {
  return extras.sides;
}
template <>
std::vector<MapLabel>& ItemsOf<MapLabel>(MapExtras& extras) {
  return extras.labels;
}

// Turns From into To at the index. For an insertion the index may equal the list's size; for a
// removal or a replacement it must name an existing item.
template <typename Item>
void Put(MapExtras& extras, const ExtraItem& from, const ExtraItem& to, std::size_t index) {
  std::vector<Item>& items = ItemsOf<Item>(extras);
  const auto at = items.begin() + static_cast<std::ptrdiff_t>(index);
  if (std::holds_alternative<std::monostate>(to))
    items.erase(at);
  else if (std::holds_alternative<std::monostate>(from))
    items.insert(at, std::get<Item>(to));
  else
    *at = std::get<Item>(to);
}

// The item changed: its line is written anew.
template <typename Item>
ExtraItem Changed(Item item) {
  item.source.text.clear();
  return item;
}

// Draws the next order number for an item that joins the extras. Undoing the edit does not give
// the number back.
template <typename Item>
ExtraItem NewItem(MapExtras& extras, Item item) {
  item.source.order = NextOrder(extras);
  return item;
}

}  // namespace

// Going backward swaps the two states, so an insertion becomes a removal at the same index. The
// state that holds an item tells which list is meant; with both empty nothing happens.
void ApplyExtraEdit(MapExtras& extras, const ExtraEdit& edit, bool forward) {
  const ExtraItem& from = forward ? edit.before : edit.after;
  const ExtraItem& to = forward ? edit.after : edit.before;
  const ExtraItem& some = std::holds_alternative<std::monostate>(to) ? from : to;
  if (std::holds_alternative<MapPath>(some))
    Put<MapPath>(extras, from, to, edit.index);
  else if (std::holds_alternative<MapSide>(some))
    Put<MapSide>(extras, from, to, edit.index);
  else if (std::holds_alternative<MapLabel>(some))
    Put<MapLabel>(extras, from, to, edit.index);
}

// The edit is taken by value and holds copies of its items, because applying it can move or erase
// the items they were copied from. Without a list the change is made but not recorded.
void MakeExtraEdit(MapExtras& extras, ExtraEdit edit, ExtraEdits* edits) {
  ApplyExtraEdit(extras, edit, true);
  if (edits != nullptr) edits->push_back(std::move(edit));
}

namespace {

bool HasEdge(const MapSide& side, HexEdge edge) {
  return std::find(side.edges.begin(), side.edges.end(), edge) != side.edges.end();
}

// The index of the side of that kind on the cell that holds the edge; -1 when none.
int SideHolding(const MapExtras& extras, SideKind kind, CellKey cell, HexEdge edge) {
  for (std::size_t i = 0; i < extras.sides.size(); ++i) {
    const MapSide& side = extras.sides[i];
    if (side.kind == kind && side.cell == cell && HasEdge(side, edge)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// Two cells share an edge, and either may hold it: N of (3, 5) is S of (3, 6). Both are looked at,
// the second by the opposite edge.
bool SideAt(const MapExtras& extras, SideKind kind, CellKey cell, HexEdge edge) {
  if (SideHolding(extras, kind, cell, edge) >= 0) return true;
  int c = 0, r = 0;
  NeighbourAcross(KeyColumn(cell), KeyRow(cell), edge, c, r);
  return c >= 0 && r >= 0 && SideHolding(extras, kind, MakeCellKey(c, r), OppositeEdge(edge)) >= 0;
}

// Returns true when the edge is now set and false when it was taken away.
bool ToggleSide(MapExtras& extras, SideKind kind, CellKey cell, HexEdge edge, ExtraEdits* edits) {
  int c = 0, r = 0;
  NeighbourAcross(KeyColumn(cell), KeyRow(cell), edge, c, r);
  int at = SideHolding(extras, kind, cell, edge);
  HexEdge held = edge;
  if (at < 0 && c >= 0 && r >= 0) {
    at = SideHolding(extras, kind, MakeCellKey(c, r), OppositeEdge(edge));
    // The edge to erase must be named as the holding cell names it.
    held = OppositeEdge(edge);
  }
  if (at >= 0) {  // take it away
    const MapSide& side = extras.sides[static_cast<std::size_t>(at)];
    ExtraEdit edit{side, std::monostate{}, static_cast<std::size_t>(at)};
    // A side with other edges left is replaced by a shorter one; when this was its last edge,
    // after stays empty and the whole item goes.
    if (side.edges.size() > 1) {
      MapSide fewer = side;
      fewer.edges.erase(std::find(fewer.edges.begin(), fewer.edges.end(), held));
      edit.after = Changed(fewer);
    }
    MakeExtraEdit(extras, std::move(edit), edits);
    return false;
  }
  // The edge joins a side of the same kind already on this cell, if there is one, so its edges
  // gather in one item.
  for (std::size_t i = 0; i < extras.sides.size(); ++i) {
    const MapSide& side = extras.sides[i];
    if (side.kind != kind || side.cell != cell) continue;
    MapSide more = side;
    more.edges.push_back(edge);
    MakeExtraEdit(extras, ExtraEdit{side, Changed(more), i}, edits);
    return true;
  }
  MapSide side;
  side.kind = kind;
  side.cell = cell;
  side.edges.push_back(edge);
  MakeExtraEdit(extras, ExtraEdit{std::monostate{}, NewItem(extras, side), extras.sides.size()},
                edits);
  return true;
}

// The pointer leads into the list of labels and holds until that list changes.
const MapLabel* LabelAt(const MapExtras& extras, CellKey cell) {
  for (const MapLabel& label : extras.labels)
    if (label.cell == cell) return &label;
  return nullptr;
}

// Empty text removes the cell's label. Unchanged text, or empty text where there is no label,
// records no edit.
void SetLabel(MapExtras& extras, CellKey cell, std::string_view text, ExtraEdits* edits) {
  for (std::size_t i = 0; i < extras.labels.size(); ++i) {
    const MapLabel& label = extras.labels[i];
    if (label.cell != cell) continue;
    if (label.text == text) return;
    ExtraEdit edit{label, std::monostate{}, i};
    if (!text.empty()) {
      MapLabel renamed = label;
      renamed.text = text;
      edit.after = Changed(renamed);
    }
    // Returning here matters: the edit may have erased the item that label refers to, and shifted
    // those after it.
    return MakeExtraEdit(extras, std::move(edit), edits);
  }
  if (text.empty()) return;
  MapLabel label;
  label.cell = cell;
  label.text = text;
  MakeExtraEdit(extras, ExtraEdit{std::monostate{}, NewItem(extras, label), extras.labels.size()},
                edits);
}

// The new path has a single cell. The index returned is the one to give to ExtendPath and EndPath,
// as long as no earlier path is removed meanwhile.
std::size_t StartPath(MapExtras& extras, PathKind kind, CellKey cell, ExtraEdits* edits) {
  MapPath path;
  path.kind = kind;
  path.cells.push_back(cell);
  const std::size_t index = extras.paths.size();
  MakeExtraEdit(extras, ExtraEdit{std::monostate{}, NewItem(extras, path), index}, edits);
  return index;
}

void ExtendPath(MapExtras& extras, std::size_t index, CellKey cell, int width, int length,
                ExtraEdits* edits) {
  const MapPath& path = extras.paths[index];
  // The path must have a cell already. Repeating its last one changes nothing and records no edit.
  if (path.cells.back() == cell) return;
  MapPath longer = path;
  for (CellKey next : CellsOnLineTo(path.cells.back(), cell, width, length))
    longer.cells.push_back(next);
  MakeExtraEdit(extras, ExtraEdit{path, Changed(longer), index}, edits);
}

// Removes a path that did not grow beyond its first cell, by an edit of its own.
void EndPath(MapExtras& extras, std::size_t index, ExtraEdits* edits) {
  if (extras.paths[index].cells.size() < 2)
    MakeExtraEdit(extras, ExtraEdit{extras.paths[index], std::monostate{}, index}, edits);
}

namespace {

// Replaces the path by the runs of its cells that Keep holds, each of two cells or more;
// the first run keeps the path's place and name, the others follow it. The number of paths
// that now stand where it stood.
template <typename Keep>
std::size_t SplitPath(MapExtras& extras, std::size_t index, Keep&& keep, ExtraEdits* edits) {
  // A copy, because the edits below replace the path in the list and may move the list itself.
  const MapPath path = extras.paths[index];
  // Runs begin with one empty run, and a dropped cell opens another only after a run that has
  // cells. With X dropped, A B X C D gives A B and C D, while A X B C gives B C alone, as A is too
  // short.
  std::vector<std::vector<CellKey>> runs(1);
  for (CellKey cell : path.cells) {
    if (keep(cell))
      runs.back().push_back(cell);
    else if (!runs.back().empty())
      runs.emplace_back();
  }
  std::erase_if(runs, [](const std::vector<CellKey>& run) { return run.size() < 2; });
  // No cell was dropped, so no edit is recorded. A path of a single cell does not get here, even
  // if that cell is kept: its run is already erased, and the path is removed below.
  if (runs.size() == 1 && runs[0].size() == path.cells.size()) return 1;
  if (runs.empty()) {
    MakeExtraEdit(extras, ExtraEdit{path, std::monostate{}, index}, edits);
    return 0;
  }
  MapPath first = path;
  first.cells = runs[0];
  MakeExtraEdit(extras, ExtraEdit{path, Changed(first), index}, edits);
  for (std::size_t i = 1; i < runs.size(); ++i) {
    MapPath part = path;
    part.cells = runs[i];
    // The copied source belongs to the first run, so a further part starts with a blank one and
    // gets its own order number from NewItem.
    part.source = ExtraSource{};
    MakeExtraEdit(extras, ExtraEdit{std::monostate{}, NewItem(extras, part), index + i}, edits);
  }
  return runs.size();
}

}  // namespace

bool RemovePathsAt(MapExtras& extras, CellKey cell, ExtraEdits* edits) {
  bool any = false;
  for (std::size_t i = 0; i < extras.paths.size();) {
    const std::vector<CellKey>& cells = extras.paths[i].cells;
    if (std::find(cells.begin(), cells.end(), cell) == cells.end()) {
      ++i;
      continue;
    }
    any = true;
    // The step is the number of parts now standing here. It is 0 when the path is gone, because
    // the next one has moved into its place.
    i += SplitPath(
        extras, i, [cell](CellKey c) { return c != cell; }, edits);
  }
  return any;
}

void KeepWithin(MapExtras& extras, int width, int length, ExtraEdits* edits) {
  const auto onMap = [width, length](CellKey c) {
    return CellOnMap(KeyColumn(c), KeyRow(c), width, length);
  };
  for (std::size_t i = 0; i < extras.paths.size();) i += SplitPath(extras, i, onMap, edits);
  // From the last to the first, so that a removal shifts only items already looked at. Comparing
  // before the decrement ends the loop at 0 without wrapping the unsigned index.
  for (std::size_t i = extras.sides.size(); i-- > 0;)
    if (!onMap(extras.sides[i].cell))
      MakeExtraEdit(extras, ExtraEdit{extras.sides[i], std::monostate{}, i}, edits);
  for (std::size_t i = extras.labels.size(); i-- > 0;)
    if (!onMap(extras.labels[i].cell))
      MakeExtraEdit(extras, ExtraEdit{extras.labels[i], std::monostate{}, i}, edits);
}
