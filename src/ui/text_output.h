#pragma once
// Text on the fixed pitch of 8 pixels per character.

#include <string_view>

void OutTextFixed(int x, int y, std::string_view s);
// Value right-aligned in Width characters, each on a cleared 8 x 12 cell, in DrawColor.
void OutNumberFixed(int x, int y, double value, int width, int decimals);
