/*
 * Tests the hex grid's neighbour geometry and the editing of sides, paths and labels laid over the
 * map. The grid tests compare the edge functions with distances between cell centres, then use
 * those neighbours in a breadth-first search that gives the expected length of a line between two
 * cells. The tests of extras each get a fresh MapExtras from the fixture. Most pass an edit list
 * that the editing calls append to, then play it backwards and expect the earlier state again.
 */
#include "map/map_extras.h"

#include <gtest/gtest.h>

#include <cmath>

#include "map/cell_tree.h"
#include "map/hex_grid.h"

namespace {

double CentreDistance(int c1, int r1, int c2, int r2) {
  // The y of a centre needs the column as well as the row, since the columns are staggered.
  return std::hypot(CellCentreX(c1) - CellCentreX(c2), CellCentreY(c1, r1) - CellCentreY(c2, r2));
}

// Neighbours are the cells whose centres lie 20 units apart or less; the next nearest are
// 30 apart.
TEST(StaggeredGrid, NeighboursAndEdgesAgreeWithTheCentres) {
  // Both odd and even columns are covered, because the stagger gives them different neighbours.
  for (int c = 2; c <= 7; ++c)
    for (int r = 2; r <= 5; ++r) {
      int found = 0;
      for (int e = 0; e < 6; ++e) {
        int nc = 0, nr = 0;
        NeighbourAcross(c, r, static_cast<HexEdge>(e), nc, nr);
        EXPECT_LE(CentreDistance(c, r, nc, nr), 20.0) << c << "," << r << " edge " << e;
        // The edge's midpoint lies halfway between the two centres.
        int x1, y1, x2, y2;
        EdgeCorners(static_cast<HexEdge>(e), x1, y1, x2, y2);
        // Corners are offsets from the cell's own centre, hence the centre is added. Dividing by
        // 2.0 keeps a half that integer division would drop.
        EXPECT_NEAR(CellCentreX(c) + (x1 + x2) / 2.0, (CellCentreX(c) + CellCentreX(nc)) / 2.0,
                    1e-9);
        EXPECT_NEAR(CellCentreY(c, r) + (y1 + y2) / 2.0,
                    (CellCentreY(c, r) + CellCentreY(nc, nr)) / 2.0, 1e-9);
        HexEdge back;
        // Asked from the neighbour's side, the same edge must come back as the opposite one.
        ASSERT_TRUE(EdgeBetween(MakeCellKey(nc, nr), MakeCellKey(c, r), back));
        EXPECT_EQ(back, OppositeEdge(static_cast<HexEdge>(e)));
      }
      // The 5 x 5 block around the cell also holds cells that are not neighbours, so EdgeBetween
      // is checked for refusing as well as for finding.
      for (int nc = c - 2; nc <= c + 2; ++nc)
        for (int nr = r - 2; nr <= r + 2; ++nr) {
          HexEdge edge;
          // The cell itself is at distance 0 and would pass the distance test, so it is ruled out
          // first.
          const bool near = (nc != c || nr != r) && CentreDistance(c, r, nc, nr) <= 20.0;
          EXPECT_EQ(EdgeBetween(MakeCellKey(c, r), MakeCellKey(nc, nr), edge), near);
          found += near;
        }
      EXPECT_EQ(found, 6);
    }
}

// The fewest steps between two cells of a 4 x 6 map, by a search over the neighbours.
int CursorSteps(int c1, int r1, int c2, int r2) {
  // A width of 4 gives columns 1 to 8. Indexed as column * 7 + row, the last cell (8, 6) lands on
  // 62 of the 63 entries; column 0 and row 0 stay unused. -1 marks a cell not reached yet.
  std::vector<int> steps(9 * 7, -1);
  std::vector<std::pair<int, int>> queue{{c1, r1}};
  steps[c1 * 7 + r1] = 0;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    // A copy, not a reference: the push_back below may move the queue's storage.
    const auto [c, r] = queue[i];
    for (int e = 0; e < 6; ++e) {
      int nc, nr;
      NeighbourAcross(c, r, static_cast<HexEdge>(e), nc, nr);
      // The map check has to come first, as a neighbour in column 9 would index past the end of
      // steps.
      if (!CellOnMap(nc, nr, 4, 6) || steps[nc * 7 + nr] >= 0) continue;
      steps[nc * 7 + nr] = steps[c * 7 + r] + 1;
      queue.push_back({nc, nr});
    }
  }
  // The search goes outwards one step at a time, so the first count a cell gets is its smallest.
  return steps[c2 * 7 + r2];
}

