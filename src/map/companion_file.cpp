/*
 * Turns the text of a companion file into a map's extras and back. Reading splits the text into
 * lines and each line into tokens, which go to the reader chosen by the first word; the first
 * failure ends the reading, and the callers then clear the extras. Items carry the order of the
 * line they came from, and apart from icons and revealed cells also its text, so writing sorts by
 * order and repeats unchanged lines word for word. ReadCompanionFile also keeps the whole text,
 * which CompanionText returns while the items still yield what they yielded after reading.
 */
#include "map/companion_file.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/dos_errors.h"

namespace {

// More than any map of 100 x 100 cells with every layer full needs, by far.
constexpr std::size_t kMaxCompanionBytes = 64u << 20;
constexpr char kEndMark = 0x1A;

// ---- Reading ----

struct Token {
  std::string text;
  // Kept because a quoted text is not accepted as a layer number, a cell or a listed word, and
  // because it ends the cells of a path.
  bool quoted = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The words and quoted texts of a line; a # outside quotes starts a comment to its end.
bool SplitLine(std::string_view line, std::vector<Token>& tokens, std::string& problem) {
  tokens.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
    } else if (line[i] == '#') {
      break;
    } else if (line[i] == '"') {
      Token token{"", true};
      for (++i;; ++i) {
        if (i >= line.size()) {
          problem = "a text without its closing quote";
          return false;
        }
        if (line[i] == '"') break;
        if (line[i] == '\\') {
          if (i + 1 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\')) {
            problem = "a \\ in a text not before \" or \\";
            return false;
          }
          // Skips the backslash, so the character after it is stored as it is and a quote there
          // does not end the text: "a\"b" gives a"b.
          ++i;
        }
        token.text.push_back(line[i]);
      }
      ++i;
      if (i < line.size() && !IsBlank(line[i])) {
        problem = "a text not followed by a blank";
        return false;
      }
      tokens.push_back(std::move(token));
    } else {
      // A bare word runs to the next blank whatever it holds, so in a#b the # belongs to the word
      // and starts no comment.
      Token token;
      while (i < line.size() && !IsBlank(line[i])) token.text.push_back(line[i++]);
      tokens.push_back(std::move(token));
    }
  }
  return true;
}

// The state that the line readers share while one text is read. ReadCompanionText sets line and
// order before each line and ReadOneLine refills the tokens, while the runs last for the whole
// text.
struct CompanionReader {
  explicit CompanionReader(HexMap& m) : map(m) {}
  HexMap& map;
  std::vector<Token> tokens;
  std::string problem;
  std::uint32_t order = 0;
  std::string_view line;
  // One run for each tree that lines add to, indexed by layer number and kept across lines, so
  // that icons written in pre-order attach without a walk from the root. The runs hold node
  // pointers, so no node of these trees may be freed while reading goes on.
  CellRun runs[kRevealedLayer + 1];
  // Tells ReadCompanionText that a failure was one of memory, since a bad line also comes back as
  // false.
  bool outOfMemory = false;

  // Returns false in every case, so that a reader can note the problem and leave in one statement.
  bool Fail(std::string text) {
    problem = std::move(text);
    return false;
  }
  std::size_t Count() const { return tokens.size(); }
  const Token& At(std::size_t i) const { return tokens[i]; }
};

// Adds the escapes that SplitLine takes away, so a text survives writing and reading: a"b becomes
// "a\"b". The messages use it as well.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + '"';
}

// A whole number of at most three digits, as column and row are.
bool SmallNumber(std::string_view text, int& value) {
  // Three digits keep the value at 999 or less, so the sum cannot overflow. Leading zeros pass:
  // 007 gives 7. On failure the value may hold the digits read so far.
  if (text.empty() || text.size() > 3) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = 10 * value + (c - '0');
  }
  return true;
}

