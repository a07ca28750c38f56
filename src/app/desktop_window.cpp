#include "app/desktop_window.h"

#include "base/memory.h"
#include "base/paths.h"
#include "icon_editor/icon_file_dialogs.h"
#include "icons/icon_library.h"
#include "map/cell_tree.h"
#include "map_editor/map_file_dialogs.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "ui/feedback.h"
#include "ui/screen_frame.h"
#include "ui/screen_globals.h"

namespace {

std::string Named(const std::string& path, const char* none) {
  return path.empty() ? std::string(none) : FileNameOf(path);
}

// What the question may change of the drawing state, put back when it is done; the text
// goes back to the program's standing settings (every screen that draws text otherwise
// sets its own).
struct DrawingState {
  ViewPortType view;
  int colour = 0;
  void Save() {
    GetViewSettings(view);
    colour = GetColor();
  }
  void Restore() const {
    SetViewPort(view.x1, view.y1, view.x2, view.y2, view.clip);
    SetColor(colour);
    SetTextStyle(SmallFont, HorizDir, 4);
    SetTextJustify(LeftText, TopText);
  }
};

}  // namespace

std::string WindowTitle() {
  std::string title = "Plotwyn \u2014 " + Named(MapFileName, "Untitled");
  if (Map.changed) title += " *";
  if (IconsChanged) title += " \u2014 " + Named(IconFileName, "Untitled icons") + " *";
  return title;
}

bool AskBeforeClosing() {
  if (!GraphicsActive()) return false;  // the text screen has no place for the question
  DrawingState state;
  state.Save();
  // The message lines, where the questions and the save dialog go.
  const int right = GetMaxX(), bottom = 25;
  void* saved = HeapAlloc(ImageSize(0, 0, right, bottom));
  if (saved == nullptr) return false;  // the heap's hook has said why
  FullScreenView();
  GetImage(0, 0, right, bottom, saved);
  const bool may = AskSaveChanges(Map) && AskSaveIconChanges(Icons);
  FullScreenView();
  PutImage(0, 0, saved, CopyPut);
  HeapFree(saved);
  state.Restore();
  return may;
}

void ConnectDesktopWindow() {
  SetTitleQuery(WindowTitle);
  SetCloseQuestion(AskBeforeClosing);
}
