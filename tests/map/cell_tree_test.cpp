/*
 * Checks the binary search tree that holds a map's cells by key: search, insert, delete, undoing a
 * delete, the pre-order walk and freeing. Most tests build a small tree from a list of keys, whose
 * order fixes the tree's form, and compare the result with an expected form written out as text.
 * Restoring a cell needs its name, read before the delete, and the record which the delete fills
 * in. The tests of failing inserts lower the heap budget that the whole program shares, so they
 * put it back before they go on.
 */
#include "map/cell_tree.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/memory.h"

namespace {

// The tree written as key(left,right), an empty subtree as nothing: 5(3,8(,9)).
std::string Shape(const MapNode* node) {
  // Recursive, so meant for the small trees here; the chain of ten thousand cells below is walked
  // by a loop instead. The comma stays when one child is absent, which tells 50(30,) from 50(,30).
  if (node == nullptr) return "";
  std::string text = std::to_string(node->cell.key);
  if (node->left != nullptr || node->right != nullptr) {
    text += '(';
    text += Shape(node->left);
    text += ',';
    text += Shape(node->right);
    text += ')';
  }
  return text;
}

// Goes down the left side, keeping the nodes passed in a stack of its own, then takes the last one
// and turns to its right subtree. In a sound tree the keys come out ascending, with equal keys
// side by side.
std::vector<CellKey> InOrder(const MapNode* node) {
  std::vector<CellKey> keys;
  std::vector<const MapNode*> pending;
  while (node != nullptr || !pending.empty()) {
    for (; node != nullptr; node = node->left) pending.push_back(node);
    node = pending.back();
    pending.pop_back();
    keys.push_back(node->cell.key);
    node = node->right;
  }
  return keys;
}

// A tree built by inserting Keys in order, each named after its key; freed at the end.
struct Tree {
  MapNode* root = nullptr;
  explicit Tree(const std::vector<CellKey>& keys) {
    for (CellKey key : keys) Insert(key, std::to_string(key));
  }
  // DeleteCell and RestoreCell may change the root, so the tests hand them this member itself; a
  // copy of the pointer would leave the destructor with a stale node.
  ~Tree() { ClearMap(root); }
  void Insert(CellKey key, const std::string& name) { EXPECT_TRUE(InsertCell({key, name}, root)); }
};

// The hook is a plain function without state of its own, so it counts here; a test sets the count
// to zero before it installs the hook.
int hookCalls = 0;
void CountHookCall(std::uint32_t) { ++hookCalls; }

TEST(CellKey, IsColumnTimes256PlusRowIn16Bits) {
  // clang-format off
  struct { int column, row; CellKey key; } cases[] = {
    {3, 7, 775}, {100, 100, 25700}, {1, 1, 257}, {255, 255, 65535}, {256, 1, 1},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(MakeCellKey(c.column, c.row), c.key) << c.column << "," << c.row;
    // Column 256 does not fit: 256 * 256 + 1 is 65537, which is 1 in 16 bits, so the key reads
    // back as column 0, row 1.
    EXPECT_EQ(KeyColumn(c.key), c.column % 256);
    EXPECT_EQ(KeyRow(c.key), c.row);
  }
}

TEST(CellTree, FindsWhatWasInsertedAndNothingElse) {
  EXPECT_TRUE(FindCellIcon(775, nullptr).empty());
  EXPECT_FALSE(CellOccupied(775, nullptr));

  Tree tree({770, 261, 1025, 300});
  EXPECT_EQ(FindCellIcon(300, tree.root).str(), "300");
  EXPECT_TRUE(CellOccupied(1025, tree.root));
  // The search for 775 goes right at 770 and left at 1025, where it finds no child.
  EXPECT_FALSE(CellOccupied(775, tree.root));
  EXPECT_TRUE(FindCellIcon(775, tree.root).empty());
}

TEST(CellTree, KeysCompareUnsigned) {
  // 40000 would be negative as a signed 16-bit value and go left of 300.
  Tree tree({300, 40000, 200});
  EXPECT_EQ(Shape(tree.root), "300(200,40000)");
}

TEST(CellTree, LongNamesAreCutAndEmptyNamesAreFoundLikeAnyOther) {
  Tree tree({});
  tree.Insert(500, "WATERFALLS");
  tree.Insert(600, "");
  tree.Insert(600, "HIDDEN");  // a second node, below the first: the search stops above it
  EXPECT_EQ(FindCellIcon(500, tree.root).str(), "WATERFAL");
  // FindCellIcon gives an empty name both for an absent key and for a cell whose name is empty;
  // CellOccupied tells the two apart.
  EXPECT_TRUE(CellOccupied(600, tree.root));
  EXPECT_TRUE(FindCellIcon(600, tree.root).empty());
}

TEST(CellTree, InsertGoesLeftWhenSmallerAndRightOtherwise) {
  Tree tree({50, 30, 70, 20, 40, 60, 80, 50, 45});
  // The second 50 goes right at the root as an equal key, then left at 70 and at 60, so it ends as
  // the left child of 60.
  EXPECT_EQ(Shape(tree.root), "50(30(20,40(,45)),70(60(50,),80))");
}

// A run of inserts builds the tree that InsertCell builds, whatever the order of the keys:
// ascending, descending, a pre-order, mixed, with equal keys, and onto a tree that was there
// before the run.
TEST(CellTree, ARunOfInsertsBuildsTheSameTreeAsInsertCell) {
  const std::vector<std::vector<CellKey>> runs = {{1, 2, 3, 4, 5},
                                                  {5, 4, 3, 2, 1},
                                                  {50, 30, 70, 20, 40, 60, 80, 50, 45, 90, 85},
                                                  {7, 7, 7, 3, 7, 9, 9},
                                                  {10, 20, 15, 30, 25, 40, 5, 50},
                                                  {50, 30, 20, 40, 70, 60, 65, 80},
                                                  {0, 65535, 0, 65535, 1, 65534},
                                                  {}};
  for (const std::vector<CellKey>& keys : runs) {
    for (bool treeBefore : {false, true}) {
      Tree reference(treeBefore ? std::vector<CellKey>{40, 20, 60} : std::vector<CellKey>{});
      Tree run(treeBefore ? std::vector<CellKey>{40, 20, 60} : std::vector<CellKey>{});
      // One CellRun is carried through all inserts into one tree. The nodes that were there before
      // went in through InsertCell, so the run starts without having seen them.
      CellRun steps;
      for (CellKey key : keys) {
        reference.Insert(key, std::to_string(key));
        EXPECT_TRUE(InsertCellInRun({key, std::to_string(key)}, run.root, steps));
      }
      EXPECT_EQ(Shape(run.root), Shape(reference.root));
    }
  }
}

TEST(CellTree, DuplicateKeyGivesASecondNodeFoundAfterTheFirstIsDeleted) {
  Tree tree({});
  tree.Insert(775, "TREE");
  tree.Insert(775, "HILL");
  EXPECT_EQ(Shape(tree.root), "775(,775)");
  EXPECT_EQ(FindCellIcon(775, tree.root).str(), "TREE");
  // The upper node has only a right child, the second 775, which moves into its place.
  DeleteCell(775, tree.root);
  EXPECT_EQ(FindCellIcon(775, tree.root).str(), "HILL");
  DeleteCell(775, tree.root);
  EXPECT_EQ(tree.root, nullptr);
}

struct DeleteCase {
  const char* what;
  std::vector<CellKey> inserts;
  CellKey deleted;
  // The tree expected after the delete, in the notation of Shape.
  const char* shape;
};

// clang-format off
const DeleteCase kDeleteCases[] = {
  {"absent key",          {50, 30, 70},            55, "50(30,70)"},
  {"leaf",                {50, 30, 70},            30, "50(,70)"},
  {"only a right child",  {50, 30, 35, 70},        30, "50(35,70)"},
  {"only a left child",   {50, 30, 25, 70},        30, "50(25,70)"},
  {"only node",           {50},                    50, ""},
  {"root, two children",  {50, 30, 70, 60, 80},    50, "60(30,70(,80))"},
  // M, the leftmost node of the right subtree, has a right child that takes its place.
  {"two children, deep",  {50, 30, 80, 60, 90, 55, 58, 57, 59}, 50,
                          "55(30,80(60(58(57,59),),90))"},
  {"inner, two children", {50, 30, 20, 40, 35, 45, 70}, 30, "50(35(20,40(,45)),70)"},
};
// clang-format on

TEST(CellTree, DeleteKeepsShapeAsTheRulesSay) {
  for (const DeleteCase& c : kDeleteCases) {
    Tree tree(c.inserts);
    DeleteCell(c.deleted, tree.root);
    EXPECT_EQ(Shape(tree.root), c.shape) << c.what;
    for (CellKey key : c.inserts) {
      if (key == c.deleted) continue;
      // Each cell was named after its key, so this also shows that no key and name were parted
      // when the tree was rearranged.
      EXPECT_EQ(FindCellIcon(key, tree.root).str(), std::to_string(key)) << c.what;
    }
  }
}

// Names as well as keys: the node that moved up into a deleted one must go back down with
// its own name.
std::string ShapeWithNames(const MapNode* node) {
  if (node == nullptr) return "";
  return std::to_string(node->cell.key) + "=" + node->cell.iconName.str() + "(" +
         ShapeWithNames(node->left) + "," + ShapeWithNames(node->right) + ")";
}

TEST(CellTree, RestoreAfterDeleteGivesBackTheTreeNodeForNode) {
  for (const DeleteCase& c : kDeleteCases) {
    Tree tree(c.inserts);
    const std::string before = ShapeWithNames(tree.root);
    // Read before the delete, since afterwards the name is gone from the tree or a lower copy of
    // the key answers instead.
    const MapCell cell{c.deleted, FindCellIcon(c.deleted, tree.root)};
    CellRemoval removal;
    if (!DeleteCell(c.deleted, tree.root, &removal)) continue;  // the absent key
    ASSERT_TRUE(RestoreCell(cell, removal, tree.root)) << c.what;
    EXPECT_EQ(ShapeWithNames(tree.root), before) << c.what;
  }
  // A key held twice: the first copy goes and comes back above the second, whether the
  // second is its right child or deeper in its right subtree.
  for (const std::vector<CellKey>& inserts :
       {std::vector<CellKey>{50, 50}, {50, 30, 50}, {50, 30, 70, 50}, {50, 30, 70, 60, 50}}) {
    Tree tree(inserts);
    // The lists hold 50 already, under the name "50"; another name makes this lowest copy distinct
    // in ShapeWithNames, so copies restored in the wrong order would show.
    tree.Insert(50, "SECOND");
    const std::string before = ShapeWithNames(tree.root);
    const MapCell cell{50, FindCellIcon(50, tree.root)};
    CellRemoval removal;
    ASSERT_TRUE(DeleteCell(50, tree.root, &removal));
    ASSERT_TRUE(RestoreCell(cell, removal, tree.root));
    EXPECT_EQ(ShapeWithNames(tree.root), before);
  }
}

TEST(CellTree, RestoreWithoutMemoryLeavesTheTreeAsTheDeleteLeftIt) {
  Tree tree({50, 30, 70, 60, 80});
  const MapCell cell{50, FindCellIcon(50, tree.root)};
  CellRemoval removal;
  ASSERT_TRUE(DeleteCell(50, tree.root, &removal));
  const std::string deleted = ShapeWithNames(tree.root);
  const std::size_t budget = HeapBudget();
  // Takes what is still available off the budget, so that there is no room for the node which the
  // restore needs.
  SetHeapBudget(HeapBudget() - MemAvail());
  // EXPECT and not ASSERT: a failed ASSERT would leave the test before the budget is put back, and
  // later inserts would fail too.
  EXPECT_FALSE(RestoreCell(cell, removal, tree.root));
  SetHeapBudget(budget);
  EXPECT_EQ(ShapeWithNames(tree.root), deleted);
}

TEST(CellTree, TwoChildrenDeletesKeepTheInOrderAscending) {
  Tree tree({500, 250, 750, 125, 375, 625, 875, 60, 190, 310, 440, 560, 690, 810, 940, 700, 680});
  std::vector<CellKey> remaining = InOrder(tree.root);
  // Deleting 500 moves 560 up from under 625, so 625 has only its right child 690 when its turn
  // comes; the other four have two children when they are deleted.
  for (CellKey key : std::initializer_list<CellKey>{500, 750, 250, 625, 690}) {
    DeleteCell(key, tree.root);
    std::erase(remaining, key);
    EXPECT_EQ(InOrder(tree.root), remaining) << "after deleting " << key;
  }
}

TEST(CellTree, PreOrderVisitsNodeThenLeftThenRight) {
  Tree tree({50, 30, 20, 40, 70, 60, 80, 65});
  std::vector<CellKey> visited;
  // A visitor that returns nothing cannot stop the walk, which then reports true.
  EXPECT_TRUE(
      ForEachCellPreOrder(tree.root, [&](const MapCell& cell) { visited.push_back(cell.key); }));
  EXPECT_EQ(visited, (std::vector<CellKey>{50, 30, 20, 40, 70, 60, 65, 80}));

  visited.clear();
  // A visitor that returns false ends the walk after the cell it was given: 40 is still recorded,
  // 70 and its subtree are not reached, and the walk reports false.
  EXPECT_FALSE(ForEachCellPreOrder(tree.root, [&](const MapCell& cell) {
    visited.push_back(cell.key);
    return cell.key != 40;
  }));
  EXPECT_EQ(visited, (std::vector<CellKey>{50, 30, 20, 40}));
}

TEST(CellTree, ClearMapFreesEveryNode) {
  const std::size_t before = MemAvail();
  MapNode* root = nullptr;
  for (CellKey key : std::initializer_list<CellKey>{50, 30, 20, 40, 70, 60, 80, 65, 25, 22})
    ASSERT_TRUE(InsertCell({key, "X"}, root));
  // Shows that the nodes count against the budget; without this the equal figures at the end would
  // prove nothing.
  EXPECT_LT(MemAvail(), before);
  ClearMap(root);
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(MemAvail(), before);
  ClearMap(root);  // an empty map stays empty
  EXPECT_EQ(root, nullptr);
}

TEST(CellTree, InsertWithoutMemoryLeavesTheTreeAsItWas) {
  Tree tree({50, 30});
  hookCalls = 0;
  SetHeapErrorHook(CountHookCall);
  const std::size_t budget = HeapBudget();
  SetHeapBudget(0);
  // The results are kept and checked only once the budget and the hook are back as they were.
  const bool inserted = InsertCell({70, "TREE"}, tree.root);
  CellRun run;
  const bool insertedInRun = InsertCellInRun({70, "TREE"}, tree.root, run);
  SetHeapBudget(budget);
  SetHeapErrorHook(nullptr);
  EXPECT_FALSE(inserted);
  EXPECT_FALSE(insertedInRun);
  // One call for each of the two failed inserts.
  EXPECT_EQ(hookCalls, 2);
  EXPECT_EQ(Shape(tree.root), "50(30,)");
  EXPECT_TRUE(InsertCellInRun({70, "TREE"}, tree.root, run)) << "the run goes on";
  EXPECT_TRUE(InsertCellInRun({20, "TREE"}, tree.root, run));
  EXPECT_EQ(Shape(tree.root), "50(30(20,),70)");
}

// A map painted row by row builds a chain as deep as it has cells; run this under the
// sanitizer build too, where a recursive walk would overflow its stack.
TEST(CellTree, TenThousandAscendingKeysFormAChainThatEveryWalkHandles) {
  const std::size_t before = MemAvail();
  MapNode* root = nullptr;
  // Rows stay below 256, so the keys ascend across columns too: (1, 100) is 356 and (2, 1) is 513.
  // Each new cell therefore becomes the right child of the last.
  for (int column = 1; column <= 100; ++column)
    for (int row = 1; row <= 100; ++row)
      ASSERT_TRUE(InsertCell({MakeCellKey(column, row), "ROAD"}, root));

  int depth = 0;
  for (const MapNode* node = root; node != nullptr; node = node->right, ++depth)
    ASSERT_EQ(node->left, nullptr);
  EXPECT_EQ(depth, 10000);
  EXPECT_EQ(FindCellIcon(MakeCellKey(100, 100), root).str(), "ROAD");

  // Below the first key, 257, so the first comparison holds as well.
  CellKey previous = 0;
  int visited = 0;
  ForEachCellPreOrder(root, [&](const MapCell& cell) {
    EXPECT_GT(cell.key, previous);
    previous = cell.key;
    ++visited;
  });
  EXPECT_EQ(visited, 10000);

  // The deepest node of the chain, so both the delete and the search after it go down its whole
  // length.
  DeleteCell(MakeCellKey(100, 100), root);
  EXPECT_FALSE(CellOccupied(MakeCellKey(100, 100), root));
  ClearMap(root);
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(MemAvail(), before);
}

TEST(HexMap, NewMapEmptiesAndResets) {
  HexMap map;
  ASSERT_TRUE(InsertCell({775, "TREE"}, map.root));
  // Each field gets a value other than the one expected after NewMap, so a field left alone would
  // show.
  map.width = 30;
  map.length = 50;
  map.scale = 3.0;
  map.changed = true;
  map.editorStateSaved = true;
  map.redrawPending = false;
  NewMap(map);
  EXPECT_EQ(map.root, nullptr);
  EXPECT_EQ(map.width, 10);
  EXPECT_EQ(map.length, 10);
  EXPECT_EQ(map.scale, 1.75);
  EXPECT_FALSE(map.changed);
  EXPECT_FALSE(map.editorStateSaved);
  EXPECT_TRUE(map.redrawPending);
}

}  // namespace
