/*
 * Lifts the icons, labels, sides and paths of a rectangle of hex cells out of a map, turns or
 * mirrors them, and lays them down at another cell, or carries them as text. A block keeps every
 * position as an axial offset from its corner, so turning and placing work on offsets alone.
 * CopyBlock or BlockFromText makes the block, TurnBlock and MirrorBlock change it in place, and
 * PlaceBlock and PlaceBlockExtras turn offsets back into map keys. Placing changes no map: it
 * returns the placed items and a count of what fell outside, and the caller does the rest.
 */
#include "map/cell_block.h"

#include <algorithm>
#include <charconv>
#include <set>

// The two corners may be any opposite ones, and both belong to the block: corners 5,2 and 3,4 take
// in columns 3 to 5 and rows 2 to 4, nine cells.
bool InBlock(OffsetCell cell, OffsetCell corner, OffsetCell other) {
  return cell.column >= std::min(corner.column, other.column) &&
         cell.column <= std::max(corner.column, other.column) &&
         cell.row >= std::min(corner.row, other.row) && cell.row <= std::max(corner.row, other.row);
}

namespace {

void CopyExtras(const MapExtras& extras, OffsetCell corner, OffsetCell other, CellBlock& block) {
  const Axial origin = ToAxial(corner);
  const auto inside = [&](CellKey key) {
    return InBlock({KeyColumn(key), KeyRow(key)}, corner, other);
  };
  // Differences are taken in axial coordinates, because the same column and row difference can
  // mean different hex steps depending on the column or row it starts from.
  const auto offset = [&](CellKey key) { return ToAxial({KeyColumn(key), KeyRow(key)}) - origin; };
  for (const MapLabel& label : extras.labels)
    if (inside(label.cell))
      block.labels.push_back({offset(label.cell), label.text, label.size, label.place});
  // A side with several edges becomes one BlockSide per edge, which lets TurnBlock and MirrorBlock
  // treat each edge on its own.
  for (const MapSide& side : extras.sides)
    if (inside(side.cell))
      for (const HexEdge edge : side.edges)
        block.sides.push_back({offset(side.cell), side.kind, edge});
  // Each run of a path's cells inside the block is a piece of its own.
  for (const MapPath& path : extras.paths) {
    // Flush empties only the cells, so kind and name carry over: a named path that leaves the
    // block and comes back gives two pieces with the same name.
    BlockPath piece{path.kind, {}, path.name};
    const auto flush = [&] {
      // A path needs two cells to draw a line between, so a run of one cell is dropped.
      if (piece.cells.size() >= 2) block.paths.push_back(piece);
      piece.cells.clear();
    };
    for (const CellKey cell : path.cells) {
      if (inside(cell))
        piece.cells.push_back(offset(cell));
      else
        flush();
    }
    // A path that ends inside the block has no outside cell after it to close its last run.
    flush();
  }
}
}  // namespace

// Turns may be negative or above 5. The remainder in C++ keeps the sign, hence the added 6: edge 0
// turned once gives -1, then 5.
HexEdge TurnEdge(HexEdge edge, int turns) {
  // The edges run clockwise from N; a turn counter-clockwise takes each to the one before.
  const int e = ((static_cast<int>(edge) - turns) % 6 + 6) % 6;
  return static_cast<HexEdge>(e);
}

// Mirrors left and right: edges 0 and 3 stay, 1 changes with 5 and 2 with 4. The remainder brings
// the 6 that edge 0 yields back to 0.
HexEdge MirrorEdge(HexEdge edge) { return static_cast<HexEdge>((6 - static_cast<int>(edge)) % 6); }

