// Reading a typed number: the one reader of the editor's fields and the export's options.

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
    // The editor's fields.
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
    // The export's options, which once went to strtod: what it took beyond the editor's
    // form (hexadecimal, its spellings of infinity) is refused now, and so is a number
    // past the range of a double; one too small for it reads as 0, as strtod gave.
    {"1.75", false, true, 1.75}, {"2.37", false, true, 2.37}, {"5.", false, true, 5},
    {"-1", false, true, -1}, {"25", false, true, 25}, {"1E1", false, true, 10},
    {"2e-1", false, true, 0.2}, {"+.5e+1", false, true, 5},
    {"big", false, false, 0}, {"0x1.8p1", false, false, 0}, {"0X10", false, false, 0},
    {"infinity", false, false, 0}, {"-INF", false, false, 0}, {"NaN", false, false, 0},
    {"1e400", false, false, 0}, {"-1e400", false, false, 0}, {"1e-400", false, true, 0},
    {"\t3", false, false, 0}, {"3\n", false, false, 0}, {"1,5", false, false, 0},
    {"--1", false, false, 0}, {"1e+", false, false, 0}, {"e5", false, false, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    double value = -99;
    EXPECT_EQ(ReadNumber(c.text, c.wholeOnly, value), c.valid) << c.text << " " << c.wholeOnly;
    EXPECT_DOUBLE_EQ(value, c.valid ? c.value : -99) << c.text << " " << c.wholeOnly;
  }
}

}  // namespace
