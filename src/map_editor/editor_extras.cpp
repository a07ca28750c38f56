#include "map_editor/editor_extras.h"

#include <algorithm>
#include <string>

#include "map/cell_block.h"
#include "map/cell_edits.h"
#include "map/cell_regions.h"
#include "map/hex_grid.h"
#include "map/map_history.h"
#include "map_editor/icon_palette.h"
#include "map_editor/map_file_dialogs.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/sound.h"
#include "ui/feedback.h"
#include "ui/message_lines.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

namespace {

constexpr int kLargestBrushRadius = 3;  // 7 cells across... 4 in the user's count (1 to 4)
constexpr int kModeToneHertz = 600;

// Free places of the status display: beside the scale on line 1, and right of the two
// mode flags.
constexpr int kBrushX = 320, kBrushY = 0;
constexpr int kMarkingX = 496, kMarkingY = 0;
constexpr int kReplaceX = 496, kReplaceY = 12;
constexpr const char* kMarkingFlag = "Marking block";
constexpr const char* kReplaceFlag = "Replace mode on";
// Where "Marking block" goes: Ctrl+S ends the marking.
constexpr const char* kSavedFlag = "Saved.";

// What outlives a visit: the brush and the mode (while the editor state is kept) and the
// clipboard (for the whole run).
struct KeptExtras {
  int brushRadius = 0;
  bool replaceMode = false;
  CellBlock clipboard;
  bool haveClipboard = false;
};
KeptExtras kept;

std::string BrushText(int radius) { return "Brush " + std::to_string(radius + 1); }

void WriteFlag(int x, int y, const std::string& text, bool on) {
  FullScreenView();
  SetColor(on ? DrawColor : BackColor);
  OutTextXY(x, y, text);
  SetColor(DrawColor);
  WorkAreaView();
}

void Tone() {
  Sound(kModeToneHertz);
  Delay(1);
  NoSound();
}

// ---- Changing many cells: the tree first, then the map drawn once ----

// The map drawn again after many cells changed; the heap's message, when memory ran out,
// is on the status lines.
void Redraw(EditorVisit& v) { AfterDrawing(v, DrawMapWithExtras(View(v), Icons, v.map)); }

// ---- Fill ----

// The edits of labels, sides and paths recorded in the key's step.
void RecordExtras(EditorVisit& v, ExtraEdits& edits) {
  if (edits.empty()) return;
  RecordExtraEdits(MapHistory, edits);
  v.map.changed = true;
}

void AfterEdit(EditorVisit& v, const CellsEdited& edited) {
  if (edited.outOfMemory) v.statusDirty = true;
  if (edited.cells > 0) Redraw(v);
}

void Fill(EditorVisit& v) {
  if (v.currentIcon == nullptr) return Beep();
  AfterEdit(v, FillCells(v.map, MapHistory, v.map.extras.activeLayer, CursorOffset(v),
                         v.currentIcon->Name));
}

// ---- Brush and replace mode ----

void ChangeBrush(EditorVisit& v, int by) {
  const int radius = std::clamp(v.extras.brushRadius + by, 0, kLargestBrushRadius);
  if (radius == v.extras.brushRadius) return Beep();
  if (v.extras.brushRadius > 0) WriteFlag(kBrushX, kBrushY, BrushText(v.extras.brushRadius), false);
  v.extras.brushRadius = radius;
  if (radius > 0) WriteFlag(kBrushX, kBrushY, BrushText(radius), true);
  Tone();
}

void ToggleReplace(EditorVisit& v) {
  v.extras.replaceMode = !v.extras.replaceMode;
  WriteFlag(kReplaceX, kReplaceY, kReplaceFlag, v.extras.replaceMode);
  Tone();
}

// ---- The block ----

// The block's rectangle in map units, a little outside its cells so that the outline does
// not fall on the grid's edges.
void DrawBlockOutline(const EditorVisit& v) {
  const OffsetCell a = v.extras.mark, b = CursorOffset(v);
  const int c1 = std::min(a.column, b.column), c2 = std::max(a.column, b.column);
  const int r1 = std::min(a.row, b.row), r2 = std::max(a.row, b.row);
  const int second = std::min(c1 + 1, c2);
  const double left = CellCentreX(c1) - 12, right = CellCentreX(c2) + 12;
  const double bottom = std::min(CellCentreY(c1, r1), CellCentreY(second, r1)) - 12;
  const double top = std::max(CellCentreY(c1, r2), CellCentreY(second, r2)) + 12;
  const MapView view = View(v);
  WorkAreaView();
  SetColor(DrawColor);
  SetLineStyle(DottedLn, 0, NormWidth);
  Rectangle(MapToScreenX(view, left), MapToScreenY(view, top), MapToScreenX(view, right),
            MapToScreenY(view, bottom));
  SetLineStyle(SolidLn, 0, NormWidth);
}

void EndMarking(EditorVisit& v) {
  if (!v.extras.marking) return;
  v.extras.marking = false;
  WriteFlag(kMarkingX, kMarkingY, kMarkingFlag, false);
  if (v.extras.outlineShown) Redraw(v);
  v.extras.outlineShown = false;
}

void ToggleMarking(EditorVisit& v) {
  if (v.extras.marking) return EndMarking(v);
  if (v.extras.savedShown > 0) WriteFlag(kMarkingX, kMarkingY, kSavedFlag, false);
  v.extras.savedShown = 0;
  v.extras.marking = true;
  v.extras.mark = CursorOffset(v);
  WriteFlag(kMarkingX, kMarkingY, kMarkingFlag, true);
}

std::string Count(std::size_t n, const char* one) {
  return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

void KeepClipboard(const CellBlock& block) {
  kept.clipboard = block;
  kept.haveClipboard = true;
  SetClipboardText(BlockToText(block));
}

// Copies the block being marked; false (a beep) when none is.
bool CopyMarked(EditorVisit& v) {
  if (!v.extras.marking) {
    Beep();
    return false;
  }
  KeepClipboard(CopyBlock(v.map, v.extras.mark, CursorOffset(v)));
  return true;
}

void Copy(EditorVisit& v) {
  if (!CopyMarked(v)) return;
  EndMarking(v);
  v.extras.note = "Copied " + Count(kept.clipboard.icons.size(), "icon") + ".";
}

void Cut(EditorVisit& v) {
  if (!CopyMarked(v)) return;
  EraseBlock(v.map, MapHistory, v.extras.mark, CursorOffset(v));
  ExtraEdits edits;
  EraseBlockExtras(v.map, v.extras.mark, CursorOffset(v), edits);
  RecordExtras(v, edits);
  v.extras.marking = false;  // the redraw below takes the outline away
  v.extras.outlineShown = false;
  WriteFlag(kMarkingX, kMarkingY, kMarkingFlag, false);
  Redraw(v);
  v.extras.note = "Cut " + Count(kept.clipboard.icons.size(), "icon") + ".";
}

// The block to paste: what the desktop's clipboard holds when it is a block (another
// window may have put it there), else the screen's own.
bool ClipboardBlock(CellBlock& block) {
  if (BlockFromText(ClipboardText(), block)) return true;
  block = kept.clipboard;
  return kept.haveClipboard;
}

void Paste(EditorVisit& v) {
  EndMarking(v);
  CellBlock block;
  if (!ClipboardBlock(block)) return Beep();
  int leftOut = 0, extrasLeftOut = 0;
  const CellsEdited edited = PutPlacedIcons(
      v.map, MapHistory, PlaceBlock(block, CursorOffset(v), v.map.width, v.map.length, leftOut));
  ExtraEdits edits;
  if (!edited.outOfMemory)
    PutPlacedExtras(
        v.map, PlaceBlockExtras(block, CursorOffset(v), v.map.width, v.map.length, extrasLeftOut),
        edits);
  const bool extrasChanged = !edits.empty();
  RecordExtras(v, edits);
  AfterEdit(v, edited);
  if (extrasChanged && edited.cells == 0) Redraw(v);
  if (leftOut > 0 && extrasLeftOut == 0)
    v.extras.note = Count(static_cast<std::size_t>(leftOut), "icon") + " fell off the map and " +
                    (leftOut == 1 ? "was" : "were") + " left out.";
  else if (leftOut + extrasLeftOut > 0)
    v.extras.note = Count(static_cast<std::size_t>(leftOut), "icon") + " and " +
                    std::to_string(extrasLeftOut) +
                    " labels, sides or path cells fell off the map and were left out.";
}

template <int Turns>
void Turn(EditorVisit& v) {
  CellBlock block;
  if (!ClipboardBlock(block)) return Beep();
  if (Turns == 0)
    MirrorBlock(block);
  else
    TurnBlock(block, Turns);
  KeepClipboard(block);
  v.extras.note = Turns == 0 ? "Clipboard mirrored." : "Clipboard turned.";
}

void EscapeMarking(EditorVisit& v) { EndMarking(v); }

// Tab: the icon taken becomes the current icon, and goes on the cursor cell when that is
// empty (or, in replace mode, holds another icon), as with Ins.
void Palette(EditorVisit& v) {
  EndMarking(v);
  const bool taken = ChooseFromPalette(Icons, v.currentIcon);
  Redraw(v);
  if (taken && v.currentIcon != nullptr &&
      PaintMayPut(v, MakeCellKey(v.state.cursorColumn, v.state.cursorRow)))
    PutIconOverCell(v, CursorOffset(v), *v.currentIcon);
}

// Ctrl+S: the map saved to its own file; "Saved." until the next key when nothing else was
// shown, the status display written again when something was.
void QuickSaveKey(EditorVisit& v) {
  EndMarking(v);
  if (QuickSaveMap(v.map) == QuickSaveResult::Shown) {
    v.statusDirty = true;
    return;
  }
  WriteFlag(kMarkingX, kMarkingY, kSavedFlag, true);
  v.extras.savedShown = 1;
}

using ExtraAction = void (*)(EditorVisit&);
struct ExtraKey {
  Key key;
  ExtraAction action;
};

// clang-format off
constexpr ExtraKey kExtraKeys[] = {
  {kAltF,      Fill},
  {kAltEquals, [](EditorVisit& v) { ChangeBrush(v, 1); }},
  {kAltMinus,  [](EditorVisit& v) { ChangeBrush(v, -1); }},
  {kAltO,      ToggleReplace},
  {kAltK,      ToggleMarking},
  {kAltC,      Copy},
  {kAltX,      Cut},
  {kAltV,      Paste},
  {kAltQ,      Turn<1>},
  {kAltE,      Turn<-1>},
  {kAltM,      Turn<0>},
  {kTab,       Palette},
  {kCtrlS,     QuickSaveKey},
};
// clang-format on

}  // namespace

void EnterExtras(EditorVisit& v, bool fresh) {
  if (fresh) kept.brushRadius = 0, kept.replaceMode = false;
  v.extras.brushRadius = kept.brushRadius;
  v.extras.replaceMode = kept.replaceMode;
}

void LeaveExtras(EditorVisit& v) {
  EndMarking(v);
  kept.brushRadius = v.extras.brushRadius;
  kept.replaceMode = v.extras.replaceMode;
}

bool ActOnExtraKey(EditorVisit& v, Key key) {
  if (key == kEsc && v.extras.marking) {
    EscapeMarking(v);
    return true;
  }
  for (const ExtraKey& k : kExtraKeys)
    if (k.key == key) {
      k.action(v);
      return true;
    }
  return false;
}

bool ActOnExtraMouse(EditorVisit& v, const MouseEvent& m) {
  const bool left = m.button == MouseButton::Left;
  const bool starts = m.action == MouseAction::Press && left && m.shift;
  if (!starts && !v.extras.selecting) return false;
  if (m.action == MouseAction::Release || (!starts && m.action != MouseAction::Drag)) {
    v.extras.selecting = false;
    return m.action == MouseAction::Release;
  }
  int column = 0, row = 0;
  if (!CellAtScreenPixel(View(v), m.x, m.y, column, row)) return true;
  v.state.cursorColumn = static_cast<std::int16_t>(column);
  v.state.cursorRow = static_cast<std::int16_t>(row);
  if (starts) {
    EndMarking(v);
    ToggleMarking(v);
    v.extras.selecting = true;
  }
  return true;
}

std::vector<CellKey> BrushAroundCursor(const EditorVisit& v) {
  return BrushCells(CursorOffset(v), v.extras.brushRadius, v.map.width, v.map.length);
}

bool PaintMayPut(const EditorVisit& v, CellKey key) {
  if (!CellOccupied(key, ActiveRoot(v.map))) return true;
  return v.extras.replaceMode && v.currentIcon != nullptr &&
         !(FindCellIcon(key, ActiveRoot(v.map)) == v.currentIcon->Name);
}

void PutIconOverCell(EditorVisit& v, OffsetCell cell, const IconDef& icon) {
  const MapView view = View(v);
  if (CellOccupied(MakeCellKey(cell.column, cell.row), ActiveRoot(v.map)))
    AfterDrawing(v, EraseCellIcon(view, Icons, cell.column, cell.row, v.map));
  AfterDrawing(v, PlaceIcon(view, Icons, cell.column, cell.row, v.map, icon));
}

void WriteExtraStatus(const EditorVisit& v) {
  if (v.extras.brushRadius > 0) WriteFlag(kBrushX, kBrushY, BrushText(v.extras.brushRadius), true);
  if (v.extras.marking) WriteFlag(kMarkingX, kMarkingY, kMarkingFlag, true);
  if (v.extras.replaceMode) WriteFlag(kReplaceX, kReplaceY, kReplaceFlag, true);
  if (v.extras.savedShown > 0) WriteFlag(kMarkingX, kMarkingY, kSavedFlag, true);
}

void ShowExtrasBeforeWaiting(EditorVisit& v) {
  if (v.extras.savedShown == 2) {
    WriteFlag(kMarkingX, kMarkingY, kSavedFlag, false);
    v.extras.savedShown = 0;
  } else if (v.extras.savedShown == 1) {
    v.extras.savedShown = 2;
  }
  if (v.extras.marking) {
    // The outline of the block before this key goes with a redraw.
    if (v.extras.outlineShown) Redraw(v);
    DrawBlockOutline(v);
    v.extras.outlineShown = true;
  }
  if (!v.extras.note.empty()) {
    FullScreenView();
    ShowMessage(v.extras.note);
    WorkAreaView();
    v.extras.note.clear();
    v.statusDirty = true;  // the status display comes back after the next key
  }
}
