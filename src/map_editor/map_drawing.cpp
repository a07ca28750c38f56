#include "map_editor/map_drawing.h"

#include "map/cell_icons.h"
#include "map/hex_grid.h"
#include "platform/graphics.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

void DrawMap(double originX, double originY, const MapNode* root) {
  DrawGrid(originX, originY);  // leaves the work-area viewport current and DrawColor set
  DrawAllIcons(originX, originY, root);
}

void FitMapToScreen(double& originX, double& originY, const MapNode* root) {
  const double mapW = MapUnitsWide(Map.width);
  const double mapH = MapUnitsHigh(Map.length);
  originX = 0;
  const double sX = WorkWidth / mapW;
  const double sY = WorkHeight / mapH / AspectRatio;
  Map.scale = sY < sX ? sY : sX;
  originY = mapH;
  DrawMap(originX, originY, root);
}

bool PlaceIcon(double originX, double originY, int column, int row, HexMap& map,
               const IconDef& icon) {
  const MapCell cell{MakeCellKey(column, row), icon.Name};
  SetColor(DrawColor);
  DrawCellIcon(originX, originY, cell);
  if (!InsertCell(cell, map.root)) {
    // The memory message has been shown; the picture must not show a cell the map lacks.
    SetColor(BackColor);
    DrawCellIcon(originX, originY, cell);
    SetColor(DrawColor);
    return false;
  }
  map.changed = true;
  return true;
}

void EraseCellIcon(double originX, double originY, int column, int row, HexMap& map) {
  const CellKey key = MakeCellKey(column, row);
  const MapCell cell{key, FindCellIcon(key, map.root)};
  SetColor(BackColor);
  DrawCellIcon(originX, originY, cell);
  SetColor(DrawColor);
  DeleteCell(key, map.root);
  map.changed = true;
}
