#pragma once
// Key scripts for the headless backend: white-space separated tokens, '#' comments to the
// end of the line. A token is a key name of the key-name table (ESC, TAB, F1, SF1, CF1,
// AF1, ALTA, ALT0, UP, CHOME, STAB ..., ENTER, BKSP, CBKSP, SPACE); "text" types each
// character in turn (\" and \\ escape); KEY*N repeats a key or a text N times; @shot NAME
// takes a screenshot. The mouse, at pixels of the graphics screen: CLICK X Y, RCLICK X Y
// (the right button), DCLICK X Y (a double click), DRAG X1 Y1 X2 Y2 (the left button held
// from one point to the other, through every pixel of the straight line between), WHEELUP
// X Y and WHEELDOWN X Y.

#include <string>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"
#include "platform/mouse.h"

struct ScriptItem {
  enum class Kind { Press, Shot, Mouse };
  Kind kind = Kind::Press;
  Key key = 0;           // Kind::Press
  std::string shotName;  // Kind::Shot
  int line = 0;
  MouseEvent mouse;  // Kind::Mouse
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// The whole script as a list of single keys and shots, in order; false and the first
// error with its line (from 1) when a token is bad.
bool ParseKeyScript(std::string_view text, std::vector<ScriptItem>& items, ScriptError& error);
