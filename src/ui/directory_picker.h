#pragma once
// The directory listing behind F1 of every file-name prompt: asks for a search path and
// shows the matching entries page by page, so the user can look a name up before typing it.

#include <string>

// The path and mask offered by the next F1; kept for the whole run.
extern std::string SearchPath;

// The current directory with a separator and "*.*", for example /work/*.*.
void InitSearchPath();
// Leaves the full-screen viewport current and the message lines showing the path prompt.
void BrowseDirectory();