// Splits at the first comma; a second one ends up in the row's part and fails there as no digit.
// The token 3,4 gives column 3, row 4 and the key 3 x 256 + 4 = 772.
bool ReadCell(CompanionReader& r, const Token& token, CellKey& key) {
  const std::size_t comma = token.text.find(',');
  int column = 0, row = 0;
  if (token.quoted || comma == std::string::npos ||
      !SmallNumber(std::string_view(token.text).substr(0, comma), column) ||
      !SmallNumber(std::string_view(token.text).substr(comma + 1), row))
    return r.Fail("not a cell: " + Quoted(token.text) + " (column,row)");
  // This test must come before the key is made, because a key has only eight bits for the row:
  // 1,300 would give 556, which reads back as 2,44.
  if (!CellOnMap(column, row, r.map.width, r.map.length))
    return r.Fail("cell " + token.text + " is off the map");
  key = MakeCellKey(column, row);
  return true;
}

template <std::size_t N>
bool FindWord(const Token& token, const char* const (&words)[N], int& index) {
  if (token.quoted) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (token.text == words[i]) {
      // The callers cast this index straight to an enum, so each word table must stand in the
      // order of its enum's values.
      index = static_cast<int>(i);
      return true;
    }
  return false;
}

template <std::size_t N>
bool ReadWord(CompanionReader& r, std::size_t at, const char* const (&words)[N], const char* what,
              int& index) {
  if (at >= r.Count()) return r.Fail(std::string("no ") + what);
  if (FindWord(r.At(at), words, index)) return true;
  return r.Fail(std::string("unknown ") + what + " " + Quoted(r.At(at).text));
}

bool ReadLayerNumber(CompanionReader& r, std::size_t at, int& layer) {
  if (at >= r.Count()) return r.Fail("no layer number");
  // The range test also guards the indexing of the layers and runs arrays by the callers. Layer 1
  // is refused because its cells live in the map's own tree.
  if (r.At(at).quoted || !SmallNumber(r.At(at).text, layer) || layer < kFirstExtraLayer ||
      layer > kLastLayer)
    return r.Fail("layer " + Quoted(r.At(at).text) + " is not 2 to 9");
  return true;
}

// Count includes the first word of the line: 3 allows the word layer, its number and its name.
bool NoMoreAfter(CompanionReader& r, std::size_t count) {
  return r.Count() <= count ||
         r.Fail("more on the line than expected: " + Quoted(r.At(count).text));
}

bool ReadLayerLine(CompanionReader& r) {
  int layer = 0;
  if (!ReadLayerNumber(r, 1, layer)) return false;
  if (r.Count() < 3 || !r.At(2).quoted) return r.Fail("no layer name in quotes");
  ExtraLayer& extra = r.map.extras.layers[layer];
  if (!extra.name.empty()) return r.Fail("layer " + std::to_string(layer) + " is named twice");
  // An empty name stands for a layer without one, both in the test for a second name above and in
  // ItemText, so it cannot be accepted as a name.
  if (r.At(2).text.empty()) return r.Fail("an empty layer name");
  extra.name = r.At(2).text;
  extra.nameSource = ExtraSource{r.order, std::string(r.line)};
  return NoMoreAfter(r, 3);
}

bool ReadIconLine(CompanionReader& r) {
  int layer = 0;
  CellKey key = 0;
  if (!ReadLayerNumber(r, 1, layer)) return false;
  if (r.Count() < 4) return r.Fail("no cell and icon name");
  if (!ReadCell(r, r.At(2), key)) return false;
  const std::string& name = r.At(3).text;
  // A longer name is refused rather than cut, since a cut name would be written back different
  // from the one read.
  if (name.empty() || name.size() > IconName::kCapacity)
    return r.Fail("icon name " + Quoted(name) + " is not 1 to 8 characters");
  ExtraLayer& extra = r.map.extras.layers[layer];
  // The first icon line of a layer sets the place for all its icons: with lines at orders 3 and 7,
  // both icons are written at 3. This must run before the insert, which makes the root non-null.
  if (extra.root == nullptr) extra.iconsOrder = r.order;
  MapCell cell;
  cell.key = key;
  cell.iconName = name;
  // The key is not looked up first, so a cell named twice gives two nodes, of which a search finds
  // the earlier.
  if (!InsertCellInRun(cell, extra.root, r.runs[layer])) {
    r.outOfMemory = true;
    return r.Fail("not enough memory");
  }
  return NoMoreAfter(r, 4);
}

