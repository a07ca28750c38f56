#pragma once
// The platform's clock, for screens that change what they show while they wait for a key
// (a blinking cursor). Real time in the window; virtual time headless, where only Delay
// moves it on.

#include <cstdint>

// Milliseconds since an arbitrary start; never goes back.
std::uint64_t ClockMilliseconds();
