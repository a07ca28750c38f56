#pragma once
// Real arithmetic as the program uses it: nearest integer with halves to the even
// neighbour, truncation toward zero, and fixed formatting with a width and decimals.

#include <string>

int Round(double value);  // 2.5 gives 2, 3.5 gives 4, -2.5 gives -2
int Trunc(double value);  // -2.5 gives -2
// Right-aligned in Width characters with Decimals decimals; a longer result is not cut.
std::string FormatReal(double value, int width, int decimals);
