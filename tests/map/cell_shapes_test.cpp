// Fill, the brush and the block on the staggered grid, each checked against a model that
// knows nothing of axial coordinates: the cells' centres in map units (the block also
// against a cube-coordinate model of its own). Two cells are
// neighbours when their centres lie 20 units apart straight up or down, or 15 across and
// 10 up or down; a block is moved, turned and mirrored as a picture of centres is, in the
// plane where the hexagons are regular.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "map/cell_block.h"
#include "map/cell_regions.h"
#include "map/cell_tree.h"
#include "map/hex_coords.h"
#include "map/hex_grid.h"
#include "map/map_extras.h"

namespace {

bool CentresAdjacent(OffsetCell a, OffsetCell b) {
  const int dx = std::abs(CellCentreX(a.column) - CellCentreX(b.column));
  const int dy = std::abs(CellCentreY(a.column, a.row) - CellCentreY(b.column, b.row));
  return (dx == 0 && dy == 20) || (dx == 15 && dy == 10);
}

std::vector<OffsetCell> AllCells(int width, int length) {
  std::vector<OffsetCell> cells;
  for (int c = 1; c <= 2 * width; ++c)
    for (int r = 1; r <= length; ++r) cells.push_back({c, r});
  return cells;
}

// Steps from Start to every cell of the map, through neighbours that Pass allows.
template <typename Pass>
std::map<CellKey, int> ModelDistances(OffsetCell start, int width, int length, Pass pass) {
  std::map<CellKey, int> distance{{KeyOf(start), 0}};
  std::deque<OffsetCell> queue{start};
  const std::vector<OffsetCell> cells = AllCells(width, length);
  while (!queue.empty()) {
    const OffsetCell here = queue.front();
    queue.pop_front();
    for (const OffsetCell n : cells)
      if (CentresAdjacent(here, n) && pass(n) && !distance.count(KeyOf(n))) {
        distance[KeyOf(n)] = distance[KeyOf(here)] + 1;
        queue.push_back(n);
      }
  }
  return distance;
}

std::set<CellKey> AsSet(const std::vector<CellKey>& keys) { return {keys.begin(), keys.end()}; }

// A map of its own: layer 1's tree, and the trees of the other layers.
class Tree {
 public:
  ~Tree() {
    ClearMap(map.root);
    ClearExtras(map.extras);
  }
  void Put(int column, int row, const char* name, int layer = 1) {
    ASSERT_TRUE(InsertCell({MakeCellKey(column, row), name}, LayerRoot(map, layer)));
  }
  HexMap map;
  MapNode*& root = map.root;
};

TEST(HexCoords, NeighboursAreTheGeometrysAtEveryParityAndBackToOffsetUnchanged) {
  for (const OffsetCell c : AllCells(4, 5)) {
    EXPECT_EQ(ToOffset(ToAxial(c)), c);
    std::set<CellKey> stepped;
    for (const Axial step : kAxialSteps) {
      const OffsetCell n = ToOffset(ToAxial(c) + step);
      // (The centre formula puts a column 0 half a row low; the grid ends at column 1.)
      if (OnMap(n, 4, 5)) {
        EXPECT_TRUE(CentresAdjacent(c, n)) << c.column << "," << c.row;
      }
      stepped.insert(MakeCellKey(n.column + 10, n.row + 10));  // off-map cells too
    }
    EXPECT_EQ(stepped.size(), 6u);
  }
  // Off the map to the left: columns 0 and -1 are still a staggered grid.
  EXPECT_EQ(ToOffset(ToAxial({-1, 3})), (OffsetCell{-1, 3}));
  EXPECT_EQ(ToOffset(ToAxial({0, -2})), (OffsetCell{0, -2}));
}

// ---- Fill ----

struct FillCase {
  const char* what;
  std::vector<std::pair<int, int>> walls;  // cells holding WALL; the rest is empty
  OffsetCell start;
};

// clang-format off
const FillCase kFills[] = {
  {"an empty map from an odd column",    {},                                        {3, 2}},
  {"an empty map from an even column",   {},                                        {6, 4}},
  // A ring of walls about (4, 3): its six neighbours.
  {"inside a ring, even column",         {{4, 4}, {4, 2}, {3, 3}, {5, 3}, {3, 4}, {5, 4}}, {4, 3}},
  {"outside that ring",                  {{4, 4}, {4, 2}, {3, 3}, {5, 3}, {3, 4}, {5, 4}}, {1, 1}},
  // A wall down column 3 and a gap at its top row: the fill gets round only there.
  {"a wall with a gap at the edge",      {{3, 1}, {3, 2}, {3, 3}, {3, 4}},          {1, 1}},
  // A zig-zag wall of odd and even columns across the map.
  {"a zig-zag wall, from below",         {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3},
                                          {7, 3}, {8, 3}},                          {5, 1}},
  {"a wall cell itself: the walls joined", {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {6, 5}}, {2, 3}},
};
// clang-format on

