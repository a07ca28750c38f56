/*
 * Keeps mouse events in arrival order beside the key queue, and polls the backend so that one
 * reader can wait on both.
 */
#include "platform/mouse.h"

#include <deque>

#include "platform/backend.h"
#include "platform/keyboard.h"

namespace {

std::deque<MouseEvent> queue;

bool Waiting() { return !KeyQueueEmpty() || !queue.empty(); }

}  // namespace

bool InputWaiting() {
  if (!Waiting()) CurrentBackend().PollInput(false);
  return Waiting();
}

Input ReadInput() {
  while (!Waiting()) CurrentBackend().PollInput(true);
  Input input;
  if (!KeyQueueEmpty()) {
    input.key = ReadWholeKey();
    return input;
  }
  input.isMouse = true;
  // The key queue is empty here, so the ended wait means an event is queued.
  input.mouse = queue.front();
  queue.pop_front();
  return input;
}

void PushMouseEvent(const MouseEvent& event) { queue.push_back(event); }
bool MouseQueueEmpty() { return queue.empty(); }
void ClearMouseQueue() { queue.clear(); }
