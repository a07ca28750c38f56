#pragma once
// Key scripts for the headless backend: white-space separated tokens, '#' comments to the
// end of the line. A token is a key name of the key-name table (ESC, TAB, F1, SF1, CF1,
// AF1, ALTA, ALT0, UP, CHOME, STAB ..., ENTER, BKSP, CBKSP, SPACE); "text" types each
// character in turn (\" and \\ escape); KEY*N repeats a key or a text N times; @shot NAME
// takes a screenshot.

#include <string>
#include <string_view>
#include <vector>

#include "platform/key_codes.h"

struct ScriptItem {
  enum class Kind { Press, Shot };
  Kind kind = Kind::Press;
  Key key = 0;           // Kind::Press
  std::string shotName;  // Kind::Shot
  int line = 0;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// The whole script as a list of single keys and shots, in order; false and the first
// error with its line (from 1) when a token is bad.
bool ParseKeyScript(std::string_view text, std::vector<ScriptItem>& items, ScriptError& error);