TEST(Fill, MatchesABreadthFirstSearchOverTheGeometrysNeighbours) {
  constexpr int kWidth = 4, kLength = 5;
  for (const FillCase& f : kFills) {
    Tree tree;
    std::set<CellKey> walls;
    for (const auto& [c, r] : f.walls) {
      tree.Put(c, r, "WALL");
      walls.insert(MakeCellKey(c, r));
    }
    const bool onWall = walls.count(KeyOf(f.start)) != 0;
    const auto model = ModelDistances(f.start, kWidth, kLength, [&](OffsetCell n) {
      return (walls.count(KeyOf(n)) != 0) == onWall;
    });
    std::set<CellKey> expected;
    for (const auto& [key, d] : model) expected.insert(key);
    const LayerGrid grid = GridOfLayer(tree.root, kWidth, kLength);
    EXPECT_EQ(AsSet(FillRegion(grid, f.start)), expected) << f.what;
    EXPECT_EQ(FillRegion(grid, f.start).size(), expected.size()) << f.what << ": no cell twice";
  }
}

TEST(Fill, TellsIconsApartByNameAndStopsAtTheEdgeAndOffTheMap) {
  Tree tree;
  tree.Put(1, 1, "SEA");
  tree.Put(2, 1, "SEA");
  tree.Put(3, 1, "LAND");
  tree.Put(1, 2, "SEA");
  tree.Put(20, 1, "SEA");  // off a map of width 2
  const LayerGrid grid = GridOfLayer(tree.root, 2, 3);
  EXPECT_EQ(AsSet(FillRegion(grid, {1, 1})),
            (std::set<CellKey>{MakeCellKey(1, 1), MakeCellKey(2, 1), MakeCellKey(1, 2)}));
  EXPECT_EQ(AsSet(FillRegion(grid, {3, 1})), (std::set<CellKey>{MakeCellKey(3, 1)}));
  EXPECT_TRUE(FillRegion(grid, {5, 1}).empty());
  EXPECT_TRUE(FillRegion(grid, {1, 4}).empty());
}

TEST(Fill, AKeyHeldTwiceCountsWithTheIconTheSearchFinds) {
  Tree tree;
  tree.Put(2, 2, "A");
  tree.Put(2, 2, "B");  // the second node of the key, below the first
  const LayerGrid grid = GridOfLayer(tree.root, 2, 3);
  ASSERT_NE(grid.At({2, 2}), nullptr);
  EXPECT_EQ(grid.At({2, 2})->str(), FindCellIcon(MakeCellKey(2, 2), tree.root).str());
}

// ---- The brush ----

TEST(Brush, HoldsTheCellsWithinItsRadiusByTheGeometrysSteps) {
  constexpr int kWidth = 5, kLength = 7;
  for (const OffsetCell centre :
       {OffsetCell{5, 4}, OffsetCell{6, 4}, OffsetCell{1, 1}, OffsetCell{10, 7}, OffsetCell{2, 7}})
    for (int radius = 0; radius <= 3; ++radius) {
      std::set<CellKey> expected;
      for (const auto& [key, d] :
           ModelDistances(centre, kWidth, kLength, [](OffsetCell) { return true; }))
        if (d <= radius) expected.insert(key);
      const std::vector<CellKey> brush = BrushCells(centre, radius, kWidth, kLength);
      EXPECT_EQ(AsSet(brush), expected) << centre.column << "," << centre.row << " r" << radius;
      EXPECT_EQ(brush.size(), expected.size());
      ASSERT_FALSE(brush.empty());
      EXPECT_EQ(brush.front(), KeyOf(centre)) << "the centre first";
    }
}

