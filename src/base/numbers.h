#pragma once
// Real arithmetic as the program uses it: nearest integer with halves to the even
// neighbour, truncation toward zero, fixed formatting with a width and decimals, and the
// reading of a typed number.

#include <string>
#include <string_view>

int Round(double value);  // 2.5 gives 2, 3.5 gives 4, -2.5 gives -2
int Trunc(double value);  // -2.5 gives -2
// Right-aligned in Width characters with Decimals decimals; a longer result is not cut.
std::string FormatReal(double value, int width, int decimals);
// The one reader of a number typed by the user, in the editor's fields and in the export's
// options alike: leading blanks skipped, then an optional sign and digits; unless
// WholeOnly, also a decimal point and an exponent (1.5, .5, 2e0). Anything else, an empty
// text included, and a number too large for a double give false and leave Value as it was.
bool ReadNumber(std::string_view text, bool wholeOnly, double& value);
