/*
 * Joins the mouse queue held here with the keyboard's queue, so that a screen can wait for either;
 * the backend is polled only while both are empty.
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

void RestForInput(int most, int step) { CurrentBackend().RestForInput(most, step); }

Input ReadInput() {
  while (!Waiting()) CurrentBackend().PollInput(true);
  Input input;
  if (!KeyQueueEmpty()) {
    input.key = ReadWholeKey();
    return input;
  }
  input.isMouse = true;
  input.mouse = queue.front();
  queue.pop_front();
  return input;
}

Input ReadInputMergingDrags() {
  Input input = ReadInput();
  // A bound keeps a drag that never stops from keeping the screen from ever drawing.
  constexpr int kMostMerged = 4096;
  for (int merged = 0;
       input.isMouse && input.mouse.action == MouseAction::Drag && merged < kMostMerged; ++merged) {
    // Polled once, not in a loop: when nothing comes, the merge ends and the caller gets the drag
    // so far.
    if (!Waiting()) CurrentBackend().PollInput(false);
    // Whatever ends the merge stays queued: drags to x 10, 11 and 12 before a Release return 12,
    // and the next read returns the Release.
    if (!KeyQueueEmpty() || queue.empty() || queue.front().action != MouseAction::Drag) break;
    input.mouse = queue.front();
    queue.pop_front();
  }
  return input;
}

void PushMouseEvent(const MouseEvent& event) { queue.push_back(event); }
bool MouseQueueEmpty() { return queue.empty(); }
void ClearMouseQueue() { queue.clear(); }
