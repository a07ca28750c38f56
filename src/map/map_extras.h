#pragma once
// What a map holds beyond its one icon a cell: icons on layers 2 to 9, paths through cell
// centres (rivers, roads, trails), sides along the edges of cells (borders, rivers) and
// labels at cells. The map file keeps layer 1 alone; these live in the companion file
// (map/companion_file.h). A map whose extras are empty is exactly the map of the map file.
//
// Every item remembers where the companion file had it (its order among the file's lines)
// and, while it is unchanged, its line as written, so that a file read and saved again
// keeps its comments, its order and its spelling.
//
// The geometry of the staggered grid that paths and sides need lives here too: the six
// neighbours, the edges, and the line of cells between two cells (through cube coordinates,
// never by adding to column and row).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "icons/icon_library.h"
#include "map/hex_numbering.h"

using CellKey = std::uint16_t;  // as in map/cell_tree.h: column x 256 + row
struct MapNode;

inline constexpr int kFirstExtraLayer = 2, kLastLayer = 9;
// The revealed cells are a tree of their own with the layers' rules, so that the map's
// history takes their changes as it takes a layer's; it is no layer that is drawn.
inline constexpr int kRevealedLayer = kLastLayer + 1;

enum class PathKind : std::uint8_t { River, Road, Trail };
enum class SideKind : std::uint8_t { Border, River };
// The six edges of a flat-topped cell, clockwise from the top (y grows upwards).
enum class HexEdge : std::uint8_t { N, NE, SE, S, SW, NW };
enum class LabelSize : std::uint8_t { Small, Medium, Large };
enum class LabelPlace : std::uint8_t { Above, Centre, Below };

// The words of the companion file for each kind, in the order of the enums.
// clang-format off
inline constexpr const char* kPathKindWords[] = {"river", "road", "trail"};
inline constexpr const char* kSideKindWords[] = {"border", "river"};
inline constexpr const char* kEdgeWords[] = {"N", "NE", "SE", "S", "SW", "NW"};
inline constexpr const char* kLabelSizeWords[] = {"small", "medium", "large"};
inline constexpr const char* kLabelPlaceWords[] = {"above", "centre", "below"};
// clang-format on

// Where an item stands among the companion file's lines, and its line as read while the
// item is unchanged (empty: the writer writes it anew).
struct ExtraSource {
  std::uint32_t order = 0;
  std::string text;
};

struct MapPath {
  PathKind kind = PathKind::River;
  std::vector<CellKey> cells;  // neighbours one after the other
  std::string name;            // empty: none
  ExtraSource source;
};

struct MapSide {
  SideKind kind = SideKind::Border;
  CellKey cell = 0;
  std::vector<HexEdge> edges;  // in the order written
  ExtraSource source;
};

struct MapLabel {
  CellKey cell = 0;
  std::string text;
  LabelSize size = LabelSize::Medium;
  LabelPlace place = LabelPlace::Below;
  ExtraSource source;
};

struct ExtraLayer {
  std::string name;  // empty: the layer has no name line
  ExtraSource nameSource;
  // The icons, in a tree of their own with the map tree's rules (map/cell_tree.h); they are
  // written together at the place of the layer's first icon line.
  MapNode* root = nullptr;
  std::uint32_t iconsOrder = 0;
};

// A line the program keeps as it is: a comment or a blank line.
struct ExtraNote {
  std::string text;
  std::uint32_t order = 0;
};

struct MapExtras {
  ExtraLayer layers[kLastLayer + 1];  // 2 to 9 are used
  std::vector<MapPath> paths;
  std::vector<MapSide> sides;
  std::vector<MapLabel> labels;
  std::vector<ExtraNote> notes;
  // Further kinds of line get a field here and a row in the companion file's table of line
  // kinds (companion_file.cpp), and count in HasExtras.

  // The map's own numbering scheme for the hex numbers, used by the editor and the exports.
  bool hasNumbering = false;
  NumberingScheme numbering;
  ExtraSource numberingSource;
  // The cells revealed to the players (player maps): a tree of cells whose icon names say
  // nothing, written together at the place of the first reveal line.
  MapNode* revealed = nullptr;
  std::uint32_t revealedOrder = 0;

