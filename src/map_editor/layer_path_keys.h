#pragma once
// The keys Plotwyn adds to the editing screen for the map's extras (map/map_extras.h):
// Alt+1 .. Alt+9 choose the active layer; Alt+R, Alt+D and Alt+T start a river, road or
// trail at the cursor, which every move of the cursor extends, until the same key again;
// Alt+B and Alt+W followed by a move key (or a click near an edge) put or take away a
// border or river on that edge of the cursor cell; Alt+L labels the cell; Alt+P takes the
// cell out of the paths through it; Alt+I shows what the cell holds; Alt+H the window of
// the added keys. Every change goes into the step the screen records for the key; a path
// from the key that starts it to the key that ends it is one step.

#include "map_editor/editor_visit.h"
#include "platform/key_codes.h"
#include "platform/mouse.h"

// Acts on one of these keys; false for any other key.
bool ActOnLayerPathKey(EditorVisit& v, Key key);

// True while a path is being drawn: the screen keeps its step open across keys.
inline bool PathBeingDrawn(const EditorVisit& v) { return v.path.open; }
// After a key or click moved the cursor: the path being drawn goes on to the cursor's cell.
void ExtendPathToCursor(EditorVisit& v);
// Ends the path being drawn, if any (before undo, redo or leaving the screen); the caller
// ends the step.
void EndPathDrawing(EditorVisit& v);

// The active layer on the status display, when it is not layer 1.
void WriteLayerStatus(const EditorVisit& v);