CellBlock CopyBlock(const HexMap& map, OffsetCell corner, OffsetCell other) {
  CellBlock block{corner, {}, {}, {}, {}};
  CopyExtras(map.extras, corner, other, block);
  const Axial origin = ToAxial(corner);
  for (int layer = 1; layer <= kLastLayer; ++layer) {
    // One set per layer, so a cell can give an icon on each layer but only one within a layer.
    std::set<CellKey> taken;
    ForEachCellPreOrder(LayerRoot(map, layer), [&](const MapCell& cell) {
      const OffsetCell c{KeyColumn(cell.key), KeyRow(cell.key)};
      // When a key occurs more than once in the layer's tree, the cell met first in pre-order is
      // the one copied. The key is inserted only after the block test has passed.
      if (!InBlock(c, corner, other) || !taken.insert(cell.key).second) return;
      block.icons.push_back({ToAxial(c) - origin, cell.iconName, layer});
    });
  }
  return block;
}

void TurnBlock(CellBlock& block, int turns) {
  for (BlockIcon& icon : block.icons) icon.offset = TurnAxial(icon.offset, turns);
  for (BlockLabel& label : block.labels) label.offset = TurnAxial(label.offset, turns);
  for (BlockSide& side : block.sides) {
    side.offset = TurnAxial(side.offset, turns);
    // The edge has to turn by the same amount as its cell, or the side would end up on another
    // border of the hex.
    side.edge = TurnEdge(side.edge, turns);
  }
  for (BlockPath& path : block.paths)
    for (Axial& cell : path.cells) cell = TurnAxial(cell, turns);
}

void MirrorBlock(CellBlock& block) {
  for (BlockIcon& icon : block.icons) icon.offset = MirrorAxial(icon.offset);
  for (BlockLabel& label : block.labels) label.offset = MirrorAxial(label.offset);
  for (BlockSide& side : block.sides) {
    side.offset = MirrorAxial(side.offset);
    side.edge = MirrorEdge(side.edge);
  }
  for (BlockPath& path : block.paths)
    for (Axial& cell : path.cells) cell = MirrorAxial(cell);
}

// Labels and sides off the map count one each in LeftOut. A path is cut where it leaves the map,
// and its count is in cells.
PlacedExtras PlaceBlockExtras(const CellBlock& block, OffsetCell target, int width, int length,
                              int& leftOut) {
  PlacedExtras placed;
  // Starts from 0 here as in PlaceBlock, so a caller of both has to add the two counts itself.
  leftOut = 0;
  const Axial origin = ToAxial(target);
  // The key of an offset's cell; false off the map.
  const auto land = [&](Axial offset, CellKey& key) {
    const OffsetCell c = ToOffset(origin + offset);
    if (!OnMap(c, width, length)) return false;
    key = MakeCellKey(c.column, c.row);
    return true;
  };
  for (const BlockLabel& label : block.labels) {
    MapLabel l;
    if (!land(label.offset, l.cell)) {
      ++leftOut;
      continue;
    }
    l.text = label.text, l.size = label.size, l.place = label.place;
    placed.labels.push_back(l);
  }
  for (const BlockSide& side : block.sides) {
    MapSide s;
    if (!land(side.offset, s.cell)) {
      ++leftOut;
      continue;
    }
    s.kind = side.kind;
    s.edges = {side.edge};
    placed.sides.push_back(s);
  }
  for (const BlockPath& path : block.paths) {
    MapPath piece;
    piece.kind = path.kind, piece.name = path.name;
    // A lone cell left between two cuts counts as left out too. Of five cells with the second off
    // the map, that one and the stranded first make 2, and the last three become a piece.
    const auto flush = [&] {
      if (piece.cells.size() >= 2)
        placed.paths.push_back(piece);
      else
        leftOut += static_cast<int>(piece.cells.size());
      piece.cells.clear();
    };
    for (const Axial cell : path.cells) {
      CellKey key = 0;
      if (land(cell, key)) {
        piece.cells.push_back(key);
      } else {
        ++leftOut;
        flush();
      }
    }
    flush();
  }
  return placed;
}

// Keeps the block's order of icons. The cells' present contents play no part here, since only the
// map's width and length are known.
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
  // Text moves on only when both numbers were read; C may already hold the column when the row
  // fails.
  const char* end = text.data() + text.size();
  auto [p, e] = std::from_chars(text.data(), end, c.column);
  // The end is tested before the comma is looked at, since a view has no terminator to read.
  if (e != std::errc() || p == end || *p != ',') return false;
  auto [q, e2] = std::from_chars(p + 1, end, c.row);
  if (e2 != std::errc()) return false;
  text.remove_prefix(static_cast<std::size_t>(q - text.data()));
  return true;
}

