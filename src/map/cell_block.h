#pragma once
// A block of cells lifted off the map: the clipboard of the editing screen. Each icon is
// kept at its axial offset from the block's marked corner, so that pasting, turning and
// mirroring keep the shape's hexagons in the same arrangement at any column parity.
//
// Beside the icons of every layer a block holds the extras inside it: the labels of its
// cells, the sides along their edges, and the pieces of paths that run through two or more
// of its cells one after the other; sides turn and mirror with the cells they belong to.
//
// As text (the desktop's clipboard) a block is a companion-style list of lines:
//   PLOTWYNMPX1.0
//   # block corner C,R
//   icon N C,R NAME
//   label C,R "TEXT" SIZE PLACE
//   side KIND C,R EDGE
//   path KIND C,R C,R ... ["NAME"]
// at the columns and rows they were copied from.

#include <string>
#include <string_view>
#include <vector>

#include "map/cell_tree.h"
#include "map/hex_coords.h"
#include "map/map_extras.h"

struct BlockIcon {
  Axial offset;  // from the marked corner
  IconName iconName;
  int layer = 1;  // 1 to 9
};

struct BlockLabel {
  Axial offset;
  std::string text;
  LabelSize size = LabelSize::Medium;
  LabelPlace place = LabelPlace::Below;
};

struct BlockSide {
  Axial offset;
  SideKind kind = SideKind::Border;
  HexEdge edge = HexEdge::N;
};

struct BlockPath {
  PathKind kind = PathKind::River;
  std::vector<Axial> cells;  // neighbours one after the other
  std::string name;
};

struct CellBlock {
  OffsetCell corner;  // the marked corner where it was copied
  std::vector<BlockIcon> icons;
  std::vector<BlockLabel> labels;
  std::vector<BlockSide> sides;
  std::vector<BlockPath> paths;
};

// The edge a side lies on after the block turned or was mirrored.
HexEdge TurnEdge(HexEdge edge, int turns);
HexEdge MirrorEdge(HexEdge edge);

// The rectangle of columns and rows between the two corners, both included.
bool InBlock(OffsetCell cell, OffsetCell corner, OffsetCell other);

// The icons of every layer inside the rectangle of Corner and Other, Corner being the
// marked one, layer by layer. A key held twice in a layer counts once, as the tree's search
// finds it.
CellBlock CopyBlock(const HexMap& map, OffsetCell corner, OffsetCell other);

// A sixth of a turn about the marked corner (see TurnAxial), and the mirror image left to
// right in the column of the corner.
void TurnBlock(CellBlock& block, int turns);
void MirrorBlock(CellBlock& block);

// Where each icon lands when the marked corner goes on Target; icons that would fall off
// the map are left out and counted.
struct PlacedIcon {
  CellKey key;
  IconName iconName;
  int layer = 1;
};
std::vector<PlacedIcon> PlaceBlock(const CellBlock& block, OffsetCell target, int width, int length,
                                   int& leftOut);

// The block's extras where they land with the marked corner on Target: labels and sides of
// cells on the map, and the pieces of its paths that stay on the map (two cells or more).
// LeftOut counts the labels, sides and path cells that fell off.
struct PlacedExtras {
  std::vector<MapLabel> labels;
  std::vector<MapSide> sides;  // one edge each
  std::vector<MapPath> paths;
};
PlacedExtras PlaceBlockExtras(const CellBlock& block, OffsetCell target, int width, int length,
                              int& leftOut);

std::string BlockToText(const CellBlock& block);
// False when the text is not such a block (the first line decides; lines that are not icon
// lines of layers 1 to 9 are passed over).
bool BlockFromText(std::string_view text, CellBlock& block);
