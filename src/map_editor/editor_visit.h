#pragma once
// One visit of the editing screen: the state the key handlers share. The screen's own keys
// live in map_editor.cpp; the keys Plotwyn adds live in files of their own beside it and
// reach the visit through this header.

#include <cstddef>
#include <cstdint>
#include <string>

#include "icons/icon_library.h"
#include "map/cell_block.h"
#include "map/cell_tree.h"
#include "map/hex_coords.h"
#include "map_editor/map_drawing.h"
#include "map_editor/map_editor.h"
#include "platform/key_codes.h"

// What the added keys keep between keys: the brush, replace mode, the block being marked.
// The brush, the mode and the clipboard outlive the visit (editor_extras.cpp keeps them).
struct EditorExtras {
  int brushRadius = 0;  // 0 .. 3: the paint and erase steps act on every cell this close
  bool replaceMode = false;
  bool marking = false;    // Alt+K has marked a corner; the cursor is the other one
  bool selecting = false;  // a drag with Shift is marking the block
  OffsetCell mark;
  bool outlineShown = false;  // the block's outline is on the work area
  std::string note;           // shown once in the message area, until the next key
  int savedShown = 0;         // Ctrl+S's "Saved." is up: 1 until the screen waits, then 2
};

// A path being drawn: from Alt+R, Alt+D or Alt+T until one of them again. It is known by its
// order (MapPath::source), which no edit changes, since a key meanwhile (Alt+P, a cut) may
// move it among the map's paths or take it away.
struct PathDrawing {
  bool open = false;
  std::uint32_t order = 0;
};

struct EditorVisit {
  HexMap& map;
  EditorState state;
  IconDef* currentIcon = nullptr;
  bool statusDirty = true;
  bool done = false;
  bool strokeOpen = false;  // the left button is down: the cells it paints are one step
  EditorExtras extras;
  PathDrawing path;
};

// The map on the screen as this visit shows it now.
inline MapView View(const EditorVisit& v) {
  return ScreenView(v.map, v.state.originX, v.state.originY);
}
inline OffsetCell CursorOffset(const EditorVisit& v) {
  return {v.state.cursorColumn, v.state.cursorRow};
}
// A drawing that wrote over the message lines leaves the status display to be written again.
inline void AfterDrawing(EditorVisit& v, MessageLines lines) {
  if (lines == MessageLines::Overwritten) v.statusDirty = true;
}
