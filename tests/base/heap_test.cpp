#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/memory.h"

namespace {

std::vector<std::uint32_t> hookCalls;
void RecordHook(std::uint32_t size) { hookCalls.push_back(size); }

// A budget of Room bytes beyond whatever other code in this process holds already.
class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedBudget = HeapBudget();
    held = savedBudget - MemAvail();
    hookCalls.clear();
    SetHeapErrorHook(RecordHook);
  }
  void TearDown() override {
    SetHeapErrorHook(nullptr);
    SetHeapBudget(savedBudget);
  }
  void SetRoom(std::size_t room) { SetHeapBudget(held + room); }
  std::size_t savedBudget = 0, held = 0;
};

TEST_F(HeapTest, AllocationBeyondTheBudgetCallsTheHookWithItsSizeAndYieldsNull) {
  SetRoom(1000);
  void* first = HeapAlloc(600);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(MemAvail(), 400u);
  EXPECT_EQ(MaxAvail(), 400u);
  EXPECT_EQ(HeapAlloc(401), nullptr);
  EXPECT_EQ(hookCalls, std::vector<std::uint32_t>{401});
  void* rest = HeapAlloc(400);
  ASSERT_NE(rest, nullptr) << "the last byte of the budget can be had";
  EXPECT_EQ(MemAvail(), 0u);
  HeapFree(first);
  EXPECT_EQ(MemAvail(), 600u);
  HeapFree(rest);
  EXPECT_EQ(MemAvail(), 1000u);
  EXPECT_EQ(hookCalls.size(), 1u);
}

TEST_F(HeapTest, ZeroBytesYieldNullWithoutTheHook) {
  SetRoom(1000);
  EXPECT_EQ(HeapAlloc(0), nullptr);
  EXPECT_TRUE(hookCalls.empty());
  EXPECT_EQ(MemAvail(), 1000u);
}

TEST_F(HeapTest, RequestsTooLargeForTheAddressSpaceFailInsteadOfWrapping) {
  SetHeapBudget(SIZE_MAX);
  EXPECT_EQ(HeapAlloc(SIZE_MAX - 4), nullptr);
  ASSERT_EQ(hookCalls.size(), 1u);
  EXPECT_EQ(hookCalls[0], 0xFFFFFFFFu) << "the hook gets the size capped to 32 bits";
}

TEST_F(HeapTest, RecordsAreConstructedInHeapMemoryAndGiveItBack) {
  struct Cell {
    int key;
    char name[9];
  };
  SetRoom(sizeof(Cell));
  Cell* cell = HeapNew<Cell>(Cell{770, "TREE"});
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->key, 770);
  EXPECT_EQ(MemAvail(), 0u);
  EXPECT_EQ(HeapNew<Cell>(), nullptr);
  EXPECT_EQ(hookCalls, std::vector<std::uint32_t>{sizeof(Cell)});
  HeapDelete(cell);
  EXPECT_EQ(MemAvail(), sizeof(Cell));
}

}  // namespace
