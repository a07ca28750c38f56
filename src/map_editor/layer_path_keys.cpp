#include "map_editor/layer_path_keys.h"

#include <cmath>
#include <string>
#include <vector>

#include "map/hex_grid.h"
#include "map/map_history.h"
#include "map_editor/extra_keys_help.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/feedback.h"
#include "ui/line_input.h"
#include "ui/message_lines.h"
#include "ui/popup_window.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

namespace {

// Where the active layer shows on the status display: beside the help hint, where the
// status display has nothing.
constexpr int kLayerX = 600, kLayerY = 12;
constexpr int kLabelLength = 60;
constexpr int kLabelField = 60;

CellKey Cursor(const EditorVisit& v) {
  return MakeCellKey(v.state.cursorColumn, v.state.cursorRow);
}

// The map drawn again after its extras changed, and the change's edits recorded in the
// step of the key.
void Changed(EditorVisit& v, ExtraEdits& edits) {
  if (edits.empty()) return;
  RecordExtraEdits(MapHistory, edits);
  v.map.changed = true;
  AfterDrawing(v, DrawMapWithExtras(View(v), Icons, v.map));
}

void ChooseLayer(EditorVisit& v, int layer) {
  if (v.map.extras.activeLayer == layer) return;
  v.map.extras.activeLayer = layer;
  v.statusDirty = true;
}

// ---- Paths ----

// The index of the path being drawn; false, and the drawing over, when it is gone.
bool FindDrawnPath(EditorVisit& v, std::size_t& index) {
  const std::vector<MapPath>& paths = v.map.extras.paths;
  for (index = 0; index < paths.size(); ++index)
    if (paths[index].source.order == v.path.order) return true;
  v.path.open = false;
  return false;
}

void StartOrEndPath(EditorVisit& v, PathKind kind) {
  ExtraEdits edits;
  if (v.path.open) return EndPathDrawing(v);  // any path key ends the path being drawn
  const std::size_t index = StartPath(v.map.extras, kind, Cursor(v), &edits);
  v.path.order = v.map.extras.paths[index].source.order;
  v.path.open = true;
  RecordExtraEdits(MapHistory, edits);
  v.map.changed = true;
}

// ---- Sides ----

// The edge each move key points at.
struct EdgeKey {
  Key key;
  HexEdge edge;
};
// clang-format off
constexpr EdgeKey kEdgeKeys[] = {
  {kUp, HexEdge::N},    {kPgUp, HexEdge::NE}, {kPgDn, HexEdge::SE},
  {kDown, HexEdge::S},  {kEnd, HexEdge::SW},  {kHome, HexEdge::NW},
};
// clang-format on

// The edge of the cell under a screen pixel nearest to it.
bool EdgeAtPixel(const EditorVisit& v, int x, int y, CellKey& cell, HexEdge& edge) {
  const MapView view = View(v);
  int column = 0, row = 0;
  if (!CellAtScreenPixel(view, x, y, column, row)) return false;
  const double mapX = view.originX + (x - 1) / view.scale;
  const double mapY = view.originY - (y - 26) / (view.aspect * view.scale);
  const double dx = mapX - CellCentreX(column), dy = mapY - CellCentreY(column, row);
  double best = 1e9;
  for (int e = 0; e < 6; ++e) {
    int x1, y1, x2, y2;
    EdgeCorners(static_cast<HexEdge>(e), x1, y1, x2, y2);
    const double d = std::hypot(dx - (x1 + x2) / 2.0, dy - (y1 + y2) / 2.0);
    if (d < best) best = d, edge = static_cast<HexEdge>(e);
  }
  cell = MakeCellKey(column, row);
  return true;
}

// Alt+B or Alt+W, then a move key for that edge of the cursor cell, or a click near an edge
// of any cell; anything else beeps.
void PutSide(EditorVisit& v, SideKind kind) {
  FullScreenView();
  ShowMessage(std::string(kind == SideKind::Border ? "Border" : "River") +
              " on which edge? A move key, or a click near the edge.");
  WorkAreaView();
  v.statusDirty = true;
  const Input input = ReadInput();
  CellKey cell = Cursor(v);
  HexEdge edge = HexEdge::N;
  bool found = false;
  if (input.isMouse) {
    found = input.mouse.action == MouseAction::Press &&
            EdgeAtPixel(v, input.mouse.x, input.mouse.y, cell, edge);
  } else {
    for (const EdgeKey& k : kEdgeKeys)
      if (k.key == input.key) edge = k.edge, found = true;
  }
  if (!found) return Beep();
  ExtraEdits edits;
  ToggleSide(v.map.extras, kind, cell, edge, &edits);
  Changed(v, edits);
}

// ---- Labels ----

void AskLabel(EditorVisit& v) {
  const MapLabel* label = LabelAt(v.map.extras, Cursor(v));
  std::string text = label != nullptr ? label->text : "";
  FullScreenView();
  ShowMessage("Enter the label for this cell (empty: none). [Esc] to exit.");
  const Key key = LineInput(0, 12, kLabelField, kLabelLength, text, {kEsc});
  v.statusDirty = true;
  WorkAreaView();
  if (key == kEsc) return;
  ExtraEdits edits;
  SetLabel(v.map.extras, Cursor(v), text, &edits);
  Changed(v, edits);
}

// ---- Removing and looking ----

void RemovePaths(EditorVisit& v) {
  ExtraEdits edits;
  if (!RemovePathsAt(v.map.extras, Cursor(v), &edits)) return Beep();
  Changed(v, edits);
}

std::string EdgeList(const MapSide& side) {
  std::string text;
  for (HexEdge edge : side.edges) text += std::string(" ") + kEdgeWords[static_cast<int>(edge)];
  return text;
}

// What the cursor cell holds beyond layer 1, a line each.
std::vector<std::string> CellLines(const EditorVisit& v) {
  const CellKey cell = Cursor(v);
  const MapExtras& extras = v.map.extras;
  std::vector<std::string> lines;
  for (int layer = 1; layer <= kLastLayer; ++layer) {
    const MapNode* root = LayerRoot(v.map, layer);
    if (CellOccupied(cell, root))
      lines.push_back("Layer " + std::to_string(layer) + ": " + FindCellIcon(cell, root).str());
  }
  for (const MapPath& path : extras.paths)
    for (CellKey c : path.cells)
      if (c == cell) {
        lines.push_back(std::string(kPathKindWords[static_cast<int>(path.kind)]) +
                        (path.name.empty() ? "" : " \"" + path.name + "\""));
        break;
      }
  for (const MapSide& side : extras.sides)
    if (side.cell == cell)
      lines.push_back(std::string(kSideKindWords[static_cast<int>(side.kind)]) + ":" +
                      EdgeList(side));
  for (int e = 0; e < 6; ++e) {  // sides kept on the neighbour's line
    int c = 0, r = 0;
    NeighbourAcross(v.state.cursorColumn, v.state.cursorRow, static_cast<HexEdge>(e), c, r);
    for (const MapSide& side : extras.sides)
      if (c >= 0 && r >= 0 && side.cell == MakeCellKey(c, r))
        for (HexEdge edge : side.edges)
          if (edge == OppositeEdge(static_cast<HexEdge>(e)))
            lines.push_back(std::string(kSideKindWords[static_cast<int>(side.kind)]) + ": " +
                            kEdgeWords[e]);
  }
  if (const MapLabel* label = LabelAt(extras, cell))
    lines.push_back("label \"" + label->text + "\"");
  if (lines.empty()) lines.push_back("Nothing");
  return lines;
}

void ShowCell(EditorVisit& v) {
  const std::vector<std::string> lines = CellLines(v);
  WorkAreaView();
  PopupWindow window;
  const int height = static_cast<int>(lines.size()) * 12 + 22;
  if (!OpenCentredWindow(300, std::min(height, 400), "Cell", window)) return ShowNotEnoughMemory();
  int y = 4;
  for (const std::string& line : lines) {
    if (y > 380) break;
    OutTextXY(4, y, line);
    y += 12;
  }
  WaitForKey();
  CloseWindow(window);
  WorkAreaView();
}

}  // namespace