bool ReadPathLine(CompanionReader& r) {
  MapPath path;
  int kind = 0;
  if (!ReadWord(r, 1, kPathKindWords, "path kind", kind)) return false;
  path.kind = static_cast<PathKind>(kind);
  std::size_t at = 2;
  // Cells run up to the first quoted token, which is the path's name.
  for (; at < r.Count() && !r.At(at).quoted; ++at) {
    CellKey key = 0;
    if (!ReadCell(r, r.At(at), key)) return false;
    HexEdge edge;
    // The first cell has none before it to be checked against. The edge itself is not used, only
    // whether there is one.
    if (!path.cells.empty() && !EdgeBetween(path.cells.back(), key, edge))
      return r.Fail("cell " + r.At(at).text + " is no neighbour of the cell before it");
    path.cells.push_back(key);
  }
  if (path.cells.size() < 2) return r.Fail("a path of fewer than two cells");
  // Steps past the name, so that the check for leftover tokens counts it as expected.
  if (at < r.Count()) path.name = r.At(at++).text;
  if (!NoMoreAfter(r, at)) return false;
  path.source = ExtraSource{r.order, std::string(r.line)};
  r.map.extras.paths.push_back(std::move(path));
  return true;
}

bool ReadSideLine(CompanionReader& r) {
  MapSide side;
  int kind = 0;
  if (!ReadWord(r, 1, kSideKindWords, "side kind", kind)) return false;
  side.kind = static_cast<SideKind>(kind);
  if (r.Count() < 3) return r.Fail("no cell");
  if (!ReadCell(r, r.At(2), side.cell)) return false;
  for (std::size_t at = 3; at < r.Count(); ++at) {
    int edge = 0;
    if (!ReadWord(r, at, kEdgeWords, "edge", edge)) return false;
    side.edges.push_back(static_cast<HexEdge>(edge));
  }
  // Also catches a line that stops after its cell, for which the loop does not run at all.
  if (side.edges.empty()) return r.Fail("no edge (N NE SE S SW NW)");
  side.source = ExtraSource{r.order, std::string(r.line)};
  r.map.extras.sides.push_back(std::move(side));
  return true;
}

bool ReadLabelLine(CompanionReader& r) {
  MapLabel label;
  if (r.Count() < 2) return r.Fail("no cell");
  if (!ReadCell(r, r.At(1), label.cell)) return false;
  if (r.Count() < 3 || !r.At(2).quoted) return r.Fail("no label text in quotes");
  if (r.At(2).text.empty()) return r.Fail("an empty label text");
  label.text = r.At(2).text;
  bool sized = false, placed = false;
  for (std::size_t at = 3; at < r.Count(); ++at) {
    int word = 0;
    // Size and place may come in either order, but each is taken once: after the first size word
    // this test is switched off, and a second one is reported as unknown.
    if (!sized && FindWord(r.At(at), kLabelSizeWords, word)) {
      label.size = static_cast<LabelSize>(word);
      sized = true;
    } else if (!placed && FindWord(r.At(at), kLabelPlaceWords, word)) {
      label.place = static_cast<LabelPlace>(word);
      placed = true;
    } else {
      return r.Fail("unknown label word " + Quoted(r.At(at).text));
    }
  }
  label.source = ExtraSource{r.order, std::string(r.line)};
  r.map.extras.labels.push_back(std::move(label));
  return true;
}

