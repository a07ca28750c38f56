#include "base/ascii.h"

#include <gtest/gtest.h>

namespace {

// Only A-Z and a-z change: the characters next to them in ASCII and code page 437's
// accented letters stay.
TEST(Ascii, ChangesOnlyTheTwentySixLetters) {
  EXPECT_EQ(AsciiUpperCase("abc xyz @[`{ 123 \xe4"), "ABC XYZ @[`{ 123 \xe4");
  EXPECT_EQ(AsciiLowerCase("ABC XYZ @[`{ 123 \x8e"), "abc xyz @[`{ 123 \x8e");
  EXPECT_EQ(AsciiUpper(0x1E0), 0x1E0) << "a key code beyond a byte";
}

}  // namespace