TEST(StaggeredGrid, TheLineToACellIsAChainOfNeighboursAsLongAsTheDistance) {
  for (int c1 = 1; c1 <= 8; ++c1)
    for (int r1 = 1; r1 <= 6; ++r1)
      for (int c2 = 1; c2 <= 8; ++c2)
        for (int r2 = 1; r2 <= 6; ++r2) {
          const CellKey a = MakeCellKey(c1, r1), b = MakeCellKey(c2, r2);
          const std::vector<CellKey> line = CellsOnLineTo(a, b, 4, 6);
          if (a == b) {
            EXPECT_TRUE(line.empty());
            continue;
          }
          // The line leaves out the start cell and ends with the target, so its size equals the
          // number of steps.
          ASSERT_FALSE(line.empty());
          EXPECT_EQ(line.back(), b);
          CellKey before = a;
          for (CellKey cell : line) {
            HexEdge edge;
            ASSERT_TRUE(EdgeBetween(before, cell, edge))
                << c1 << "," << r1 << " to " << c2 << "," << r2;
            EXPECT_TRUE(CellOnMap(KeyColumn(cell), KeyRow(cell), 4, 6));
            before = cell;
          }
          // The shortest way: as many steps as the fewest moves of the cursor.
          EXPECT_EQ(line.size(), static_cast<std::size_t>(CursorSteps(c1, r1, c2, r2)));
        }
}

class MapExtrasTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearExtras(extras); }

  // Takes every edit back in reverse order.
  void UndoAll(ExtraEdits& edits) {
    // Tests i before lowering it, so the unsigned index stops after 0 and an empty list is
    // skipped.
    for (std::size_t i = edits.size(); i-- > 0;) ApplyExtraEdit(extras, edits[i], false);
    edits.clear();
  }

  MapExtras extras;
};

TEST_F(MapExtrasTest, ASideIsOneEdgeSeenFromEitherCell) {
  ExtraEdits edits;
  const CellKey cell = MakeCellKey(4, 3);
  // ToggleSide returns the state it leaves: true when the side is now there, false when it was
  // taken away.
  EXPECT_TRUE(ToggleSide(extras, SideKind::Border, cell, HexEdge::NE, &edits));
  int nc, nr;
  NeighbourAcross(4, 3, HexEdge::NE, nc, nr);
  EXPECT_TRUE(SideAt(extras, SideKind::Border, MakeCellKey(nc, nr), HexEdge::SW));
  EXPECT_FALSE(SideAt(extras, SideKind::River, cell, HexEdge::NE));
  EXPECT_TRUE(ToggleSide(extras, SideKind::Border, cell, HexEdge::S, &edits));
  ASSERT_EQ(extras.sides.size(), 1u);  // both edges on the one line of the cell
  // Taken away from the other cell.
  EXPECT_FALSE(ToggleSide(extras, SideKind::Border, MakeCellKey(nc, nr), HexEdge::SW, &edits));
  EXPECT_FALSE(SideAt(extras, SideKind::Border, cell, HexEdge::NE));
  EXPECT_TRUE(SideAt(extras, SideKind::Border, cell, HexEdge::S));
  UndoAll(edits);
  EXPECT_TRUE(extras.sides.empty());
}