// numbering "FORMAT" [first-column N] [first-row N] [rows-from top|bottom]
//           [position top|centre|bottom]
bool ReadNumberingLine(CompanionReader& r) {
  MapExtras& extras = r.map.extras;
  if (extras.hasNumbering) return r.Fail("a second numbering line");
  if (r.Count() < 2 || !r.At(1).quoted) return r.Fail("no number format in quotes");
  NumberingScheme scheme;
  scheme.format = r.At(1).text;
  // The options are pairs of word and value, hence the step of two. They may come in any order,
  // and a word given again overrides its earlier value.
  for (std::size_t at = 2; at < r.Count(); at += 2) {
    const std::string& word = r.At(at).text;
    if (at + 1 >= r.Count()) return r.Fail("no value after " + Quoted(word));
    const std::string& value = r.At(at + 1).text;
    int number = 0;
    bool known = true;
    if (word == "first-column" || word == "first-row") {
      // At most four digits, so the value stays at 9999 or below and std::stoi cannot throw.
      if (value.empty() || value.size() > 4 ||
          !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return r.Fail("not a number: " + Quoted(value));
      number = std::stoi(value);
      (word == "first-column" ? scheme.firstColumn : scheme.firstRow) = number;
    } else if (word == "rows-from") {
      known = value == "top" || value == "bottom";
      scheme.rowsFromTop = value == "top";
    } else if (word == "position") {
      known = FindNumberPosition(value, scheme.position);
    } else {
      return r.Fail("unknown numbering word " + Quoted(word));
    }
    if (!known) return r.Fail("unknown " + word + " " + Quoted(value));
  }
  // Checked as a whole once all options are known, and before anything is stored, so a refused
  // scheme does not reach the extras.
  if (const std::string problem = NumberingProblem(scheme); !problem.empty())
    return r.Fail("the numbering scheme cannot be drawn: " + problem);
  extras.hasNumbering = true;
  extras.numbering = scheme;
  extras.numberingSource = ExtraSource{r.order, std::string(r.line)};
  return true;
}

// reveal C,R C,R ...: cells revealed to the players.
bool ReadRevealLine(CompanionReader& r) {
  if (r.Count() < 2) return r.Fail("no cell");
  MapExtras& extras = r.map.extras;
  // As with icons, the first reveal line sets the place for all revealed cells, and only while the
  // tree is still empty.
  if (extras.revealed == nullptr) extras.revealedOrder = r.order;
  for (std::size_t at = 1; at < r.Count(); ++at) {
    MapCell cell;
    if (!ReadCell(r, r.At(at), cell.key)) return false;
    if (CellOccupied(cell.key, extras.revealed)) continue;  // named twice: revealed once
    if (!InsertCellInRun(cell, extras.revealed, r.runs[kRevealedLayer])) {
      r.outOfMemory = true;
      return r.Fail("not enough memory");
    }
  }
  return true;
}

// The kinds of line, by their first word. A new kind of line gets a row here, a field in
// MapExtras and its lines in CompanionText.
struct LineKind {
  std::string_view word;
  // Called with its word already matched at token 0, so a reader starts at token 1. It returns
  // false only after a call of Fail has set the problem.
  bool (*read)(CompanionReader& r);
};
// clang-format off
constexpr LineKind kLineKinds[] = {
  {"layer", ReadLayerLine},
  {"icon",  ReadIconLine},
  {"path",  ReadPathLine},
  {"side",  ReadSideLine},
  {"label", ReadLabelLine},
  {"numbering", ReadNumberingLine},
  {"reveal", ReadRevealLine},
};
// clang-format on

bool IsText(std::string_view line) {
  // The cast matters where char is signed: a byte from 0x80 up would be negative there and count
  // as a control character. Tab passes because SplitLine treats it as a blank.
  return std::none_of(line.begin(), line.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\t'; });
}

bool ReadOneLine(CompanionReader& r) {
  if (!IsText(r.line)) return r.Fail("not text");
  if (!SplitLine(r.line, r.tokens, r.problem)) return false;
  if (r.tokens.empty()) {  // a comment or a blank line
    // Kept with its order, so that comments and blank lines return to their places when the extras
    // are written.
    r.map.extras.notes.push_back(ExtraNote{std::string(r.line), r.order});
    return true;
  }
  for (const LineKind& kind : kLineKinds)
    if (!r.At(0).quoted && r.At(0).text == kind.word) return kind.read(r);
  return r.Fail("unknown line " + Quoted(r.At(0).text));
}

// The lines of Text, each without its CR LF or LF; a DOS end-of-file mark on a line of its
// own at the end is no line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  // The views point into the text, which must outlive them. A line feed at the very end starts no
  // further line: A, CR LF, B, LF gives just A and B.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  while (!lines.empty() && lines.back() == std::string_view(&kEndMark, 1)) lines.pop_back();
  return lines;
}

// Adds to the extras as it goes and does not undo anything on failure, so a caller must clear them
// before the call and again after an error.
CompanionReadResult ReadCompanionText(std::string_view text, HexMap& map) {
  CompanionReadResult result;
  const std::vector<std::string_view> lines = SplitLines(text);
  if (lines.empty() || lines[0] != kCompanionHeader) {
    result.error = CompanionError::NotACompanion;
    result.line = 1;
    return result;
  }
  CompanionReader r(map);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    r.line = lines[i];
    r.order = NextOrder(map.extras);
    if (!ReadOneLine(r)) {
      result.error = r.outOfMemory ? CompanionError::OutOfMemory : CompanionError::BadLine;
      result.line = static_cast<long>(i + 1);
      result.problem = r.problem;
      return result;
    }
  }
  return result;
}