bool ActOnLayerPathKey(EditorVisit& v, Key key) {
  if (key >= kAlt1 && key <= kAlt9) {
    ChooseLayer(v, key - kAlt1 + 1);
    return true;
  }
  switch (key) {
    case kAltR:
      StartOrEndPath(v, PathKind::River);
      return true;
    case kAltD:
      StartOrEndPath(v, PathKind::Road);
      return true;
    case kAltT:
      StartOrEndPath(v, PathKind::Trail);
      return true;
    case kAltB:
      PutSide(v, SideKind::Border);
      return true;
    case kAltW:
      PutSide(v, SideKind::River);
      return true;
    case kAltL:
      AskLabel(v);
      return true;
    case kAltP:
      RemovePaths(v);
      return true;
    case kAltI:
      ShowCell(v);
      return true;
    case kAltH:
      ShowExtraKeysHelp();
      return true;
    default:
      return false;
  }
}

void ExtendPathToCursor(EditorVisit& v) {
  std::size_t index = 0;
  if (!v.path.open || !FindDrawnPath(v, index)) return;
  if (v.map.extras.paths[index].cells.back() == Cursor(v)) return;
  ExtraEdits edits;
  ExtendPath(v.map.extras, index, Cursor(v), v.map.width, v.map.length, &edits);
  RecordExtraEdits(MapHistory, edits);
  v.map.changed = true;
  // The new part goes on the screen over what is there.
  AfterDrawing(v, DrawMapExtras(View(v), Icons, v.map));
}

void EndPathDrawing(EditorVisit& v) {
  std::size_t index = 0;
  if (!v.path.open || !FindDrawnPath(v, index)) return;
  v.path.open = false;
  ExtraEdits edits;
  EndPath(v.map.extras, index, &edits);
  if (edits.empty()) return;
  // A path of one cell goes: nothing was drawn, and the step may hold nothing else.
  RecordExtraEdits(MapHistory, edits);
}

void WriteLayerStatus(const EditorVisit& v) {
  if (v.map.extras.activeLayer <= 1) return;
  FullScreenView();
  SetColor(DrawColor);
  OutTextXY(kLayerX, kLayerY, "Layer " + std::to_string(v.map.extras.activeLayer));
}
