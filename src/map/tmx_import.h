#pragma once
// A Tiled map read by tmx_reader.h made into a Plotwyn map. The map has one column of
// cells for each of Tiled's and as many rows; layer 1 (the first tile layer) becomes the
// map's cells, the other tile layers layers 2 to 9 of its extras, polylines of the kinds
// river, road and trail paths through the cells' centres, polylines of the kinds border and
// river-side sides along their edges, text objects labels (map/map_extras.h), and the map's
// properties "numbering" and "revealed" the companion's lines of those kinds. A TMX holds a
// grid, not the order in which the cells were placed, so the cells are inserted in an order of the
// import's own: the middle key of each range first, which gives a tree about log2(cells) deep
// however full the map is (a map saved in the editor keeps its own order, that of its placements).

#include <string>
#include <vector>

#include "map/cell_tree.h"
#include "map/tmx_reader.h"

// The map's size and its layer 1 from Data, into Map (its old cells are freed first). False
// with Problem set when the size is not one of a Plotwyn map (an odd number of columns, or
// fewer than 10 x 5 cells) or the heap has no room; Warnings get what was taken as it could
// be (an icon name longer than 8 characters is cut).
bool MapFromTmx(const TmxMapData& data, HexMap& map, std::string& problem,
                std::vector<std::string>& warnings);

// The extras of Data into the map (sized by MapFromTmx): layers 2 to 9, paths, sides,
// labels, the numbering scheme and the revealed cells, each point snapped to the nearest cell
// centre or edge. False with Problem set for more than 9 tile layers; Warnings get what was snapped
// from afar or left out (a polyline of another kind, a second label on a cell, a property that is
// no companion line; text objects of the layer "numbers", which the export writes, are no labels).
bool ExtrasFromTmx(const TmxMapData& data, HexMap& map, std::string& problem,
                   std::vector<std::string>& warnings);

// The cells as a balanced tree would hold them, in the order that builds it: each range's
// middle key before the keys of its two halves. Cells must be in ascending key order.
std::vector<MapCell> ShallowInsertionOrder(const std::vector<MapCell>& cells);