// ---- The block ----

// The plane in which the hexagons are regular: columns 15 apart, rows 10 sqrt 3 apart.
struct Point {
  double x, y;
};
Point Regular(OffsetCell c) {
  return {static_cast<double>(CellCentreX(c.column)),
          CellCentreY(c.column, c.row) * std::sqrt(3.0) / 2};
}
// The cell whose centre lies at P, found among all cells near it.
OffsetCell CellAt(Point p) {
  OffsetCell best{0, 0};
  double nearest = 1e9;
  for (int c = -20; c <= 40; ++c)
    for (int r = -20; r <= 40; ++r) {
      const Point q = Regular({c, r});
      const double d = std::hypot(q.x - p.x, q.y - p.y);
      if (d < nearest) nearest = d, best = {c, r};
    }
  EXPECT_LT(nearest, 1e-6) << "a centre lands between cells";
  return best;
}

// Where the model puts the icon of Cell copied with its marked corner at Corner, when the
// corner goes to Target after Turns sixths of a turn counter-clockwise, mirrored first.
OffsetCell ModelPlace(OffsetCell cell, OffsetCell corner, OffsetCell target, int turns,
                      bool mirror) {
  const Point a = Regular(cell), o = Regular(corner), t = Regular(target);
  double dx = a.x - o.x, dy = a.y - o.y;
  if (mirror) dx = -dx;
  const double angle = turns * M_PI / 3;
  const double rx = dx * std::cos(angle) - dy * std::sin(angle);
  const double ry = dx * std::sin(angle) + dy * std::cos(angle);
  return CellAt({t.x + rx, t.y + ry});
}

// The second model, in cube coordinates of its own, with rows counted downwards as on a
// screen (every even column of the map then lies half a row lower than the odd ones):
// x = column - 1, z = down - (x + (x & 1)) / 2, y = -x - z. A sixth of a turn
// counter-clockwise is (x, y, z) -> (-y, -z, -x); the mirror left to right
// (x, y, z) -> (-x, -z, -y).
struct Cube {
  int x, y, z;
};
Cube CubeOf(OffsetCell c) {
  const int x = c.column - 1, down = 1 - c.row;
  const int z = down - (x + (x & 1)) / 2;
  return {x, -x - z, z};
}
OffsetCell OffsetOf(Cube c) {
  const int down = c.z + (c.x + (c.x & 1)) / 2;
  return {c.x + 1, 1 - down};
}
OffsetCell CubePlace(OffsetCell cell, OffsetCell corner, OffsetCell target, int turns,
                     bool mirror) {
  const Cube a = CubeOf(cell), o = CubeOf(corner), t = CubeOf(target);
  Cube d{a.x - o.x, a.y - o.y, a.z - o.z};
  if (mirror) d = {-d.x, -d.z, -d.y};
  for (int i = 0; i < ((turns % 6) + 6) % 6; ++i) d = {-d.y, -d.z, -d.x};
  return OffsetOf({t.x + d.x, t.y + d.y, t.z + d.z});
}

// An L with a tail: no turn or mirror maps it onto itself.
const std::vector<std::pair<OffsetCell, const char*>> kShape = {
    {{0, 0}, "A"}, {{0, 1}, "B"}, {{0, 2}, "C"}, {{1, 0}, "D"}, {{2, 0}, "E"}, {{1, 2}, "F"}};

