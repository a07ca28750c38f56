#pragma once
// The one-line text field every prompt types into: fixed width, inverted colours, a
// blinking block cursor, ended by Enter or by one of the caller's exit keys.

#include <string>
#include <vector>

#include "platform/key_codes.h"

// The keys besides Enter that end an input, for example {kEsc, kF1}. Of the ordinary keys
// only Tab and Esc can end one, and the editing keys Left, Right, Home, End and Del never
// do; Up, Down, PgUp, PgDn, Ins, the function keys and the other special keys can. An empty
// list stands for {kF7}.
using ExitKeys = std::vector<Key>;

// File names and paths keep up to this many characters, the length of a stored name, in
// their 50-character fields.
inline constexpr int kFileNameLength = 255;

// Edits Text in a field of Width characters (clamped to 1..79) at (X, Y) of the current
// viewport. Returns the key that ended the input: kEnter, or one of the exit keys. When its
// images cannot be allocated it returns the first exit key (after the memory message, Text
// unchanged); every caller lists Esc first and so reads it as Esc. Text comes back without
// trailing blanks whichever key ended the input.
Key LineInput(int x, int y, int width, std::string& text, const ExitKeys& exitKeys);
// The same for texts longer than the field, such as file names and paths: Text keeps up to
// Length characters (Width to 255) and the field scrolls within its Width cells so that the
// cursor's part of the text is shown. An offered text longer than the field opens with the
// cursor after its last character, its end in view; Home shows its start.
Key LineInput(int x, int y, int width, int length, std::string& text, const ExitKeys& exitKeys);
