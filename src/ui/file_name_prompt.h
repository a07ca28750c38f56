#pragma once
// The file-name prompt of every save and load dialog.

#include <string>
#include <string_view>

// Prompt on the first message line and Name in a 50-character field below it (a longer
// name is kept whole and scrolls in the field, up to 255 characters), ended by
// Enter, Esc or F1. F1 shows the directory listing and then asks again. True for Enter
// (Name holds what was typed), false for Esc.
bool AskFileName(std::string_view prompt, std::string& name);
