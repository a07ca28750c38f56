#pragma once
// The keyboard: a queue of DOS-style bytes. A special key arrives as 0 and then its
// extended code. When the queue is empty the backend is asked for more (the window backend
// pumps its events and sleeps a short slice; the headless backend runs its script).

#include <cstdint>

#include "platform/key_codes.h"

// Both drop what the mouse did meanwhile (platform/mouse.h): a wait for a key takes no mouse.
bool KeyPressed();       // true when a byte is waiting; never consumes a key
std::uint8_t ReadKey();  // waits for a byte and takes it
// Waits for a key and takes all of it: the byte of an ordinary key, or the 0 and the
// extended code of a special key, which come back as one Key.
Key ReadWholeKey();

// A job that polls between pieces of its work only to see whether the user wants to stop
// it (an export, a print) is busy, not waiting for a key. While a BusyPolling lives, the
// headless backend does not count such polls as the program waiting after its script.
struct BusyPolling {
  BusyPolling();
  ~BusyPolling();
  BusyPolling(const BusyPolling&) = delete;
  BusyPolling& operator=(const BusyPolling&) = delete;
};
bool PollingWhileBusy();

// For the backends: queue a key as the keyboard delivers it, an ordinary key as its byte
// and a special key as 0 followed by its extended code.
void PushKey(Key key);
void ClearKeyQueue();
bool KeyQueueEmpty();
// Bumped on every key pushed: lets a backend tell a run of empty polls from a busy queue.
std::uint64_t KeyPushSerial();
