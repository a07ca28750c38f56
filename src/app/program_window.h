#pragma once
// The windows that show the program's name large and a few lines under it (the title
// window at start and the About window).

#include <initializer_list>
#include <string_view>

// Opens a 300-pixel-wide window of the given height at ((WorkWidth - 300) / 2,
// (WorkHeight - height) / 2) in the current viewport, writes "Plotwyn" at size 8 and the
// lines from y = 40, 12 pixels apart, waits for a key and closes it. Without memory for
// the window the not-enough-memory message is shown instead. With Hint, a wait without a
// key for a moment adds "Press any key to continue..." on the line below the others.
void ShowProgramWindow(std::string_view title, int height,
                       std::initializer_list<std::string_view> lines, bool hint = false);
