/*
 * Asks whichever backend is current at each call.
 */
#include "platform/clock.h"

#include "platform/backend.h"

std::uint64_t ClockMilliseconds() { return CurrentBackend().NowMilliseconds(); }