// On a mismatch Text stays as it was, so callers can try one prefix after another.
bool Consume(std::string_view& text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// Takes lines ended by CR LF or LF alone, and a last line without an end. Without a line feed the
// whole rest is the line and Text becomes empty, which ends the loop in BlockFromText.
std::string_view NextLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// A text in double quotes, with \" and \\.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char ch : text) {
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  return out + "\"";
}

// False without a closing quote. Text has then lost its opening quote and Out may be partly
// filled, so callers drop the line.
bool ReadQuoted(std::string_view& text, std::string& out) {
  if (!Consume(text, "\"")) return false;
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      text.remove_prefix(i + 1);
      return true;
    }
    // The character after a backslash is taken as it is, so an escaped quote does not end the
    // text.
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return false;
}

// The word up to the next blank, which is passed over too.
std::string_view ReadWord(std::string_view& text) {
  const std::size_t end = text.find(' ');
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return word;
}

// The index of Word among Words; false when it is none of them.
template <typename Enum, std::size_t N>
bool ReadEnum(std::string_view& text, const char* const (&words)[N], Enum& value) {
  // The word is used up even when it matches nothing, and so is the blank after it.
  const std::string_view word = ReadWord(text);
  for (std::size_t i = 0; i < N; ++i)
    if (word == words[i]) {
      // The index is the value, so each word table must stand in the order of its enum, counted
      // from 0. Word relies on the same order for writing.
      value = static_cast<Enum>(i);
      return true;
    }
  return false;
}

template <typename Enum, std::size_t N>
std::string Word(const char* const (&words)[N], Enum value) {
  return words[static_cast<std::size_t>(value)];
}

// What a block's text holds, at the cells it names; the corner is known only at the end.
struct ReadBlock {
  bool haveCorner = false;
  OffsetCell corner;
  // The offsets inside these items stay unset until BlockFromText knows the corner.
  std::vector<std::pair<OffsetCell, BlockIcon>> icons;
  std::vector<std::pair<OffsetCell, BlockLabel>> labels;
  std::vector<std::pair<OffsetCell, BlockSide>> sides;
  std::vector<std::pair<std::vector<OffsetCell>, BlockPath>> paths;
};

// For "2 4,7 HILL" the layer is 2, the cell 4,7 and the name HILL. A name that is empty or
// contains a blank drops the line, and a longer one is cut to 8 characters by IconName.
void ReadIconLine(std::string_view line, ReadBlock& r) {
  if (line.size() < 3 || line[0] < '1' || line[0] > '9' || line[1] != ' ') return;
  const int layer = line[0] - '0';
  line.remove_prefix(2);
  OffsetCell c;
  if (ReadCell(line, c) && Consume(line, " ") && !line.empty() &&
      line.find(' ') == std::string_view::npos)
    r.icons.push_back({c, {{}, IconName(line), layer}});
}

// Size and place may be missing and then keep BlockLabel's defaults; a word that is present but
// unknown drops the label.
void ReadLabelLine(std::string_view line, ReadBlock& r) {
  OffsetCell c;
  BlockLabel label;
  if (!ReadCell(line, c) || !Consume(line, " ") || !ReadQuoted(line, label.text)) return;
  if (Consume(line, " ") && !ReadEnum(line, kLabelSizeWords, label.size)) return;
  if (!line.empty() && !ReadEnum(line, kLabelPlaceWords, label.place)) return;
  r.labels.push_back({c, label});
}

void ReadSideLine(std::string_view line, ReadBlock& r) {
  BlockSide side;
  OffsetCell c;
  if (!ReadEnum(line, kSideKindWords, side.kind) || !ReadCell(line, c)) return;
  while (Consume(line, " ")) {
    if (!ReadEnum(line, kEdgeWords, side.edge)) return;
    r.sides.push_back({c, side});
  }
}