TEST(Block, PastedTurnedAndMirroredAsThePictureOfCentresAtEveryParity) {
  constexpr int kWidth = 10, kLength = 12;
  for (const int sourceColumn : {5, 6})
    for (const int targetColumn : {9, 10}) {
      Tree tree;
      for (const auto& [d, name] : kShape) tree.Put(sourceColumn + d.column, 4 + d.row, name);
      tree.Put(sourceColumn + 4, 4, "OUT");  // outside the block
      const OffsetCell corner{sourceColumn, 4}, other{sourceColumn + 2, 6};
      const OffsetCell target{targetColumn, 6};
      for (const bool mirror : {false, true})
        for (int turns = 0; turns < 6; ++turns) {
          CellBlock block = CopyBlock(tree.map, corner, other);
          ASSERT_EQ(block.icons.size(), kShape.size());
          if (mirror) MirrorBlock(block);
          TurnBlock(block, turns);
          int leftOut = -1;
          std::map<CellKey, std::string> placed;
          for (const PlacedIcon& p : PlaceBlock(block, target, kWidth, kLength, leftOut))
            placed[p.key] = p.iconName.str();
          std::map<CellKey, std::string> expected, cubeExpected;
          for (const auto& [d, name] : kShape) {
            const OffsetCell from{sourceColumn + d.column, 4 + d.row};
            expected[KeyOf(ModelPlace(from, corner, target, turns, mirror))] = name;
            cubeExpected[KeyOf(CubePlace(from, corner, target, turns, mirror))] = name;
          }
          const std::string what = "from column " + std::to_string(sourceColumn) + " to " +
                                   std::to_string(targetColumn) + ", " + std::to_string(turns) +
                                   " turns" + (mirror ? ", mirrored" : "");
          EXPECT_EQ(placed, expected) << what << " (the centres)";
          EXPECT_EQ(placed, cubeExpected) << what << " (the cube model)";
          EXPECT_EQ(leftOut, 0);
        }
    }
}

