/*
 * Checks the I/O error table for repeated codes and empty texts, and the sentences that
 * IoErrorDescription gives.
 */
#include "base/dos_errors.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(DosErrors, TableHoldsEachCodeOnce) {
  std::set<int> codes;
  for (const IoErrorEntry& e : IoErrorTable) {
    // insert's second is false when the code is already in the set.
    EXPECT_TRUE(codes.insert(e.Code).second) << int{e.Code};
    EXPECT_FALSE(e.Message.empty());
  }
}

// 0x103 is 259: its low byte 3 picks the text, yet the message shows 259.
TEST(DosErrors, DescriptionNamesTheMeaningAndTheWholeCode) {
  struct Case {
    int code;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
    {2,     "File not found (error 2)"},
    {106,   "Invalid numeric format (error 106)"},
    {7,     "Undocumented error (error 7)"},
    {0x103, "Path not found (error 259)"},  // the meaning of the low byte
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(IoErrorDescription(c.code), c.text);
}

}  // namespace
