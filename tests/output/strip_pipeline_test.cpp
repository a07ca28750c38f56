#include "output/strip_pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "base/memory.h"

namespace {

struct Shape {
  int strips, jobs, slots;
};

// Each strip's make leaves a value in its slot that only that strip gives; the writer reads
// it back. A strip written before it was made, a slot handed to the next strip too early, or
// a strip made twice shows up here.
TEST(StripPipeline, EveryStripIsMadeOnceAndWrittenInOrderFromItsOwnSlot) {
  const Shape shapes[] = {{1, 1, 1},   {1, 4, 8},     {5, 1, 1},  {5, 2, 2},  {7, 3, 6},
                          {203, 4, 8}, {203, 15, 30}, {64, 8, 8}, {3, 16, 32}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(testing::Message()
                 << s.strips << " strips, " << s.jobs << " jobs, " << s.slots << " slots");
    const StripPipeline pipeline{s.strips, s.jobs, s.slots};
    std::vector<int> slots(static_cast<std::size_t>(s.slots), -1);
    std::vector<std::atomic<int>> makes(static_cast<std::size_t>(s.strips));
    std::atomic<int> inFlight = 0, mostInFlight = 0;
    std::vector<int> written;
    const StripMake make = [&](int worker, int strip) {
      EXPECT_GE(worker, 0);
      EXPECT_LT(worker, StripWorkers(pipeline));
      const int now = ++inFlight;
      for (int seen = mostInFlight; now > seen && !mostInFlight.compare_exchange_weak(seen, now);) {
      }
      ++makes[static_cast<std::size_t>(strip)];
      slots[static_cast<std::size_t>(strip % s.slots)] = strip * 7 + 1;
      return true;
    };
    const StripWrite write = [&](int strip) {
      EXPECT_EQ(slots[static_cast<std::size_t>(strip % s.slots)], strip * 7 + 1);
      written.push_back(strip);
      --inFlight;
      return true;
    };
    const StripRunResult result = RunStripPipeline(pipeline, make, write);
    EXPECT_EQ(result.end, StripRunEnd::Completed);
    EXPECT_EQ(result.strip, s.strips);
    ASSERT_EQ(written.size(), static_cast<std::size_t>(s.strips));
    for (int i = 0; i < s.strips; ++i) {
      EXPECT_EQ(written[static_cast<std::size_t>(i)], i);
      EXPECT_EQ(makes[static_cast<std::size_t>(i)], 1);
    }
    EXPECT_LE(mostInFlight, s.slots) << "strips made and not yet written stay within the slots";
  }
}

// With one job the strips are made and written in turn by the caller, which is what the
// editor's export needs: its progress and cancel question draw on the screen.
TEST(StripPipeline, OneJobRunsOnTheCallingThreadMakingAndWritingInTurn) {
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::string> order;
  const StripRunResult result = RunStripPipeline(
      {3, 1, 4},
      [&](int worker, int strip) {
        EXPECT_EQ(worker, 0);
        EXPECT_EQ(std::this_thread::get_id(), caller);
        order.push_back("make " + std::to_string(strip));
        return true;
      },
      [&](int strip) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        order.push_back("write " + std::to_string(strip));
        return true;
      });
  EXPECT_EQ(result.end, StripRunEnd::Completed);
  EXPECT_EQ(order, (std::vector<std::string>{"make 0", "write 0", "make 1", "write 1", "make 2",
                                             "write 2"}));
}

