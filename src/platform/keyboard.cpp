/*
 * Holds pending key bytes in one queue, which PushKey fills and the read functions drain, polling
 * the current backend only when it is empty.
 */
#include "platform/keyboard.h"

#include <deque>

#include "platform/backend.h"
#include "platform/mouse.h"

namespace {

std::deque<std::uint8_t> queue;
std::uint64_t pushSerial = 0;
int busyJobs = 0;

}  // namespace

// A caller that waits for a key alone takes no mouse: what the mouse did meanwhile is dropped.
bool KeyPressed() {
  if (queue.empty()) CurrentBackend().PollInput(false);
  ClearMouseQueue();
  return !queue.empty();
}

std::uint8_t ReadKey() {
  while (queue.empty()) {
    CurrentBackend().PollInput(true);
    ClearMouseQueue();
  }
  const std::uint8_t code = queue.front();
  queue.pop_front();
  return code;
}

Key ReadWholeKey() {
  const std::uint8_t code = ReadKey();
  if (code != 0) return code;
  // PushKey queues both bytes together, so kF1 arrives as 0, then 59, and becomes 0x100 | 59.
  return ExtendedKey(ReadKey());
}

void PushKey(Key key) {
  if (IsExtended(key)) queue.push_back(0);
  queue.push_back(CodeOf(key));
  ++pushSerial;
}

void ClearKeyQueue() { queue.clear(); }
bool KeyQueueEmpty() { return queue.empty(); }
std::uint64_t KeyPushSerial() { return pushSerial; }

// A count, not a flag, so nested jobs stay busy until the last ends.
BusyPolling::BusyPolling() { ++busyJobs; }
BusyPolling::~BusyPolling() { --busyJobs; }
bool PollingWhileBusy() { return busyJobs > 0; }
