#pragma once
// The map tests' view of a cell tree: its shape as text, and a cell put in by key and name.

#include <gtest/gtest.h>

#include <string>

#include "map/cell_tree.h"

// The tree written out: "key:name", followed by "(left,right)" when it has a child, "-" for
// a missing child.
inline std::string Shape(const MapNode* node) {
  if (node == nullptr) return "-";
  std::string out = std::to_string(node->cell.key) + ":" + node->cell.iconName.str();
  if (node->left != nullptr || node->right != nullptr)
    out += "(" + Shape(node->left) + "," + Shape(node->right) + ")";
  return out;
}

inline void Insert(HexMap& map, CellKey key, const char* name) {
  MapCell cell;
  cell.key = key;
  cell.iconName = name;
  ASSERT_TRUE(InsertCell(cell, map.root));
}