// Four strips that each wait until all four are being made: only four workers at once can
// get past the wait (it gives up after a long while, so a serial run fails instead of
// hanging). The writes happen on the caller's thread, the makes on others.
TEST(StripPipeline, WorkersMakeStripsAtTheSameTime) {
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex lock;
  std::condition_variable arrived;
  int inside = 0;
  std::atomic<int> onCaller = 0;
  std::set<int> workersSeen;
  const StripRunResult result = RunStripPipeline(
      {4, 4, 4},
      [&](int worker, int) {
        if (std::this_thread::get_id() == caller) ++onCaller;
        std::unique_lock<std::mutex> hold(lock);
        workersSeen.insert(worker);
        ++inside;
        arrived.notify_all();
        return arrived.wait_for(hold, std::chrono::seconds(20), [&] { return inside == 4; });
      },
      [&](int) { return std::this_thread::get_id() == caller; });
  EXPECT_EQ(result.end, StripRunEnd::Completed);
  EXPECT_EQ(onCaller, 0);
  EXPECT_EQ(workersSeen.size(), 4u);
}

// A failed make ends the run at the first failed strip in order: the strips before it are
// all written, it and the strips after it are not.
TEST(StripPipeline, AFailedStripEndsTheRunAfterTheStripsBeforeIt) {
  for (const Shape& s : {Shape{20, 1, 1}, Shape{20, 4, 8}, Shape{20, 8, 8}}) {
    for (int failing : {0, 5, 19}) {
      SCOPED_TRACE(testing::Message() << s.jobs << " jobs, strip " << failing << " fails");
      std::vector<int> written;
      std::atomic<int> madeAfterFailure = 0;
      const StripRunResult result = RunStripPipeline(
          {s.strips, s.jobs, s.slots},
          [&](int, int strip) {
            if (strip >= failing + s.slots) ++madeAfterFailure;
            return strip != failing;
          },
          [&](int strip) {
            written.push_back(strip);
            return true;
          });
      EXPECT_EQ(result.end, StripRunEnd::MakeFailed);
      EXPECT_EQ(result.strip, failing);
      EXPECT_EQ(written.size(), static_cast<std::size_t>(failing));
      EXPECT_EQ(madeAfterFailure, 0) << "no strip beyond the slots is begun";
    }
  }
}

// A write that returns false (a cancel, a full disk) stops the run there.
TEST(StripPipeline, AStoppedWriteEndsTheRun) {
  for (int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    std::vector<int> written;
    const StripRunResult result = RunStripPipeline(
        {50, jobs, 6}, [](int, int) { return true; },
        [&](int strip) {
          written.push_back(strip);
          return strip != 10;
        });
    EXPECT_EQ(result.end, StripRunEnd::WriteStopped);
    EXPECT_EQ(result.strip, 10);
    EXPECT_EQ(written.size(), 11u);
  }
}

TEST(StripPipeline, WorkersAreTheJobsWithinOneAndTheStrips) {
  EXPECT_EQ(StripWorkers({10, 4, 8}), 4);
  EXPECT_EQ(StripWorkers({3, 4, 8}), 3);
  EXPECT_EQ(StripWorkers({10, 0, 8}), 1);
  EXPECT_GE(DefaultStripJobs(), 1);
}

// The strip bytes grow from the program heap and keep what they hold when it runs out.
TEST(StripBytesTest, GrowWithinTheHeapAndKeepTheirBytesWhenItRunsOut) {
  const std::size_t saved = HeapBudget();
  const std::vector<std::uint8_t> data(40000, 0xA5);
  StripBytes bytes;
  ASSERT_TRUE(AppendStripBytes(bytes, data.data(), 1000));
  ASSERT_TRUE(AppendStripBytes(bytes, data.data(), data.size()));
  EXPECT_EQ(bytes.size, 41000u);
  EXPECT_GE(bytes.capacity, bytes.size);
  SetHeapBudget(HeapBudget() - MemAvail());  // nothing more can be had
  EXPECT_FALSE(AppendStripBytes(bytes, data.data(), bytes.capacity));
  EXPECT_EQ(bytes.size, 41000u);
  EXPECT_EQ(bytes.data[40999], 0xA5);
  SetHeapBudget(saved);
  const std::size_t before = MemAvail();
  FreeStripBytes(bytes);
  EXPECT_GT(MemAvail(), before);
  EXPECT_EQ(bytes.data, nullptr);
}

}  // namespace