// ---- Writing ----

bool NeedsQuotes(std::string_view name) {
  // Picks the names that might not come back from SplitLine as one word if written bare. A
  // backslash or a quote further in, as in a"b, needs no quotes, since only a leading quote opens
  // a text.
  return name.empty() || name.front() == '"' ||
         std::any_of(name.begin(), name.end(), [](char c) { return IsBlank(c) || c == '#'; });
}

std::string CellText(CellKey key) {
  return std::to_string(KeyColumn(key)) + ',' + std::to_string(KeyRow(key));
}

std::string PathLine(const MapPath& path) {
  std::string line = std::string("path ") + kPathKindWords[static_cast<int>(path.kind)];
  for (CellKey cell : path.cells) line += ' ' + CellText(cell);
  // The quotes are required here even for a single word, because ReadPathLine would take a bare
  // one for a cell.
  if (!path.name.empty()) line += ' ' + Quoted(path.name);
  return line;
}

std::string SideLine(const MapSide& side) {
  std::string line = std::string("side ") + kSideKindWords[static_cast<int>(side.kind)] + ' ' +
                     CellText(side.cell);
  for (HexEdge edge : side.edges) line += std::string(" ") + kEdgeWords[static_cast<int>(edge)];
  return line;
}

std::string LabelLine(const MapLabel& label) {
  std::string line = "label " + CellText(label.cell) + ' ' + Quoted(label.text);
  // A word left out is read back as whatever a new MapLabel starts with, so Medium, and Below
  // further down, must remain those starting values.
  if (label.size != LabelSize::Medium)
    line += std::string(" ") + kLabelSizeWords[static_cast<int>(label.size)];
  if (label.place != LabelPlace::Below)
    line += std::string(" ") + kLabelPlaceWords[static_cast<int>(label.place)];
  return line;
}

std::string IconLines(int layer, const MapNode* root) {
  std::string lines;
  // Pre-order matters: InsertCellInRun then rebuilds a tree of the same shape, and does so in
  // linear time.
  ForEachCellPreOrder(root, [&](const MapCell& cell) {
    const std::string_view name = cell.iconName.view();
    lines += "icon " + std::to_string(layer) + ' ' + CellText(cell.key) + ' ' +
             (NeedsQuotes(name) ? Quoted(name) : std::string(name)) + "\r\n";
  });
  return lines;
}

std::string NumberingLine(const NumberingScheme& scheme) {
  // Holds the starting values, so that only options that differ from them are written; the reader
  // starts from the same ones.
  const NumberingScheme plain;
  std::string line = "numbering " + Quoted(scheme.format);
  if (scheme.firstColumn != plain.firstColumn)
    line += " first-column " + std::to_string(scheme.firstColumn);
  if (scheme.firstRow != plain.firstRow) line += " first-row " + std::to_string(scheme.firstRow);
  if (scheme.rowsFromTop) line += " rows-from top";
  if (scheme.position != plain.position)
    line += std::string(" position ") + NumberPositionName(scheme.position);
  return line;
}

