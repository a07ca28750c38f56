#pragma once
// The one-line text field every prompt types into: fixed width, inverted colours, a
// blinking block cursor, ended by Enter or by one of the caller's exit keys.

#include <string>
#include <string_view>

// Key names (the names of the extended codes in key_codes.h, plus "TAB" and "ESC") separated by
// commas, no blanks, for example "ESC,F1". The n-th name is exit key n. An empty list stands for
// "F7".
using ExitKeyList = std::string_view;

// File names and paths keep up to this many characters, the length of a stored name, in
// their 50-character fields.
inline constexpr int kFileNameLength = 255;

// Edits Text in a field of Width characters (clamped to 1..79) at (X, Y) of the current
// viewport. Returns 0 for Enter, n for exit key n; 1 when its images cannot be allocated
// (after the memory message, Text unchanged). Text comes back without trailing blanks
// whichever key ended the input.
int LineInput(int x, int y, int width, std::string& text, ExitKeyList exitKeys);
// The same for texts longer than the field, such as file names and paths: Text keeps up to
// Length characters (Width to 255) and the field scrolls within its Width cells so that the
// cursor's part of the text is shown. An offered text longer than the field opens with the
// cursor after its last character, its end in view; Home shows its start.
int LineInput(int x, int y, int width, int length, std::string& text, ExitKeyList exitKeys);

// 0 when Name does not occur in List; otherwise 1 plus the commas before its first
// occurrence. A plain substring search, so "F1" is found inside "F10".
int ExitKeyIndex(std::string_view name, std::string_view list);