void ReadPathLine(std::string_view line, ReadBlock& r) {
  BlockPath path;
  std::vector<OffsetCell> cells;
  if (!ReadEnum(line, kPathKindWords, path.kind)) return;
  OffsetCell c;
  // Cells run up to the quoted name or the end of the line. Anything else stops the loop and then
  // fails ReadQuoted, which drops the whole path and not just its tail.
  while (!line.empty() && line[0] != '"' && ReadCell(line, c)) {
    cells.push_back(c);
    Consume(line, " ");
  }
  if (!line.empty() && !ReadQuoted(line, path.name)) return;
  if (cells.size() >= 2) r.paths.push_back({cells, path});
}

}  // namespace

// Cells are written as map positions counted from the block's own corner. The corner line lets
// BlockFromText subtract the same origin and get the same offsets back.
std::string BlockToText(const CellBlock& block) {
  std::string text = std::string(kMagic) + "\r\n";
  text += std::string(kCornerLine) + CellText(block.corner) + "\r\n";
  const Axial origin = ToAxial(block.corner);
  const auto at = [&](Axial offset) { return CellText(ToOffset(origin + offset)); };
  for (const BlockIcon& icon : block.icons)
    text += "icon " + std::to_string(icon.layer) + " " + at(icon.offset) + " " +
            icon.iconName.str() + "\r\n";
  for (const BlockLabel& label : block.labels)
    text += "label " + at(label.offset) + " " + Quoted(label.text) + " " +
            Word(kLabelSizeWords, label.size) + " " + Word(kLabelPlaceWords, label.place) + "\r\n";
  for (const BlockSide& side : block.sides)
    text += "side " + Word(kSideKindWords, side.kind) + " " + at(side.offset) + " " +
            Word(kEdgeWords, side.edge) + "\r\n";
  for (const BlockPath& path : block.paths) {
    text += "path " + Word(kPathKindWords, path.kind);
    for (const Axial cell : path.cells) text += " " + at(cell);
    // An unnamed path has no quotes at all, which ReadPathLine takes as an empty name.
    if (!path.name.empty()) text += " " + Quoted(path.name);
    text += "\r\n";
  }
  return text;
}

// Only a wrong first line makes this false, and Block is then untouched. Unknown or malformed
// lines are passed over, so true may come with an empty block.
bool BlockFromText(std::string_view text, CellBlock& block) {
  if (NextLine(text) != kMagic) return false;
  ReadBlock r;
  while (!text.empty()) {
    std::string_view line = NextLine(text);
    if (Consume(line, kCornerLine))
      r.haveCorner = ReadCell(line, r.corner);
    else if (Consume(line, "icon "))
      ReadIconLine(line, r);
    else if (Consume(line, "label "))
      ReadLabelLine(line, r);
    else if (Consume(line, "side "))
      ReadSideLine(line, r);
    else if (Consume(line, "path "))
      ReadPathLine(line, r);
  }
  // Without the corner line the first icon's cell is the corner.
  if (!r.haveCorner && !r.icons.empty()) r.corner = r.icons.front().first;
  CellBlock read{r.corner, {}, {}, {}, {}};
  // Offsets are worked out only after the last line, because the corner line may stand below the
  // items that depend on it.
  const Axial origin = ToAxial(r.corner);
  const auto offset = [&](OffsetCell c) { return ToAxial(c) - origin; };
  for (auto& [c, icon] : r.icons) read.icons.push_back({offset(c), icon.iconName, icon.layer});
  for (auto& [c, label] : r.labels) {
    label.offset = offset(c);
    read.labels.push_back(label);
  }
  for (auto& [c, side] : r.sides) {
    side.offset = offset(c);
    read.sides.push_back(side);
  }
  for (auto& [cells, path] : r.paths) {
    for (const OffsetCell c : cells) path.cells.push_back(offset(c));
    read.paths.push_back(path);
  }
  block = std::move(read);
  return true;
}