// The revealed cells in key order, a few to a line.
std::string RevealLines(const MapNode* root) {
  constexpr int kCellsPerLine = 16;
  std::vector<CellKey> keys;
  ForEachCellPreOrder(root, [&](const MapCell& cell) { keys.push_back(cell.key); });
  // Sorting makes the lines independent of the order in which cells were revealed. The column is
  // the high byte, so they run column by column.
  std::sort(keys.begin(), keys.end());
  std::string lines;
  // Twenty cells give one line of 16 and one of 4.
  for (std::size_t i = 0; i < keys.size(); i += kCellsPerLine) {
    lines += "reveal";
    for (std::size_t k = i; k < keys.size() && k < i + kCellsPerLine; ++k)
      lines += ' ' + CellText(keys[k]);
    lines += "\r\n";
  }
  return lines;
}

// Items new since the file was read (order 0 never occurs for an item read) go last.
std::uint32_t Placed(std::uint32_t order) { return order == 0 ? UINT32_MAX : order; }

// The lines of the extras in their order, each item as read while unchanged.
std::string ItemText(const MapExtras& extras) {
  struct Entry {
    std::uint32_t order;
    // Built only after the sort, through references into the extras, which therefore must not
    // change until ItemText is done.
    std::function<std::string()> text;  // with its CR LF
  };
  std::vector<Entry> entries;
  const auto line = [](const ExtraSource& source, std::string fresh) {
    // A source text that is not empty wins over the item's present values, so code that changes an
    // item must empty it or the old line is written again.
    return (source.text.empty() ? fresh : source.text) + "\r\n";
  };
  for (const ExtraNote& note : extras.notes)
    entries.push_back({note.order, [&note] { return note.text + "\r\n"; }});
  // The lambdas run after this loop has ended, so they copy the layer number instead of referring
  // to it.
  for (int layer = kFirstExtraLayer; layer <= kLastLayer; ++layer) {
    const ExtraLayer& extra = extras.layers[layer];
    // A layer new since the file was read (order 0) goes first.
    if (!extra.name.empty())
      entries.push_back({extra.nameSource.order, [&, layer] {
                           return line(extra.nameSource,
                                       "layer " + std::to_string(layer) + ' ' + Quoted(extra.name));
                         }});
    if (extra.root != nullptr)
      entries.push_back(
          {extra.iconsOrder, [&extra, layer] { return IconLines(layer, extra.root); }});
  }
  for (const MapPath& path : extras.paths)
    entries.push_back(
        {Placed(path.source.order), [&] { return line(path.source, PathLine(path)); }});
  for (const MapSide& side : extras.sides)
    entries.push_back(
        {Placed(side.source.order), [&] { return line(side.source, SideLine(side)); }});
  for (const MapLabel& label : extras.labels)
    entries.push_back(
        {Placed(label.source.order), [&] { return line(label.source, LabelLine(label)); }});
  if (extras.hasNumbering)
    entries.push_back({Placed(extras.numberingSource.order), [&] {
                         return line(extras.numberingSource, NumberingLine(extras.numbering));
                       }});
  if (extras.revealed != nullptr)
    entries.push_back(
        {Placed(extras.revealedOrder), [&extras] { return RevealLines(extras.revealed); }});
  // The sort must be stable, since items new to the file share one order: new paths stay ahead of
  // new sides, then labels, numbering and revealed cells, and a new layer's name stays ahead of
  // its icons.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Entry& a, const Entry& b) { return a.order < b.order; });
  std::string text = std::string(kCompanionHeader) + "\r\n";
  for (const Entry& entry : entries) text += entry.text();
  return text;
}

}  // namespace

