#pragma once
// The fixed regions of the screen: the two-line message area at the top, the framed work
// area, and the striped status bar whose plate names the current menu level.

#include <string_view>

void FullScreenView();
void WorkAreaView();
// Clears y 0..24 across the screen; the full-screen viewport stays current.
void ClearMessageArea();
// Names the current menu level on the label plate; leaves the colour at BackColor.
void SetStatusLabel(std::string_view title);
// Work-area border, striped status bar with "Main Menu", then a cleared message area.
void DrawScreenFrame();
