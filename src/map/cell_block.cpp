#include "map/cell_block.h"

#include <algorithm>
#include <charconv>
#include <set>

bool InBlock(OffsetCell cell, OffsetCell corner, OffsetCell other) {
  return cell.column >= std::min(corner.column, other.column) &&
         cell.column <= std::max(corner.column, other.column) &&
         cell.row >= std::min(corner.row, other.row) && cell.row <= std::max(corner.row, other.row);
}

CellBlock CopyBlock(const HexMap& map, OffsetCell corner, OffsetCell other) {
  CellBlock block{corner, {}};
  const Axial origin = ToAxial(corner);
  for (int layer = 1; layer <= kLastLayer; ++layer) {
    std::set<CellKey> taken;
    ForEachCellPreOrder(LayerRoot(map, layer), [&](const MapCell& cell) {
      const OffsetCell c{KeyColumn(cell.key), KeyRow(cell.key)};
      if (!InBlock(c, corner, other) || !taken.insert(cell.key).second) return;
      block.icons.push_back({ToAxial(c) - origin, cell.iconName, layer});
    });
  }
  return block;
}

void TurnBlock(CellBlock& block, int turns) {
  for (BlockIcon& icon : block.icons) icon.offset = TurnAxial(icon.offset, turns);
}

void MirrorBlock(CellBlock& block) {
  for (BlockIcon& icon : block.icons) icon.offset = MirrorAxial(icon.offset);
}

std::vector<PlacedIcon> PlaceBlock(const CellBlock& block, OffsetCell target, int width, int length,
                                   int& leftOut) {
  std::vector<PlacedIcon> placed;
  leftOut = 0;
  const Axial origin = ToAxial(target);
  for (const BlockIcon& icon : block.icons) {
    const OffsetCell c = ToOffset(origin + icon.offset);
    if (OnMap(c, width, length))
      placed.push_back({MakeCellKey(c.column, c.row), icon.iconName, icon.layer});
    else
      ++leftOut;
  }
  return placed;
}

namespace {

constexpr std::string_view kMagic = "PLOTWYNMPX1.0";
constexpr std::string_view kCornerLine = "# block corner ";

std::string CellText(OffsetCell c) {
  return std::to_string(c.column) + "," + std::to_string(c.row);
}

// "C,R" at the front of Text, which is left after it.
bool ReadCell(std::string_view& text, OffsetCell& c) {
  const char* end = text.data() + text.size();
  auto [p, e] = std::from_chars(text.data(), end, c.column);
  if (e != std::errc() || p == end || *p != ',') return false;
  auto [q, e2] = std::from_chars(p + 1, end, c.row);
  if (e2 != std::errc()) return false;
  text.remove_prefix(static_cast<std::size_t>(q - text.data()));
  return true;
}

bool Consume(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

std::string_view NextLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::string BlockToText(const CellBlock& block) {
  std::string text = std::string(kMagic) + "\r\n";
  text += std::string(kCornerLine) + CellText(block.corner) + "\r\n";
  const Axial origin = ToAxial(block.corner);
  for (const BlockIcon& icon : block.icons)
    text += "icon " + std::to_string(icon.layer) + " " + CellText(ToOffset(origin + icon.offset)) +
            " " + icon.iconName.str() + "\r\n";
  return text;
}

bool BlockFromText(std::string_view text, CellBlock& block) {
  if (NextLine(text) != kMagic) return false;
  CellBlock read;
  bool haveCorner = false;
  struct Read {
    OffsetCell cell;
    IconName name;
    int layer;
  };
  std::vector<Read> icons;
  while (!text.empty()) {
    std::string_view line = NextLine(text);
    OffsetCell c;
    if (Consume(line, kCornerLine)) {
      haveCorner = ReadCell(line, read.corner);
    } else if (Consume(line, "icon ") && line.size() > 2 && line[0] >= '1' && line[0] <= '9' &&
               line[1] == ' ') {
      const int layer = line[0] - '0';
      line.remove_prefix(2);
      if (ReadCell(line, c) && Consume(line, " ") && !line.empty() &&
          line.find(' ') == std::string_view::npos)
        icons.push_back({c, IconName(line), layer});
    }
  }
  // Without the corner line the first icon's cell is the corner.
  if (!haveCorner && !icons.empty()) read.corner = icons.front().cell;
  const Axial origin = ToAxial(read.corner);
  for (const Read& icon : icons)
    read.icons.push_back({ToAxial(icon.cell) - origin, icon.name, icon.layer});
  block = std::move(read);
  return true;
}
