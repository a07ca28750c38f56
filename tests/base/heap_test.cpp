/*
 * Checks the budgeted heap: what an allocation takes from the budget, what a refusal returns and
 * reports, and that freed bytes come back, on one thread and on eight. Before each test the
 * fixture measures what the process already holds; SetRoom then sets the budget to that amount
 * plus a given room, so MemAvail can be compared with exact numbers. Refused sizes reach
 * RecordHook, which appends them to the shared hookCalls. That vector has no lock, so the threaded
 * test removes the hook first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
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
    // With a budget of 5000 and 4200 available, held is 800, and SetRoom(1000) sets 1800.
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
  // Adding more than 4 bytes to this size would wrap round to a small number that seems to fit.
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

// Threads that allocate and free at once: the budget is never overdrawn, exactly as many
// blocks as fit are had, and every byte comes back.
TEST_F(HeapTest, ThreadsShareTheBudgetExactly) {
  SetHeapErrorHook(nullptr);
  constexpr int kThreads = 8, kRounds = 2000, kFitting = 20;
  SetRoom(kFitting * 64);
  std::atomic<int> inUse = 0, mostHeld = 0, failures = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < kRounds; ++i) {
        void* block = HeapAlloc(64);
        if (block == nullptr) {
          ++failures;
          continue;
        }
        const int now = ++inUse;
        // Raises mostHeld to now. A failed exchange reloads seen, so a higher count from another
        // thread is never overwritten by a lower one.
        for (int seen = mostHeld; now > seen && !mostHeld.compare_exchange_weak(seen, now);) {
        }
        // Lowered before the free, as it was raised after the allocation, so inUse never exceeds
        // the blocks really held. The other order could count 21 when only 20 fit.
        --inUse;
        HeapFree(block);
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_LE(mostHeld, kFitting);
  EXPECT_EQ(MemAvail(), static_cast<std::size_t>(kFitting) * 64);
  // All at once: exactly the blocks that fit are had.
  std::vector<void*> blocks(kThreads * 4, nullptr);
  threads.clear();
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // The threads ask for 32 blocks and free none, so 20 succeed. Each writes only its own four
      // slots.
      for (int i = 0; i < 4; ++i) blocks[static_cast<std::size_t>(t * 4 + i)] = HeapAlloc(64);
    });
  for (std::thread& t : threads) t.join();
  int had = 0;
  for (void* b : blocks) had += b != nullptr;
  EXPECT_EQ(had, kFitting);
  EXPECT_EQ(MemAvail(), 0u);
  for (void* b : blocks) HeapFree(b);
  EXPECT_EQ(MemAvail(), static_cast<std::size_t>(kFitting) * 64);
}

}  // namespace
