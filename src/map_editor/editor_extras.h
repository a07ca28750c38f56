#pragma once
// The keys Plotwyn adds to the editing screen for working on many cells at once: fill, the
// brush, replace mode, and a block marked, copied, cut, pasted, turned and mirrored (the
// clipboard is also the desktop's, as text). Each key's changes are one step of the map's
// history, since the screen records every key as one.

#include <vector>

#include "map/cell_tree.h"
#include "map_editor/editor_visit.h"
#include "platform/key_codes.h"
#include "platform/mouse.h"

// On entry: a fresh visit (no saved editor state) starts with the brush at one cell and
// replace mode off, otherwise as the last visit left them.
void EnterExtras(EditorVisit& v, bool fresh);
// On leaving: marking ends and the brush and mode are kept.
void LeaveExtras(EditorVisit& v);

// Acts on one of the added keys; false for any other key, which the screen then handles.
// Esc is taken only while a block is being marked (it ends the marking).
bool ActOnExtraKey(EditorVisit& v, Key key);

// A drag with Shift held marks a block: the press marks its corner (as Alt+K), the drag
// moves the cursor, the other corner, without painting, and the release leaves the block
// marked for Alt+C or Alt+X. True when the event was such a one.
bool ActOnExtraMouse(EditorVisit& v, const MouseEvent& m);

// The cells the paint and erase steps act on: the brush around the cursor.
std::vector<CellKey> BrushAroundCursor(const EditorVisit& v);
// Whether painting puts the current icon on a cell: an empty one, and in replace mode one
// that holds another icon.
bool PaintMayPut(const EditorVisit& v, CellKey key);
// Puts the icon on the cell, taking off what it holds first (replace mode).
void PutIconOverCell(EditorVisit& v, OffsetCell cell, const IconDef& icon);

// The flags of the brush and of the modes, written with the rest of the status display.
void WriteExtraStatus(const EditorVisit& v);
// Just before the screen waits for a key: a note one of the keys left (until the next key),
// and the outline of the block being marked.
void ShowExtrasBeforeWaiting(EditorVisit& v);