std::string CompanionFileName(std::string_view mapFileName) {
  const std::size_t slash = mapFileName.find_last_of("/\\");
  const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = mapFileName.rfind('.');
  // A dot before the last slash belongs to a folder: a.b/map becomes a.b/map.mpx. A name that ends
  // in a dot gets no second one, so map. becomes map.mpx.
  if (dot == std::string_view::npos || dot < base || dot + 1 == mapFileName.size())
    return std::string(mapFileName) + (dot + 1 == mapFileName.size() ? "mpx" : ".mpx");
  const std::string_view extension = mapFileName.substr(dot + 1);
  // The new extension follows the case of the old: map.hex gives map.mpx and MAP.HEX gives
  // MAP.MPX. Mixed case, or no letters at all, gives capitals.
  const bool lower =
      std::any_of(extension.begin(), extension.end(),
                  [](char c) { return c >= 'a' && c <= 'z'; }) &&
      std::none_of(extension.begin(), extension.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  const std::string mpx = lower ? "mpx" : "MPX";
  // Replacing the extension here would name the map file itself, so map.mpx gets map.mpx.mpx.
  if (extension == "mpx" || extension == "MPX") return std::string(mapFileName) + '.' + mpx;
  return std::string(mapFileName.substr(0, dot + 1)) + mpx;
}

CompanionReadResult ReadCompanionFile(DosFile& file, HexMap& map) {
  ClearExtras(map.extras);
  CompanionReadResult result;
  std::string text;
  const bool fits = ReadRest(file, text, kMaxCompanionBytes);
  result.ioCode = IOResult();
  Close(file);
  const int closeCode = IOResult();
  // The file is closed even after a failed read, and the code of the read, the earlier failure,
  // takes precedence over that of the close.
  if (result.ioCode == 0) result.ioCode = closeCode;
  if (result.ioCode != 0) {
    result.error = CompanionError::Io;
  } else if (!fits) {
    result.error = CompanionError::BadLine;
    result.problem = "larger than any map needs";
    result.line = 1;
  } else {
    result = ReadCompanionText(text, map);
  }
  if (result.error != CompanionError::None) {
    ClearExtras(map.extras);
  } else {
    // The text as read, for writing it back unchanged: kept when it is what the items
    // would write themselves (CompanionText compares).
    map.extras.readText = std::move(text);
    // Must be taken now, before any edit, as it is the mark by which CompanionText later
    // recognises unchanged extras.
    map.extras.readCanonical = ItemText(map.extras);
  }
  return result;
}

// Sets no readText, unlike ReadCompanionFile, so lines that ended in a bare LF are written with CR
// LF.
CompanionReadResult ReadCompanionFromText(std::string_view text, HexMap& map) {
  ClearExtras(map.extras);
  CompanionReadResult result = ReadCompanionText(text, map);
  if (result.error != CompanionError::None) ClearExtras(map.extras);
  return result;
}

std::string NumberingWords(const NumberingScheme& scheme) {
  return NumberingLine(scheme).substr(std::string_view("numbering ").size());
}

CompanionReadResult ReadCompanionOf(std::string_view mapFileName, HexMap& map) {
  const std::string name = CompanionFileName(mapFileName);
  // A map without a companion is no error: it simply has no extras, and those of an earlier map
  // must not linger.
  if (!FileExists(name)) {
    ClearExtras(map.extras);
    return {};
  }
  DosFile file;
  OpenRead(file, name);
  // Only peeks, so that the code is still there for IOResult below. On success ReadCompanionFile
  // takes over and closes the file.
  if (PeekIOResult() == 0) return ReadCompanionFile(file, map);
  ClearExtras(map.extras);
  CompanionReadResult result;
  result.error = CompanionError::Io;
  result.ioCode = IOResult();
  return result;
}

std::string CompanionText(const MapExtras& extras) {
  // Comparing whole texts rather than keeping a flag means that edits which cancel out bring back
  // the text as it was read.
  std::string text = ItemText(extras);
  // A file read back unchanged is written as it was read, whatever its line ends: the text
  // the items make of it then is the text they made of it when it was read.
  if (!extras.readText.empty() && text == extras.readCanonical) return extras.readText;
  return text;
}

void WriteCompanionFile(DosFile& file, const MapExtras& extras) {
  // No I/O result is taken here, so the caller has to check whether the write succeeded.
  WriteText(file, CompanionText(extras));
}

std::string CompanionProblem(const CompanionReadResult& result, std::string_view fileName) {
  std::string where = std::string(fileName);
  if (result.line > 0) where += " line " + std::to_string(result.line);
  switch (result.error) {
    case CompanionError::None:
      return {};
    case CompanionError::NotACompanion:
      return where + ": not a companion file (its first line is not " +
             std::string(kCompanionHeader) + ")";
    case CompanionError::BadLine:
      return where + ": " + result.problem;
    case CompanionError::Io:
      return where + ": " + SystemErrorText(result.ioCode);
    case CompanionError::OutOfMemory:
      return where + ": not enough memory";
  }
  return {};
}
