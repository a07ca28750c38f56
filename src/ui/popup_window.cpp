/*
 * Saves the pixels and view settings under a window, draws a striped title bar and frame, and
 * narrows the viewport to the interior. The window record carries everything closing needs, so it
 * must outlive the window.
 */
#include "ui/popup_window.h"

#include "base/memory.h"
#include "base/numbers.h"
#include "ui/screen_globals.h"

bool OpenWindow(int x1, int y1, int x2, int y2, std::string_view title, PopupWindow& w) {
  w.X1 = static_cast<std::int16_t>(x1);
  w.Y1 = static_cast<std::int16_t>(y1);
  w.X2 = static_cast<std::int16_t>(x2);
  w.Y2 = static_cast<std::int16_t>(y2);
  w.Title = std::string(title.substr(0, 255));
  w.ImageSize = ::ImageSize(x1, y1, x2, y2);
  // A size of 0 ends the call before anything is allocated or drawn, and Image stays as the caller
  // had it.
  if (w.ImageSize == 0) return false;
  w.Image = HeapAlloc(w.ImageSize);
  if (w.Image == nullptr) return false;
  // The view and the pixels are taken before the frame is drawn, since drawing overwrites one and
  // SetWindowInterior the other.
  GetViewSettings(w.SavedView);
  GetImage(x1, y1, x2, y2, w.Image);
  DrawWindowFrame(w);
  SetWindowInterior(w);
  SetTextJustify(LeftText, TopText);
  SetColor(DrawColor);
  return true;
}

bool OpenCentredWindow(int width, int height, std::string_view title, PopupWindow& w) {
  const int left = Round((WorkWidth - width) / 2.0);
  const int top = Round((WorkHeight - height) / 2.0);
  return OpenWindow(left, top, left + width, top + height, title, w);
}

void CloseWindow(PopupWindow& w) {
  if (w.Image == nullptr) return;
  const ViewPortType& v = w.SavedView;
  // X1 and Y1 count from the view that was current at opening, so that view must return before the
  // image is put back.
  SetViewPort(v.x1, v.y1, v.x2, v.y2, v.clip);
  PutImage(w.X1, w.Y1, w.Image, CopyPut);
  HeapFree(w.Image);
  // A second close of the same record finds no image and does nothing.
  w.Image = nullptr;
}

void DrawWindowFrame(const PopupWindow& w) {
  SetFillStyle(EmptyFill, DrawColor);
  Bar(w.X1, w.Y1, w.X2, w.Y2);
  SetColor(DrawColor);
  Rectangle(w.X1, w.Y1, w.X2, w.Y2);
  for (int y = w.Y1; y <= w.Y1 + 12; y += 2) Line(w.X1, y, w.X2, y);
  // Both halvings are unsigned and truncating.
  const unsigned mid = static_cast<unsigned>(w.X1) + static_cast<unsigned>(w.X2 - w.X1) / 2u;
  // Half the title plus 5 pixels of margin: a title 80 wide gives 45, a plate from mid - 45 to mid
  // + 45.
  const unsigned half = static_cast<unsigned>(TextWidth(w.Title)) / 2u + 5u;
  SetFillStyle(SolidFill, DrawColor);
  Bar(static_cast<int>(mid - half), w.Y1, static_cast<int>(mid + half), w.Y1 + 12);
  SetColor(BackColor);
  SetTextStyle(SmallFont, HorizDir, 4);
  SetTextJustify(CenterText, TopText);
  OutTextXY(static_cast<int>(mid), w.Y1, w.Title);
  SetColor(DrawColor);
}

void SetWindowInterior(const PopupWindow& w) {
  const ViewPortType& v = w.SavedView;
  // Viewports use screen coordinates, so the saved origin is added: view (1, 26) and window (100,
  // 50) put the interior's corner at (102, 89), just below the stripes.
  SetViewPort(v.x1 + w.X1 + 1, v.y1 + w.Y1 + 13, v.x1 + w.X2 - 1, v.y1 + w.Y2 - 1, true);
}
