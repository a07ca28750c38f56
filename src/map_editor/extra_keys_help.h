#pragma once
// The lines of the Alt+H window: every key and mouse action that Plotwyn adds to the editing
// screen, one line each, in one table (extra_keys_help.cpp) that each added feature extends.

#include <span>

struct ExtraKeyHelp {
  const char* keys;  // e.g. "Alt+R"
  const char* what;  // e.g. "start or end a river at the cursor"
};

std::span<const ExtraKeyHelp> ExtraKeysHelp();

// The window with those lines, until a key (in pages, a key each, when they are many); the
// screen beneath comes back.
void ShowExtraKeysHelp();
