#pragma once
// The question before a save replaces a file (the save itself is base/safe_save.h).

#include <string_view>

// True when Name does not exist, or when it exists and the user answers Y or y to "File
// exists! Overwrite(Y)?" on the second message line (any other key, both bytes of a special
// one, gives false). Any other failure to look at the file is shown in the I/O error window
// and gives false.
bool ConfirmOverwrite(std::string_view name);