TEST(Block, EveryLayersIconsGoWithTheBlockToTheirOwnLayers) {
  Tree tree;
  tree.Put(3, 2, "SEA");
  tree.Put(3, 2, "SHIP", 4);
  tree.Put(4, 2, "TOWN", 2);
  tree.Put(9, 9, "FAR", 2);  // outside the block
  CellBlock block = CopyBlock(tree.map, {3, 2}, {4, 3});
  int leftOut = 0;
  std::map<std::pair<int, CellKey>, std::string> placed;
  for (const PlacedIcon& p : PlaceBlock(block, {7, 5}, 10, 10, leftOut))
    placed[{p.layer, p.key}] = p.iconName.str();
  // (4, 2) lies up-right of (3, 2); up-right of (7, 5) is (8, 5).
  EXPECT_EQ(placed,
            (std::map<std::pair<int, CellKey>, std::string>{{{1, MakeCellKey(7, 5)}, "SEA"},
                                                            {{2, MakeCellKey(8, 5)}, "TOWN"},
                                                            {{4, MakeCellKey(7, 5)}, "SHIP"}}));
  const std::string text = BlockToText(block);
  EXPECT_NE(text.find("icon 2 4,2 TOWN\r\n"), std::string::npos);
  EXPECT_NE(text.find("icon 4 3,2 SHIP\r\n"), std::string::npos);
  CellBlock back;
  ASSERT_TRUE(BlockFromText(text, back));
  ASSERT_EQ(back.icons.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(back.icons[i].layer, block.icons[i].layer);
}

// Labels, sides and paths inside the block go with it: each side stays on the edge between
// the images of its two cells, each path runs through the images of its cells.
TEST(Block, ItsLabelsSidesAndPathsTurnAndMirrorWithItsCells) {
  Tree tree;
  MapExtras& extras = tree.map.extras;
  extras.labels.push_back(
      {MakeCellKey(3, 3), "Fort \"X\"", LabelSize::Large, LabelPlace::Above, {}});
  extras.labels.push_back({MakeCellKey(9, 9), "far", LabelSize::Small, LabelPlace::Centre, {}});
  extras.sides.push_back({SideKind::Border, MakeCellKey(3, 3), {HexEdge::NE, HexEdge::S}, {}});
  extras.sides.push_back({SideKind::River, MakeCellKey(4, 2), {HexEdge::NW}, {}});
  extras.paths.push_back(
      {PathKind::Road,
       {MakeCellKey(3, 1), MakeCellKey(3, 2), MakeCellKey(3, 3), MakeCellKey(4, 3)},
       "Old road",
       {}});
  const OffsetCell corner{3, 2}, other{4, 4}, target{12, 6};
  for (const bool mirror : {false, true})
    for (int turns = 0; turns < 6; ++turns) {
      CellBlock block = CopyBlock(tree.map, corner, other);
      ASSERT_EQ(block.labels.size(), 1u);
      ASSERT_EQ(block.sides.size(), 3u);
      ASSERT_EQ(block.paths.size(), 1u);
      ASSERT_EQ(block.paths[0].cells.size(), 3u) << "the path's piece inside the block";
      if (mirror) MirrorBlock(block);
      TurnBlock(block, turns);
      CellBlock back;  // and through the clipboard's text
      ASSERT_TRUE(BlockFromText(BlockToText(block), back));
      int leftOut = -1;
      const PlacedExtras placed = PlaceBlockExtras(back, target, 12, 12, leftOut);
      const auto image = [&](int column, int row) {
        return KeyOf(ModelPlace({column, row}, corner, target, turns, mirror));
      };
      const std::string what = std::to_string(turns) + (mirror ? " turns, mirrored" : " turns");
      EXPECT_EQ(leftOut, 0) << what;
      ASSERT_EQ(placed.labels.size(), 1u);
      EXPECT_EQ(placed.labels[0].cell, image(3, 3)) << what;
      EXPECT_EQ(placed.labels[0].text, "Fort \"X\"");
      EXPECT_EQ(placed.labels[0].size, LabelSize::Large);
      EXPECT_EQ(placed.labels[0].place, LabelPlace::Above);
      // The sides' cells and their neighbours across the edge, before and after.
      const std::pair<OffsetCell, HexEdge> sides[] = {
          {{3, 3}, HexEdge::NE}, {{3, 3}, HexEdge::S}, {{4, 2}, HexEdge::NW}};
      ASSERT_EQ(placed.sides.size(), 3u);
      for (std::size_t i = 0; i < 3; ++i) {
        int nc = 0, nr = 0;
        NeighbourAcross(sides[i].first.column, sides[i].first.row, sides[i].second, nc, nr);
        EXPECT_EQ(placed.sides[i].cell, image(sides[i].first.column, sides[i].first.row)) << what;
        HexEdge edge;
        ASSERT_TRUE(EdgeBetween(placed.sides[i].cell, image(nc, nr), edge)) << what;
        ASSERT_EQ(placed.sides[i].edges.size(), 1u);
        EXPECT_EQ(placed.sides[i].edges[0], edge) << what << ", side " << i;
      }
      ASSERT_EQ(placed.paths.size(), 1u);
      EXPECT_EQ(placed.paths[0].kind, PathKind::Road);
      EXPECT_EQ(placed.paths[0].name, "Old road");
      EXPECT_EQ(placed.paths[0].cells,
                (std::vector<CellKey>{image(3, 2), image(3, 3), image(4, 3)}))
          << what;
    }
}

TEST(Block, ExtrasOffTheMapAreLeftOutAndAPathSplitsWhereItLeavesIt) {
  Tree tree;
  MapExtras& extras = tree.map.extras;
  extras.labels.push_back({MakeCellKey(3, 4), "top", LabelSize::Medium, LabelPlace::Below, {}});
  extras.paths.push_back(
      {PathKind::River,
       {MakeCellKey(3, 2), MakeCellKey(3, 3), MakeCellKey(3, 4), MakeCellKey(3, 5)},
       "",
       {}});
  const CellBlock block = CopyBlock(tree.map, {3, 2}, {3, 5});
  int leftOut = 0;
  // On a map of length 5 from row 3: rows 3 to 6, the last one off the map.
  const PlacedExtras placed = PlaceBlockExtras(block, {5, 3}, 5, 5, leftOut);
  ASSERT_EQ(placed.paths.size(), 1u);
  EXPECT_EQ(placed.paths[0].cells,
            (std::vector<CellKey>{MakeCellKey(5, 3), MakeCellKey(5, 4), MakeCellKey(5, 5)}));
  EXPECT_EQ(placed.labels.size(), 1u);
  EXPECT_EQ(leftOut, 1);
  // From row 4 only two cells stay, and the label at the third falls off too.
  const PlacedExtras higher = PlaceBlockExtras(block, {5, 4}, 5, 5, leftOut);
  EXPECT_EQ(higher.paths.size(), 1u);
  EXPECT_TRUE(higher.labels.empty());
  EXPECT_EQ(leftOut, 3);
}

TEST(Block, TheOtherWayUndoesATurnAndSixTurnsAreNone) {
  Tree tree;
  for (const auto& [d, name] : kShape) tree.Put(3 + d.column, 2 + d.row, name);
  const CellBlock copied = CopyBlock(tree.map, {3, 2}, {5, 4});
  CellBlock block = copied;
  TurnBlock(block, 1);
  TurnBlock(block, -1);
  for (std::size_t i = 0; i < block.icons.size(); ++i)
    EXPECT_EQ(block.icons[i].offset, copied.icons[i].offset);
  for (int i = 0; i < 6; ++i) TurnBlock(block, 1);
  for (std::size_t i = 0; i < block.icons.size(); ++i)
    EXPECT_EQ(block.icons[i].offset, copied.icons[i].offset);
}

TEST(Block, CellsOffTheMapAreLeftOutAndCounted) {
  Tree tree;
  for (const auto& [d, name] : kShape) tree.Put(3 + d.column, 2 + d.row, name);
  const CellBlock block = CopyBlock(tree.map, {3, 2}, {5, 4});
  int leftOut = 0;
  // The corner on the top right cell of a map of width 3, length 5: only A stays, and D and
  // E (right of it) and B, C, F (above it) fall off.
  const std::vector<PlacedIcon> placed = PlaceBlock(block, {6, 5}, 3, 5, leftOut);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].key, MakeCellKey(6, 5));
  EXPECT_EQ(leftOut, 5);
}