  // The layer the editing screen's keys place, erase and fill on (1: the map's own); New
  // and Load go back to 1.
  int activeLayer = 1;

  std::uint32_t nextOrder = 1;  // the order given to the next new item
  // The file as read and the text its items made of it then: while they make the same text,
  // the companion is written back byte for byte as it was read.
  std::string readText, readCanonical;
};

// True when there is anything to write to a companion file.
bool HasExtras(const MapExtras& extras);
// Frees every layer's icons and forgets everything.
void ClearExtras(MapExtras& extras);
// The next order, for an item that is new.
std::uint32_t NextOrder(MapExtras& extras);

// ---- The staggered grid ----

// True when (column, row) is a cell of a map of 2 x Width columns and Length rows.
bool CellOnMap(int column, int row, int width, int length);
// The neighbour across Edge; it may lie off the map (column or row 0 or beyond).
void NeighbourAcross(int column, int row, HexEdge edge, int& nColumn, int& nRow);
// The edge of A that B lies across; false when they are no neighbours.
bool EdgeBetween(CellKey a, CellKey b, HexEdge& edge);
inline HexEdge OppositeEdge(HexEdge edge) {
  return static_cast<HexEdge>((static_cast<int>(edge) + 3) % 6);
}
// The end points of Edge as offsets from the cell's centre in map units.
void EdgeCorners(HexEdge edge, int& x1, int& y1, int& x2, int& y2);
// The cells from A to B on a map of 2 x Width columns and Length rows, one neighbour after
// the other, A left out and B included: the shortest way, near the straight line between
// their centres; empty when A is B.
std::vector<CellKey> CellsOnLineTo(CellKey a, CellKey b, int width, int length);

// ---- Edits ----
//
// Every change of a path, side or label goes through one ExtraEdit: the item before and
// after (none: it is not there) at its index among the items of its kind. The edits below
// append what they did to Edits (when given), so that the map's history can take them back
// in reverse order and make them again in order.

using ExtraItem = std::variant<std::monostate, MapPath, MapSide, MapLabel>;
struct ExtraEdit {
  ExtraItem before, after;
  std::size_t index = 0;
};
using ExtraEdits = std::vector<ExtraEdit>;

// Makes the edit (Forward) or takes it back. Edits are undone in the reverse order of
// their making, so each finds the items where it left them.
void ApplyExtraEdit(MapExtras& extras, const ExtraEdit& edit, bool forward);
// Makes the edit and appends it to Edits (none: nowhere).
void MakeExtraEdit(MapExtras& extras, ExtraEdit edit, ExtraEdits* edits);

// Whether an edge of a cell holds a side of that kind, seen from either cell of the edge.
bool SideAt(const MapExtras& extras, SideKind kind, CellKey cell, HexEdge edge);
// Puts the side on the edge when it is not there, takes it away otherwise; true when it is
// there afterwards.
bool ToggleSide(MapExtras& extras, SideKind kind, CellKey cell, HexEdge edge, ExtraEdits* edits);
// The label at the cell, none when it has none.
const MapLabel* LabelAt(const MapExtras& extras, CellKey cell);
// Sets the cell's label text (an empty text removes the label), keeping its size and place.
void SetLabel(MapExtras& extras, CellKey cell, std::string_view text, ExtraEdits* edits);
// A new path of one cell; its index.
std::size_t StartPath(MapExtras& extras, PathKind kind, CellKey cell, ExtraEdits* edits);
// Extends the path to Cell through the cells on the line to it; nothing when it ends there.
void ExtendPath(MapExtras& extras, std::size_t index, CellKey cell, int width, int length,
                ExtraEdits* edits);
// Takes away a path of fewer than two cells (one just started and ended on its cell).
void EndPath(MapExtras& extras, std::size_t index, ExtraEdits* edits);
// Takes the cell out of every path through it: a path splits there in two, and a part of
// fewer than two cells goes. True when any path passed through it.
bool RemovePathsAt(MapExtras& extras, CellKey cell, ExtraEdits* edits);
// Takes away every path cell (a path splits where it leaves the map), side and label on a
// cell off a map of that size. The icons of the layers are the size dialogs' to take.
void KeepWithin(MapExtras& extras, int width, int length, ExtraEdits* edits);
