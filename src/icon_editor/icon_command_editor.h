#pragma once
// The icon command editor: one icon magnified on a grid of 21 x 21 points laid over a
// hexagon, in the icon window, and its command list in the "Icon Commands" window beside
// it. Commands are made by pointing with a flickering cross (Draw, Move, Line) or typed
// and corrected line by line in the list.
//
// Grid points (gx, gy) run 0..20 each, gy downwards; (10, 10) is the hexagon's centre and
// the icon's origin, one step is one map unit. A command (X, Y) moves the pen from
// (gx, gy) to (gx + X, gy - Y).

#include <cstdint>

#include "icons/icon_command.h"
#include "icons/icon_library.h"
#include "platform/key_codes.h"

// The drawing area inside the icon window, in work-area coordinates, and its grid steps.
struct GridArea {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double sx = 0, sy = 0;  // pixels per grid step
};

// The drawing area for the current screen globals: x1 = cx - 202, y1 = cy - R + 15,
// x2 = cx + 92, y2 = cy + R - 3 with R = Round(AspectRatio * 150).
GridArea IconGridArea();

// The state of one visit of the editor.
struct CommandEditor {
  IconLibrary library = nullptr;  // what Ctrl+S saves
  IconDef* owner = nullptr;       // the icon being edited, given the list before a save
  IconName icon;                  // the name its steps are recorded under
  IconCommand* list = nullptr;    // the icon's commands, edited in place
  IconCommand* cursor = nullptr;  // pointed commands go after it; none for an empty list
  int row = 0;                    // list row (1..10) of the cursor, 0 for an empty list
  PenPoint pen{10, 10};           // where the next pointed command starts
  GridArea area;
  bool* redrawPending = nullptr;  // the map's: set when placed icons may look different
};

// One visit of the editor for Icon of Library, until Esc in its menu. The list is stored
// back into the icon when the visit ends, and before Ctrl+S in the menu saves the library
// to its file; RedrawPending is set when commands were drawn, changed, deleted or cleared.
void IconCommandEditor(IconLibrary library, IconDef& icon, bool& redrawPending);

// Clears the drawing area, draws the hexagon, the 441 grid dots when ShowIconGrid is on and
// the icon's strokes (clipped to the drawing area), and stores the pen after each command
// into its PenX, PenY. A command word that is no command stops the drawing with
// "Error while drawing..." and a key wait; the program goes on.
void DrawIconOnGrid(const GridArea& area, IconCommand* list);

// The command list area: the interior of the "Icon Commands" window.
void CommandListView();

// Mode 0 repaints the rows from Row down, starting with Cursor's command; modes 1 and 2
// clear the area and show Cursor's command on row 1 (Row becomes 1); mode 3 shows the page
// that ends with Cursor's command on row 10 (Row becomes 10). A row above 10 means mode 3,
// one below 1 mode 2. The viewport is kept.
void ShowCommandList(int mode, const IconCommand* cursor, int& row);

// The grid point after one key of the pointing screen: the cursor keys and Home, End,
// PgUp, PgDn move by one step, a coordinate wrapping from -1 to 20 and from 21 to 0; every
// other key leaves the point where it is.
PenPoint MoveGridPoint(PenPoint from, Key key);

// How long the cross of the pointing screen shows each of its two colours, and how long it
// rests between two looks at the keyboard.
inline constexpr std::uint64_t kCrossPhaseMilliseconds = 250;
inline constexpr int kCrossRestMilliseconds = 25;

// Moves the flickering cross from (gx, gy) until Enter (true, the point is updated) or Esc
// (false). A click moves the cross to the grid point nearest to it, a double click moves it
// there and accepts it as Enter does. The wait looks at InputWaiting every few milliseconds
// and toggles the cross on the clock.
// Without memory for the saved square: the memory message, then false.
bool PickGridPoint(PenPoint& point, const GridArea& area);

// The three pointing screens. Each asks for a point from the pen and appends the command
// it makes after the cursor, which then refers to it. False (nothing changed, the pen as it
// was) for Esc, without memory, or for a displacement beyond 20 (a pen that commands of a
// file left outside the grid), which shows the parser's message.
bool PointToDraw(CommandEditor& editor);
bool PointToMove(CommandEditor& editor);
bool PointToLine(CommandEditor& editor);

// Edits the list line by line (nothing when it is empty); see the key table in the source.
void CommandListEditor(CommandEditor& editor);

// Asks whether the grid dots are shown and redraws the icon when the answer is Yes or No.
void AskIconGrid(const CommandEditor& editor);
