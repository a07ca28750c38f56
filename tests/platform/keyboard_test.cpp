// The keyboard queue and how it asks the backend for input; the default backend that
// stops a test which waits for a key nobody queued.

#include "platform/keyboard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/backend.h"
#include "platform/mouse.h"
#include "platform/sound.h"

namespace {

// Counts the polls; a poll may queue keys through OnPoll.
struct CountingBackend : Backend {
  // A PollInput(false) adds to emptyPolls and a PollInput(true) to waits, so a test can tell a
  // mere look from a blocking read.
  int emptyPolls = 0, waits = 0;
  std::function<void()> onPoll;
  void PollInput(bool wait) override {
    // Both counters are int lvalues, so the conditional yields the member itself and ++ raises it
    // in place. The count goes up before onPoll runs, so a callback that tests waits == 3 acts
    // during the third wait, not after it.
    ++(wait ? waits : emptyPolls);
    if (onPoll) onPoll();
  }
  void Present() override {}
  void ToneOn(int) override {}
  void ToneOff() override {}
  void Delay(int) override {}
  std::uint64_t NowMilliseconds() override { return 0; }
  void TextDrawn(int, int, int, std::string_view) override {}
};

class KeyboardTest : public ::testing::Test {
 protected:
  CountingBackend backend;
  // The queues outlive the fixture object, so they are emptied on both sides of a test: a key left
  // by one test would otherwise answer the first KeyPressed of the next.
  void SetUp() override {
    ClearKeyQueue();
    ClearMouseQueue();
    SetBackend(&backend);
  }
  void TearDown() override {
    ClearKeyQueue();
    ClearMouseQueue();
    // The backend is a member of the fixture and dies with it. Going back to the default here
    // keeps a dangling pointer from staying installed.
    SetBackend(nullptr);
  }
};

// With an empty queue KeyPressed makes one non-waiting poll. Once 'x' is queued, two more calls
// answer from the queue, so emptyPolls stays 1 and ReadKey still finds the key.
TEST_F(KeyboardTest, KeyPressedAsksTheBackendOnceAndNeverConsumes) {
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(backend.emptyPolls, 1);
  EXPECT_EQ(backend.waits, 0);

  PushKey('x');
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(backend.emptyPolls, 1) << "a waiting key needs no poll";
  EXPECT_EQ(ReadKey(), 'x');
  EXPECT_TRUE(KeyQueueEmpty());
}

TEST_F(KeyboardTest, KeyPressedSeesAKeyTheBackendQueuesWhilePolled) {
  backend.onPoll = [] { PushKey('k'); };
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'k');
}

TEST_F(KeyboardTest, ReadKeyWaitsUntilTheBackendQueuesAKey) {
  backend.onPoll = [this] {
    // The first two waits queue nothing, so ReadKey has to ask again. The third brings F1, which
    // is read in two steps: 0, then its code.
    if (backend.waits == 3) PushKey(kF1);
  };
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(backend.waits, 3);
  EXPECT_EQ(ReadKey(), CodeOf(kF1)) << "the extended code follows its 0 without another wait";
  EXPECT_EQ(backend.waits, 3);
  EXPECT_EQ(backend.emptyPolls, 0);
}

TEST_F(KeyboardTest, KeysComeOutInTheOrderQueued) {
  PushKey('a');
  PushKey(kUp);
  PushKey(kEnter);
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), CodeOf(kUp));
  EXPECT_EQ(ReadKey(), kEnter);
  // Read whole, a special key comes back as the one Key it was queued as.
  for (const Key key : {Key{'a'}, Key{kUp}, Key{kEnter}, Key{kShiftTab}}) PushKey(key);
  EXPECT_EQ(ReadWholeKey(), 'a');
  EXPECT_EQ(ReadWholeKey(), kUp);
  EXPECT_EQ(ReadWholeKey(), kEnter);
  EXPECT_EQ(ReadWholeKey(), kShiftTab);
  EXPECT_TRUE(KeyQueueEmpty());
  // Clearing is tried on an empty queue first and then with a key in it; both leave the queue
  // empty.
  ClearKeyQueue();
  PushKey('z');
  ClearKeyQueue();
  EXPECT_TRUE(KeyQueueEmpty());
}

const MouseEvent kClick{MouseAction::Press, MouseButton::Left, 100, 200};

