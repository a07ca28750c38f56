// Reading a typed number as the prompts accept it.

#include "base/numbers.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadNumber, NumbersAndNotNumbers) {
  struct Case {
    const char* text;
    bool wholeOnly;
    bool valid;
    double value;
  };
  // clang-format off
  const Case cases[] = {
    {"9.99", false, true, 9.99}, {"10", false, true, 10}, {".5", false, true, 0.5},
    {"-2", false, true, -2}, {"2.5e0", false, true, 2.5}, {"+4", false, true, 4},
    {"", false, false, 0}, {"abc", false, false, 0}, {"3x", false, false, 0},
    {"nan", false, false, 0}, {"inf", false, false, 0}, {"0x10", false, false, 0},
    {".", false, false, 0}, {"1e", false, false, 0}, {" 3", false, true, 3},
    {"   ", false, false, 0}, {"3 ", false, false, 0},
    // Whole numbers only: no point, no exponent.
    {"12", true, true, 12}, {"  -7", true, true, -7}, {"+5", true, true, 5},
    {"1.5", true, false, 0}, {"5.", true, false, 0}, {"1e2", true, false, 0},
    {"", true, false, 0}, {"-", true, false, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    double value = -99;
    EXPECT_EQ(ReadNumber(c.text, c.wholeOnly, value), c.valid) << c.text << " " << c.wholeOnly;
    EXPECT_DOUBLE_EQ(value, c.valid ? c.value : -99) << c.text << " " << c.wholeOnly;
  }
}

}  // namespace
