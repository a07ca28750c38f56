/*
 * Draws hex numbers and reveal rings over the map and turns keys and shifted right clicks into
 * view switches and reveals. Entering a visit lends the overlay that visit's map and hooks it into
 * the map drawing; leaving undoes both. The two switches sit in one shared state that outlasts the
 * visit. Flipping a switch redraws the whole map, which runs the overlay, while a reveal changes
 * one cell's entry in the revealed layer and touches up its ring alone.
 */
#include "map_editor/player_view.h"

#include <algorithm>

#include "base/numbers.h"
#include "map/cell_tree.h"
#include "map/hex_grid.h"
#include "map/map_history.h"
#include "map_editor/map_drawing.h"
#include "output/hex_numbers.h"
#include "platform/graphics.h"
#include "ui/feedback.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

namespace {

// The views, kept between visits; the map of the visit that draws them.
struct PlayerViewState {
  bool numbers = false;
  bool gameMaster = false;
  // Not owned; null between visits, when the overlay draws nothing.
  const HexMap* map = nullptr;
};
PlayerViewState state;

constexpr double kRingRadius = 2;  // map units
constexpr double kRingBelowCentre = 6;

// Leaves 10 map units to spare around the target, so a cell whose centre lies just outside still
// counts. At scale 2 a centre at sx = -20 passes and one at -21 does not.
bool CellVisible(const MapView& view, int column, int row) {
  const int sx = MapToScreenX(view, CellCentreX(column));
  const int sy = MapToScreenY(view, CellCentreY(column, row));
  const double reachX = 10 * view.scale, reachY = 10 * view.scale * view.aspect;
  return sx + reachX >= 0 && sx - reachX <= view.right && sy + reachY >= 0 &&
         sy - reachY <= view.bottom;
}

void DrawNumber(const MapView& view, const HexNumbering& numbering, NumberPosition position,
                int column, int row) {
  const std::string label = HexNumberText(numbering, column, row);
  ForEachHexNumberStroke(label, PlaceHexNumber(column, row, label, position),
                         [&](double x1, double y1, double x2, double y2) {
                           Line(MapToScreenX(view, x1), MapToScreenY(view, y1),
                                MapToScreenX(view, x2), MapToScreenY(view, y2));
                         });
}

// The ring that marks a revealed cell for the game master, in the current colour.
void DrawRing(const MapView& view, int column, int row) {
  const int x = MapToScreenX(view, CellCentreX(column));
  // Map y grows upward, so subtracting puts the ring lower on the screen.
  const int y = MapToScreenY(view, CellCentreY(column, row) - kRingBelowCentre);
  // At least one pixel each way, or the ring would shrink to nothing at small scales.
  Ellipse(x, y, 0, 360, std::max(1, Round(kRingRadius * view.scale)),
          std::max(1, Round(kRingRadius * view.scale * view.aspect)));
}

// Over every DrawMapWithExtras of the visit: the numbers and the rings the views ask for.
void DrawOverlay(const MapView& view) {
  if (state.map == nullptr || (!state.numbers && !state.gameMaster)) return;
  const HexMap& map = *state.map;
  const NumberingScheme scheme = map.extras.hasNumbering ? map.extras.numbering : NumberingScheme{};
  const HexNumbering numbering = MakeHexNumbering(scheme, map.width, map.length);
  WorkAreaView();
  SetColor(DrawColor);
  // Width counts pairs of columns, so the columns run to twice the width.
  for (int column = 1; column <= 2 * map.width; ++column)
    for (int row = 1; row <= map.length; ++row) {
      if (!CellVisible(view, column, row)) continue;
      if (state.numbers) DrawNumber(view, numbering, scheme.position, column, row);
      if (state.gameMaster && CellRevealed(map, MakeCellKey(column, row)))
        DrawRing(view, column, row);
    }
}

void Redraw(EditorVisit& v) { AfterDrawing(v, DrawMapWithExtras(View(v), Icons, v.map)); }

// Reveals the cell, or hides it when it is revealed: one change of the step being recorded.
void ToggleRevealed(EditorVisit& v, int column, int row) {
  MapCell cell;
  cell.key = MakeCellKey(column, row);
  const bool revealed = CellRevealed(v.map, cell.key);
  if (revealed)
    EraseCellRecorded(v.map, MapHistory, cell.key, kRevealedLayer);
  else if (!PlaceCellRecorded(v.map, MapHistory, cell, kRevealedLayer))
    return;  // the heap's hook has shown its message
  if (state.gameMaster) {
    // Revealed holds the state before the change: when it is true the cell has just been hidden,
    // and the same ring is drawn again in the background colour.
    WorkAreaView();
    SetColor(revealed ? BackColor : DrawColor);
    DrawRing(View(v), column, row);
    SetColor(DrawColor);
  }
  v.extras.note = revealed ? "Hidden from the players." : "Revealed to the players.";
}

}  // namespace

void EnterPlayerView(EditorVisit& v) {
  state.map = &v.map;
  SetMapOverlay(DrawOverlay);
}

void LeavePlayerView() {
  // Unhooked before the map is let go, the reverse of entering.
  SetMapOverlay(nullptr);
  state.map = nullptr;
}

bool ActOnPlayerKey(EditorVisit& v, Key key) {
  if (key == kAltN || key == kAltG) {
    bool& view = key == kAltN ? state.numbers : state.gameMaster;
    view = !view;
    Redraw(v);
    return true;
  }
  // Unlike the mouse handler, this begins no undo step, so the change goes into the one the caller
  // is recording.
  if (key == kAltU) {
    ToggleRevealed(v, v.state.cursorColumn, v.state.cursorRow);
    return true;
  }
  return false;
}

bool ActOnPlayerMouse(EditorVisit& v, const MouseEvent& m) {
  if (!state.gameMaster || m.button != MouseButton::Right || !m.shift) return false;
  if (m.action == MouseAction::Release) return true;  // the click's own: the note stays
  if (m.action != MouseAction::Press) return false;
  int column = 0, row = 0;
  // A click that hits no cell is used up all the same, but begins no undo step.
  if (!CellAtScreenPixel(View(v), m.x, m.y, column, row)) return true;
  // The step is ended below even if the toggle placed nothing, so begin and end stay paired.
  BeginUndoStep(MapHistory);
  ToggleRevealed(v, column, row);
  if (ShowIfOutOfMemory(EndMapStep(MapHistory, v.map))) v.statusDirty = true;
  return true;
}

bool NumbersShown() { return state.numbers; }
bool GameMasterView() { return state.gameMaster; }
