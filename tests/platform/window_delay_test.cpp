// Rests in the window backend: a rest lasts the time asked for, short ones included, so that
// a wait that rests in slices neither spins nor oversleeps.

#include <gtest/gtest.h>

#if PLOTWYN_HAVE_WINDOW

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/window_backend.h"

namespace {

using Clock = std::chrono::steady_clock;

class WindowDelay : public ::testing::Test {
 protected:
  void SetUp() override {
    // A window nobody sees, opened only on request.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::string error;
    backend = StartWindowBackend(error);
    if (backend == nullptr) GTEST_SKIP() << "no window backend: " << error;
  }
  void TearDown() override {
    if (backend != nullptr) StopWindowBackend();
    unsetenv("SDL_VIDEODRIVER");
  }
  Backend* backend = nullptr;
};

TEST_F(WindowDelay, EachRestLastsAtLeastItsMilliseconds) {
  for (int milliseconds : {1, 2, 5, 20}) {
    const int repeats = 10;
    const auto start = Clock::now();
    for (int i = 0; i < repeats; ++i) backend->Delay(milliseconds);
    const auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(milliseconds * repeats))
        << repeats << " rests of " << milliseconds << " ms";
  }
}

TEST_F(WindowDelay, NoRestForNothing) {
  const auto start = Clock::now();
  backend->Delay(0);
  backend->Delay(-5);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
}

}  // namespace

#endif