TEST_F(KeyboardTest, AWaitForAKeyAloneDropsWhatTheMouseDid) {
  PushMouseEvent(kClick);
  EXPECT_FALSE(KeyPressed());
  EXPECT_TRUE(MouseQueueEmpty()) << "the click is gone, not kept for a later screen";
  backend.onPoll = [this] {
    if (backend.waits == 1) PushMouseEvent(kClick);
    if (backend.waits == 2) PushKey('k');
  };
  EXPECT_EQ(ReadKey(), 'k');
  EXPECT_EQ(backend.waits, 2) << "a click ends no wait for a key";
  EXPECT_TRUE(MouseQueueEmpty());
}

TEST_F(KeyboardTest, AScreenThatTakesTheMouseReadsKeysAndClicks) {
  EXPECT_FALSE(InputWaiting());
  EXPECT_EQ(backend.emptyPolls, 1);
  backend.onPoll = [] { PushMouseEvent(kClick); };
  EXPECT_TRUE(InputWaiting());
  EXPECT_TRUE(InputWaiting()) << "never consumes";
  EXPECT_EQ(backend.emptyPolls, 2);
  // No more clicks arrive from here on, but the one queued by the last poll is still there. F1 is
  // pushed after it and yet comes out of ReadInput first.
  backend.onPoll = nullptr;
  PushKey(kF1);
  const Input key = ReadInput();
  EXPECT_FALSE(key.isMouse);
  EXPECT_EQ(key.key, kF1) << "a key first, and whole";
  const Input click = ReadInput();
  ASSERT_TRUE(click.isMouse);
  EXPECT_EQ(click.mouse, kClick);
  // The two reads above found their input queued, so waits is still 0 here and the click comes
  // with the second wait.
  backend.onPoll = [this] {
    if (backend.waits == 2) PushMouseEvent(kClick);
  };
  EXPECT_TRUE(ReadInput().isMouse);
  EXPECT_EQ(backend.waits, 2) << "ReadInput waits until the backend brings something";
}

using NullBackendDeathTest = KeyboardTest;

TEST_F(NullBackendDeathTest, ReadKeyWithNothingQueuedStopsTheTest) {
  // EXPECT_DEATH runs the read in a child process and looks for the text in its error output, so
  // the test program itself goes on.
  SetBackend(nullptr);
  EXPECT_DEATH(ReadKey(), "no key queued");
}

TEST_F(NullBackendDeathTest, EndlessPollingStopsTheTest) {
  SetBackend(nullptr);
  // The loop has no exit of its own when no key comes; it ends because the default backend stops
  // the child process after enough empty polls.
  EXPECT_DEATH(
      {
        while (!KeyPressed()) {
        }
      },
      "no key queued");
}

TEST_F(KeyboardTest, AKeyBetweenPollsStartsTheNullBackendsCountAfresh) {
  SetBackend(nullptr);
  // Two runs of three million empty polls, a key taken between them: neither run is endless.
  for (int run = 0; run < 2; ++run) {
    // Three million polls must stay below the default backend's limit. The key taken after them
    // has to restart the count, or the second run would add to the first.
    for (int i = 0; i < 3'000'000; ++i) ASSERT_FALSE(KeyPressed());
    PushKey('k');
    ASSERT_EQ(ReadKey(), 'k');
  }
}

TEST_F(KeyboardTest, TheNullBackendKeepsVirtualTime) {
  SetBackend(nullptr);
  const std::uint64_t before = CurrentBackend().NowMilliseconds();
  const auto wallStart = std::chrono::steady_clock::now();
  // The virtual clock moves on by the full minute while the call returns at once; the five seconds
  // below leave room for a slow machine.
  Delay(60'000);
  EXPECT_EQ(CurrentBackend().NowMilliseconds() - before, 60'000u);
  EXPECT_LT(std::chrono::steady_clock::now() - wallStart, std::chrono::seconds(5));
}

TEST(UnsavedChanges, FollowTheQueryWhenOneIsSet) {
  EXPECT_FALSE(HasUnsavedChanges());
  // Static storage lets the lambda read the flag without a capture.
  static bool unsaved = false;
  SetUnsavedChangesQuery([] { return unsaved; });
  EXPECT_FALSE(HasUnsavedChanges());
  unsaved = true;
  EXPECT_TRUE(HasUnsavedChanges());
  // The flag is still true here, so the false below shows that the query is gone and not asked. It
  // also leaves no query behind for later tests.
  SetUnsavedChangesQuery(nullptr);
  EXPECT_FALSE(HasUnsavedChanges());
}

}  // namespace
