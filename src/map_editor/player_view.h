#pragma once
// The hex numbers and the player map's marks on the editing screen. Alt+N draws every
// cell's number in the map's numbering scheme (its companion's, else the boards' CCRR);
// Alt+G turns the game master's view on and off, which marks each cell revealed to the
// players with a small ring low in its hexagon; Alt+U reveals the cursor cell or hides it
// again, and so does a right click with Shift on a cell while the game master's view is on.
// A reveal is one step of the map's history. Both views are off until asked for, so the
// screen is the one it always was; they stay as they were between visits.

#include "map_editor/editor_visit.h"
#include "platform/key_codes.h"
#include "platform/mouse.h"

// On entry: the views draw over the map from now on. On leaving: they stop.
void EnterPlayerView(EditorVisit& v);
void LeavePlayerView();

// Acts on Alt+N, Alt+G or Alt+U; false for any other key.
bool ActOnPlayerKey(EditorVisit& v, Key key);
// Acts on a right click with Shift while the game master's view is on; false otherwise.
bool ActOnPlayerMouse(EditorVisit& v, const MouseEvent& m);

// Whether the views are on (for the tests and the status display).
bool NumbersShown();
bool GameMasterView();
