#pragma once
// The map on the screen's work area: its view, the grid, the cursor's outline, the icons,
// the whole map, and placing and erasing the icon of one cell, which change the map and the
// picture together. What draws icons is given the library they are looked up in, beside the
// view.

#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "map/map_view.h"

// The view of the work area from this origin, at the map's scale and size and the screen's
// AspectRatio.
MapView ScreenView(const HexMap& map, double originX, double originY);

// The cell under a pixel of the screen (a mouse's pointer) in the work area's view; false
// when the pixel lies outside the work area or outside every cell of the map.
bool CellAtScreenPixel(const MapView& view, int x, int y, int& column, int& row);

// The origin that puts the cell's centre on (WorkCenterX, WorkCenterY) at the map's scale.
void CentreViewOn(const HexMap& map, int column, int row, double& originX, double& originY);

// Whether a drawing wrote "Error while drawing..." over the message lines: a corrupt command
// word was met, and reported once for the whole drawing. The screen that shows its status
// there writes it again.
enum class MessageLines { Kept, Overwritten };

// The cell's six edges (work-area viewport) in the current colour and line style; sets
// neither.
void DrawCellOutline(const MapView& view, int column, int row);

// Clears the work area and draws the visible grid in DrawColor; leaves the work-area
// viewport current.
void DrawGrid(const MapView& view);

// The icon of one cell in the current colour and line style (the work-area viewport is left
// current unless the cell was culled). A missing icon is a circle of radius 5 map units.
MessageLines DrawCellIcon(const MapView& view, IconLibrary icons, const MapCell& cell);
// DrawCellIcon for every cell, in pre-order of the tree, in the work-area viewport: the
// same pixels, with the strokes of many cells drawn in one batch and a corrupt icon
// reported once.
MessageLines DrawAllIcons(const MapView& view, IconLibrary icons, const MapNode* root);

// The grid (clearing the work area), then every placed icon.
MessageLines DrawMap(const MapView& view, IconLibrary icons, const MapNode* root);
// DrawMap for the map with its extras: layer 1, then layers 2 to 9, then paths and sides,
// then labels. A map without extras is DrawMap of its cells.
MessageLines DrawMapWithExtras(const MapView& view, IconLibrary icons, const HexMap& map);
// The extras alone, over what is drawn.
MessageLines DrawMapExtras(const MapView& view, IconLibrary icons, const HexMap& map);
// After an icon of the cell was taken off the screen: what every layer holds there and the
// extras near it, drawn again.
MessageLines RedrawExtrasNear(const MapView& view, IconLibrary icons, const HexMap& map,
                              CellKey key);
// What DrawMapWithExtras draws over the map last while the editing screen asks for it
// (its hex numbers and the marks of revealed cells, map_editor/player_view.h); none when
// null, as at start.
using MapOverlay = void (*)(const MapView& view);
void SetMapOverlay(MapOverlay overlay);
// The scale (into the map) and origin that show the whole map in the work area, then
// DrawMap.
MessageLines FitMapToScreen(HexMap& map, IconLibrary icons, double& originX, double& originY);

// Draws Icon on the (empty) cell and inserts it; sets changed. When the insert fails for
// want of memory the icon is taken off the screen again and nothing changes. Both record
// what they change in the map's history, when a step is being recorded.
MessageLines PlaceIcon(const MapView& view, IconLibrary icons, int column, int row, HexMap& map,
                       const IconDef& icon);
// PlaceIcon by name: the icon need not be in the library (a pasted block's).
MessageLines PlaceIconNamed(const MapView& view, IconLibrary icons, int column, int row,
                            HexMap& map, const IconName& name);
// Draws the cell's icon in BackColor, deletes the cell and sets changed.
MessageLines EraseCellIcon(const MapView& view, IconLibrary icons, int column, int row,
                           HexMap& map);
