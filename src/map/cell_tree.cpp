#include "map/cell_tree.h"

#include <algorithm>
#include <atomic>

#include "base/memory.h"

HexMap Map;

namespace {

const MapNode* FindNode(CellKey key, const MapNode* node) {
  while (node != nullptr && node->cell.key != key)
    node = key < node->cell.key ? node->left : node->right;
  return node;
}

}  // namespace

CellKey MakeCellKey(int column, int row) {
  return static_cast<CellKey>(static_cast<unsigned>(column) * 256u + static_cast<unsigned>(row));
}

bool CellOccupied(CellKey key, const MapNode* root) { return FindNode(key, root) != nullptr; }

IconName FindCellIcon(CellKey key, const MapNode* root) {
  const MapNode* node = FindNode(key, root);
  return node != nullptr ? node->cell.iconName : IconName();
}

namespace {
// Relaxed: an export's workers only read the trees, and no one waits on the count.
std::atomic<std::uint64_t> treeChanges{0};
void TreeChanges() { treeChanges.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

std::uint64_t CellTreeChanges() { return treeChanges.load(std::memory_order_relaxed); }

bool InsertCell(const MapCell& cell, MapNode*& root) {
  TreeChanges();
  MapNode** link = &root;
  while (*link != nullptr) link = cell.key < (*link)->cell.key ? &(*link)->left : &(*link)->right;
  MapNode* node = HeapNew<MapNode>();
  if (node == nullptr) return false;
  node->cell = cell;
  *link = node;
  return true;
}

bool InsertCellInRun(const MapCell& cell, MapNode*& root, CellRun& run) {
  TreeChanges();
  std::vector<CellRun::Step>& path = run.path;
  const std::int32_t key = cell.key;
  // The steps' key ranges nest, the deepest last: the steps that hold the key are the first
  // ones, found by halving (a file in pre-order keeps nearly all; one at random nearly none).
  path.erase(
      std::partition_point(path.begin(), path.end(),
                           [key](const CellRun::Step& s) { return key >= s.low && key < s.high; }),
      path.end());
  CellRun::Step step = path.empty() ? CellRun::Step{nullptr, 0, 0x10000} : path.back();
  MapNode** link = step.node != nullptr ? nullptr : &root;
  // From the step's node (or the root) down to the empty link, narrowing the keys.
  for (MapNode* node = step.node != nullptr ? step.node : root; node != nullptr; node = *link) {
    if (key < node->cell.key) {
      step.high = node->cell.key;
      link = &node->left;
    } else {
      step.low = node->cell.key;
      link = &node->right;
    }
  }
  MapNode* node = HeapNew<MapNode>();
  if (node == nullptr) return false;
  node->cell = cell;
  *link = node;
  path.push_back({node, step.low, step.high});
  return true;
}

bool DeleteCell(CellKey key, MapNode*& root, CellRemoval* removal) {
  TreeChanges();
  CellRemoval how;
  MapNode** link = &root;
  for (; *link != nullptr && (*link)->cell.key != key; ++how.depth)
    link = key < (*link)->cell.key ? &(*link)->left : &(*link)->right;
  MapNode* found = *link;
  if (found == nullptr) return false;
  if (found->left == nullptr || found->right == nullptr) {
    how.kind =
        found->left == nullptr ? CellRemoval::Kind::Unlinked : CellRemoval::Kind::UnlinkedLeft;
    *link = found->left != nullptr ? found->left : found->right;
    HeapDelete(found);
  } else {
    how.kind = CellRemoval::Kind::Replaced;
    MapNode** leftmostLink = &found->right;
    for (; (*leftmostLink)->left != nullptr; ++how.leftSteps) leftmostLink = &(*leftmostLink)->left;
    MapNode* leftmost = *leftmostLink;
    found->cell = leftmost->cell;
    *leftmostLink = leftmost->right;
    HeapDelete(leftmost);
  }
  if (removal != nullptr) *removal = how;
  return true;
}

// The path to the removed node went by the keys of its ancestors alone, none of which equals
// its key (the search stops at the first equal one), so the same walk of Depth links finds
// its place again. A history out of step with the tree ends the walk early rather than
// leaving the tree.
bool RestoreCell(const MapCell& cell, const CellRemoval& removal, MapNode*& root) {
  TreeChanges();
  MapNode** link = &root;
  for (std::uint32_t i = 0; i < removal.depth && *link != nullptr; ++i)
    link = cell.key < (*link)->cell.key ? &(*link)->left : &(*link)->right;
  MapNode* node = HeapNew<MapNode>();
  if (node == nullptr) return false;
  if (removal.kind == CellRemoval::Kind::Replaced && *link != nullptr) {
    // The node in the removed one's place holds the cell that moved up: that cell goes
    // back down to the end of the left links below the right child, over what it left there.
    MapNode* kept = *link;
    MapNode** moved = &kept->right;
    for (std::uint32_t i = 0; i < removal.leftSteps && *moved != nullptr; ++i)
      moved = &(*moved)->left;
    node->cell = kept->cell;
    node->right = *moved;
    *moved = node;
    kept->cell = cell;
    return true;
  }
  node->cell = cell;
  (removal.kind == CellRemoval::Kind::UnlinkedLeft ? node->left : node->right) = *link;
  *link = node;
  return true;
}

// Deleting the root over and over, as the tree rules would, gives the same empty tree but
// can cost a walk per node. Rotating each left child up instead frees every node in one pass
// without a stack.
void ClearMap(MapNode*& root) {
  TreeChanges();
  while (root != nullptr) {
    MapNode* node = root;
    if (node->left != nullptr) {
      root = node->left;
      node->left = root->right;
      root->right = node;
    } else {
      root = node->right;
      HeapDelete(node);
    }
  }
}

void NewMap(HexMap& map) {
  ClearMap(map.root);
  ClearExtras(map.extras);
  map.width = 10;
  map.length = 10;
  map.scale = 1.75;
  map.changed = false;
  map.editorStateSaved = false;
  map.redrawPending = true;
}
