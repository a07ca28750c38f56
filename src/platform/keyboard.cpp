#include "platform/keyboard.h"

#include <deque>

#include "platform/backend.h"

namespace {

std::deque<std::uint8_t> queue;
std::uint64_t pushSerial = 0;
int busyJobs = 0;

}  // namespace

bool KeyPressed() {
  if (queue.empty()) CurrentBackend().PollInput(false);
  return !queue.empty();
}

std::uint8_t ReadKey() {
  while (queue.empty()) CurrentBackend().PollInput(true);
  const std::uint8_t code = queue.front();
  queue.pop_front();
  return code;
}

void PushKey(std::uint8_t code) {
  queue.push_back(code);
  ++pushSerial;
}

void PushExtendedKey(std::uint8_t extendedCode) {
  queue.push_back(0);
  queue.push_back(extendedCode);
  ++pushSerial;
}

void ClearKeyQueue() { queue.clear(); }
bool KeyQueueEmpty() { return queue.empty(); }
std::uint64_t KeyPushSerial() { return pushSerial; }

BusyPolling::BusyPolling() { ++busyJobs; }
BusyPolling::~BusyPolling() { --busyJobs; }
bool PollingWhileBusy() { return busyJobs > 0; }