TEST_F(MapExtrasTest, RemovingAPathCellSplitsThePathAndUndoPutsItBack) {
  ExtraEdits edits;
  const std::size_t path = StartPath(extras, PathKind::River, MakeCellKey(1, 1), &edits);
  ExtendPath(extras, path, MakeCellKey(1, 6), 10, 10, &edits);
  ASSERT_EQ(extras.paths[0].cells.size(), 6u);
  // A copy, since the removals below change the path in place.
  const MapPath drawn = extras.paths[0];
  // A list of its own lets the removals be undone first, back to the drawn path, before the
  // drawing itself is undone.
  ExtraEdits removal;
  EXPECT_TRUE(RemovePathsAt(extras, MakeCellKey(1, 3), &removal));
  ASSERT_EQ(extras.paths.size(), 2u);
  // Without (1, 3), the six cells fall into rows 1 to 2 and rows 4 to 6.
  EXPECT_EQ(extras.paths[0].cells, (std::vector<CellKey>{MakeCellKey(1, 1), MakeCellKey(1, 2)}));
  EXPECT_EQ(extras.paths[1].cells.size(), 3u);
  // The end of a part of two cells takes the whole part away.
  EXPECT_TRUE(RemovePathsAt(extras, MakeCellKey(1, 2), &removal));
  EXPECT_EQ(extras.paths.size(), 1u);
  EXPECT_FALSE(RemovePathsAt(extras, MakeCellKey(5, 5), &removal));
  UndoAll(removal);
  ASSERT_EQ(extras.paths.size(), 1u);
  EXPECT_EQ(extras.paths[0].cells, drawn.cells);
  UndoAll(edits);
  EXPECT_TRUE(extras.paths.empty());
}

TEST_F(MapExtrasTest, AShrunkMapKeepsWhatLiesOnItAndUndoBringsTheRestBack) {
  ExtraEdits edits;
  const std::size_t path = StartPath(extras, PathKind::Road, MakeCellKey(1, 4), &edits);
  ExtendPath(extras, path, MakeCellKey(9, 4), 10, 10, &edits);
  SetLabel(extras, MakeCellKey(8, 1), "east", &edits);
  SetLabel(extras, MakeCellKey(2, 1), "west", &edits);
  ToggleSide(extras, SideKind::River, MakeCellKey(7, 2), HexEdge::N, &edits);
  // Marks where the shrinking's edits begin, so that only those are undone below.
  const std::size_t before = edits.size();
  KeepWithin(extras, 3, 10, &edits);  // columns 1 to 6 stay
  ASSERT_EQ(extras.paths.size(), 1u);
  for (CellKey cell : extras.paths[0].cells) EXPECT_LE(KeyColumn(cell), 6);
  // The label in column 2 stays; the one in column 8 goes, as does the river side in column 7.
  EXPECT_EQ(extras.labels.size(), 1u);
  EXPECT_TRUE(extras.sides.empty());
  ExtraEdits shrink(edits.begin() + static_cast<std::ptrdiff_t>(before), edits.end());
  UndoAll(shrink);
  EXPECT_EQ(extras.paths[0].cells.back(), MakeCellKey(9, 4));
  EXPECT_EQ(extras.labels.size(), 2u);
  EXPECT_EQ(extras.sides.size(), 1u);
}

TEST_F(MapExtrasTest, ALabelIsSetChangedAndRemovedByItsText) {
  // A null edit list is passed throughout this test, which undoes nothing.
  SetLabel(extras, MakeCellKey(3, 3), "Here", nullptr);
  EXPECT_TRUE(HasExtras(extras));
  SetLabel(extras, MakeCellKey(3, 3), "There", nullptr);
  // Must stop the test on null, because the next line reads through the pointer.
  ASSERT_NE(LabelAt(extras, MakeCellKey(3, 3)), nullptr);
  EXPECT_EQ(LabelAt(extras, MakeCellKey(3, 3))->text, "There");
  SetLabel(extras, MakeCellKey(3, 3), "", nullptr);
  EXPECT_EQ(LabelAt(extras, MakeCellKey(3, 3)), nullptr);
  EXPECT_FALSE(HasExtras(extras));
}

}  // namespace
