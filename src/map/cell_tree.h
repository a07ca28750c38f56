#pragma once
// The hex map: its settings and its occupied cells, held in an unbalanced binary search tree
// keyed by CellKey. Nodes come from the program heap; the tree owns them. The tree is never
// rebalanced, so cells inserted in ascending order (a row painted left to right, a map file
// read back) form a chain as deep as the map has cells: every walk here is iterative.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "icons/icon_library.h"
#include "map/map_extras.h"

// Column in the high byte, row in the low byte; compared as unsigned 16-bit values (declared
// in map/map_extras.h too).
using CellKey = std::uint16_t;

struct MapCell {
  CellKey key = 0;
  IconName iconName;  // cut to 8 characters when stored
};

struct MapNode {
  MapCell cell;
  MapNode* left = nullptr;   // keys smaller than cell.key
  MapNode* right = nullptr;  // keys greater than or equal to cell.key
};

struct HexMap {
  MapNode* root = nullptr;  // none: no cell is occupied
  std::int16_t width = 10;  // the map has 2 x width columns
  std::int16_t length = 10;
  double scale = 1.75;  // screen pixels per map unit
  bool changed = false;
  bool editorStateSaved = false;
  bool redrawPending = true;
  // Layers 2 to 9, paths, sides and labels: the companion file's (map/companion_file.h).
  MapExtras extras;
};

// Nothing to save: no cell on layer 1 and no extras.
inline bool MapHoldsNothing(const HexMap& map) {
  return map.root == nullptr && !HasExtras(map.extras);
}

// The tree of a layer's icons: the map's own for layer 1, the extras' for 2 to 9; the
// revealed cells for kRevealedLayer.
inline MapNode*& LayerRoot(HexMap& map, int layer) {
  if (layer == kRevealedLayer) return map.extras.revealed;
  return layer <= 1 ? map.root : map.extras.layers[layer].root;
}
inline const MapNode* LayerRoot(const HexMap& map, int layer) {
  if (layer == kRevealedLayer) return map.extras.revealed;
  return layer <= 1 ? map.root : map.extras.layers[layer].root;
}

// The tree of the active layer (MapExtras::activeLayer), which the editing keys act on.
inline MapNode*& ActiveRoot(HexMap& map) { return LayerRoot(map, map.extras.activeLayer); }
inline const MapNode* ActiveRoot(const HexMap& map) {
  return LayerRoot(map, map.extras.activeLayer);
}

// The one map of the run.
extern HexMap Map;

// Column x 256 + row, in 16-bit arithmetic.
CellKey MakeCellKey(int column, int row);
inline int KeyColumn(CellKey key) { return key >> 8; }
inline int KeyRow(CellKey key) { return key & 0xFF; }

bool CellOccupied(CellKey key, const MapNode* root);

// Whether the cell is revealed to the players.
inline bool CellRevealed(const HexMap& map, CellKey key) {
  return CellOccupied(key, map.extras.revealed);
}

// The icon name of the first node on the search path with this key; empty when none.
IconName FindCellIcon(CellKey key, const MapNode* root);

// Attaches a new node at the first empty link on the way down (an equal key goes right).
// Keys are not checked: a key inserted twice gives two nodes. When no memory can be had for
// the node the heap's failure hook has shown the message; nothing is inserted, the tree is
// unchanged and the result is false.
bool InsertCell(const MapCell& cell, MapNode*& root);

// Where a run of inserts has got to: nodes it inserted on the path from the root to the one
// inserted last, each with the keys whose walk from the root reaches it, low <= key < high.
struct CellRun {
  struct Step {
    MapNode* node;
    std::int32_t low, high;
  };
  std::vector<Step> path;
};

// InsertCell for a run of inserts, such as a map file read back. The walk starts at the
// deepest node on the run's path that the key reaches, not at the root; it then goes on as
// InsertCell's does, so the tree comes out the same. A file in pre-order (every file the
// program writes) attaches each node to its path, so the run costs linear time in all; any
// other order costs no more than InsertCell. A run may start on a tree that is there.
bool InsertCellInRun(const MapCell& cell, MapNode*& root, CellRun& run);

// Where DeleteCell took a node out of the tree, so that RestoreCell can put it back and give
// the tree its shape again: the map's history keeps it beside an erased cell, so that undo
// back to a saved map saves the same bytes (the cells in the same pre-order).
struct CellRemoval {
  enum class Kind : std::uint8_t {
    Unlinked,      // no left child: its right subtree, if any, took its place
    UnlinkedLeft,  // only a left child, which took its place
    Replaced,      // two children: the leftmost node of its right subtree moved up into it
  };
  std::uint32_t depth = 0;      // links from the root to the node, along its key's path
  std::uint32_t leftSteps = 0;  // Replaced: left links below its right child to the one moved
  Kind kind = Kind::Unlinked;
};

// Removes the first node with this key, if any (the result says whether there was one). A
// node with two children takes over the key and name of the leftmost node of its right
// subtree, and that node is freed instead. Removal, when given, is told how.
bool DeleteCell(CellKey key, MapNode*& root, CellRemoval* removal = nullptr);

// Puts back Cell, which DeleteCell took out as Removal says, into the tree as that deletion
// left it: the tree is then node for node what it was before. When no memory can be had for
// the node the heap's failure hook has shown the message, the tree is unchanged and the
// result is false.
bool RestoreCell(const MapCell& cell, const CellRemoval& removal, MapNode*& root);

// Frees every node; the root becomes none.
void ClearMap(MapNode*& root);

// A count that InsertCell, InsertCellInRun, DeleteCell, RestoreCell and ClearMap each bump,
// on any tree: the only ways a tree's nodes change. Equal counts before and after mean that
// no tree changed in between (what was drawn from a tree may be kept that long).
std::uint64_t CellTreeChanges();

// ClearMap and ClearExtras, then width 10, length 10, scale 1.75, nothing changed, no saved editor
// state, a redraw pending.
void NewMap(HexMap& map);

// The pre-order walk (a node, then its left subtree, then its right subtree) that the map
// file and both icon drawings use. Visit(const MapCell&) may return bool: false stops the
// walk. Returns false when the walk was stopped, true when every cell was visited. Pending
// right subtrees wait on an explicit stack, so a chain costs no stack at all.
template <typename Visit>
bool ForEachCellPreOrder(const MapNode* root, Visit&& visit) {
  std::vector<const MapNode*> pending;
  const MapNode* node = root;
  while (node != nullptr) {
    if constexpr (std::is_void_v<decltype(visit(node->cell))>) {
      visit(node->cell);
    } else {
      if (!visit(node->cell)) return false;
    }
    if (node->left != nullptr) {
      if (node->right != nullptr) pending.push_back(node->right);
      node = node->left;
    } else if (node->right != nullptr) {
      node = node->right;
    } else if (!pending.empty()) {
      node = pending.back();
      pending.pop_back();
    } else {
      node = nullptr;
    }
  }
  return true;
}
