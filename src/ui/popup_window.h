#pragma once
// Popup windows that save the pixels beneath them and put them back when closed. Windows
// are closed in the reverse order of opening.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/graphics.h"

struct PopupWindow {
  void* Image = nullptr;
  std::uint16_t ImageSize = 0;
  std::int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  ViewPortType SavedView;
  std::string Title;
};

// False when the background cannot be saved (64 KB or more, or no memory): nothing is drawn.
// On success the interior is the current viewport, justification left/top, colour DrawColor.
bool OpenWindow(int x1, int y1, int x2, int y2, std::string_view title, PopupWindow& w);
// OpenWindow for a Width x Height window at ((WorkWidth - Width) / 2, (WorkHeight - Height)
// / 2) of the current viewport, each rounded.
bool OpenCentredWindow(int width, int height, std::string_view title, PopupWindow& w);
// Puts the saved background back and frees it; does nothing when no image was taken or the
// window is already closed.
void CloseWindow(PopupWindow& w);
void DrawWindowFrame(const PopupWindow& w);
void SetWindowInterior(const PopupWindow& w);
