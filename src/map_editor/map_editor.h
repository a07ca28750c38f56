#pragma once
// The map editing screen: a hexagon cursor over the map, icons placed, painted and erased
// key by key, the settings dialogs on the function keys. Runs until Esc.

#include <cstdint>

#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "map/map_view.h"
#include "map_editor/map_drawing.h"
#include "platform/key_codes.h"

void EditMap(HexMap& map);

// What the screen keeps from one visit to the next while the map's editorStateSaved holds.
// The view origin of the map on the screen lives here and nowhere else: the screen works on
// it while it runs, and nothing outside the screen reads the map through it.
struct EditorState {
  std::int16_t cursorColumn = 1;  // 1 .. 2 x width
  std::int16_t cursorRow = 1;     // 1 .. length
  bool paintMode = false;         // every cell the cursor reaches receives the current icon
  bool eraseMode = false;         // every cell the cursor reaches loses its icon
  // The map point at the work area's top-left pixel.
  double originX = 0.0, originY = 0.0;
  // An undo or redo has changed the cells: the paint/erase step waits until a key or the
  // mouse moves the cursor, so that the next key does not take back what undo gave back.
  bool paintWaitsForMove = false;
};

// The state as the last visit left it.
const EditorState& SavedEditorState();

struct CursorCell {
  int column = 1;
  int row = 1;
  friend bool operator==(const CursorCell&, const CursorCell&) = default;
};

// Where a key moves the cursor on a map of 2 x Width columns and Length rows: the hexagon
// neighbours, the two-column jumps, the corners and the centre. Any other key leaves it.
CursorCell MoveCursor(CursorCell from, Key key, int width, int length);

// Opens the chooser at CurrentIcon and places the confirmed icon on the (empty) cell. The
// chooser leaves CurrentIcon on the icon highlighted last, none for an empty library.
MessageLines ChooseAndPlaceIcon(const MapView& view, int column, int row, HexMap& map,
                                IconDef*& currentIcon);