TEST(Block, ThroughTextItComesBackTheSameAndForeignTextIsRefused) {
  Tree tree;
  for (const auto& [d, name] : kShape) tree.Put(4 + d.column, 3 + d.row, name);
  CellBlock block = CopyBlock(tree.map, {6, 5}, {4, 3});  // marked at the top right
  TurnBlock(block, 2);                                    // some cells now lie left of column 1
  const std::string text = BlockToText(block);
  EXPECT_EQ(text.substr(0, 41), "PLOTWYNMPX1.0\r\n# block corner 6,5\r\nicon 1");
  CellBlock back;
  ASSERT_TRUE(BlockFromText(text, back));
  EXPECT_EQ(back.corner, block.corner);
  ASSERT_EQ(back.icons.size(), block.icons.size());
  for (std::size_t i = 0; i < back.icons.size(); ++i) {
    EXPECT_EQ(back.icons[i].offset, block.icons[i].offset);
    EXPECT_EQ(back.icons[i].iconName.str(), block.icons[i].iconName.str());
  }
  // Line feeds alone, no corner line: the first icon is the corner; other lines pass.
  ASSERT_TRUE(
      BlockFromText("PLOTWYNMPX1.0\nlayer 2 \"x\"\nicon 1 2,2 TREE\nicon 1 3,2 HILL\n"
                    "icon 0 3,3 TOWN\nicon 2 3,3 two words\n",
                    back));
  ASSERT_EQ(back.icons.size(), 2u);
  EXPECT_EQ(back.corner, (OffsetCell{2, 2}));
  EXPECT_EQ(back.icons[1].offset, ToAxial({3, 2}) - ToAxial({2, 2}));
  EXPECT_FALSE(BlockFromText("some words\n", back));
  EXPECT_FALSE(BlockFromText("", back));
}

}  // namespace
