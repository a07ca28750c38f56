/*
 * Reads the millisecond clock of whichever backend is current.
 */
#include "ui/platform/clock.h"

#include "ui/platform/backend.h"

std::uint64_t ClockMilliseconds() { return CurrentBackend().NowMilliseconds(); }
