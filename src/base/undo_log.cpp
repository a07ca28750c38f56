#include "base/undo_log.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>

#include "base/memory.h"

namespace {

std::uint64_t lastStateId = 0;
std::uint64_t NewStateId() { return ++lastStateId; }

// Every log that has held a step, so that the heap can take the oldest step of all.
UndoLog* logs = nullptr;
// Two workers of an export may both run short at once.
std::mutex reclaiming;

std::size_t BlockSize(std::uint32_t capacity) { return sizeof(UndoStep) + capacity; }

std::uint64_t PresentState(const UndoLog& log) {
  return log.done != nullptr ? log.done->state : log.baseState;
}

void List(UndoLog& log) {
  if (log.listed) return;
  log.nextLog = logs;
  logs = &log;
  log.listed = true;
  SetHeapReclaimHook(ReclaimOldestUndoStep);
}

void Unlist(UndoLog& log) {
  for (UndoLog** link = &logs; *link != nullptr; link = &(*link)->nextLog) {
    if (*link == &log) {
      *link = log.nextLog;
      break;
    }
  }
  log.nextLog = nullptr;
  log.listed = false;
}

// Unlinks a step of the log's list and frees it.
void FreeStep(UndoLog& log, UndoStep* step) {
  log.bytes -= BlockSize(step->capacity);
  HeapFree(step);
}

void FreeAllSteps(UndoLog& log) {
  for (UndoStep* step = log.first; step != nullptr;) {
    UndoStep* next = step->next;
    FreeStep(log, step);
    step = next;
  }
  log.first = log.last = log.done = nullptr;
}

void FreePending(UndoLog& log) {
  HeapFree(log.pending);
  log.pending = nullptr;
}

void DropRedoSteps(UndoLog& log) {
  for (UndoStep* step = log.done != nullptr ? log.done->next : log.first; step != nullptr;) {
    UndoStep* next = step->next;
    FreeStep(log, step);
    step = next;
  }
  if (log.done != nullptr)
    log.done->next = nullptr;
  else
    log.first = nullptr;
  log.last = log.done;
}

// The oldest step, which is done: its state becomes the base, which nothing can undo.
void DropOldestStep(UndoLog& log) {
  UndoStep* step = log.first;
  log.baseState = step->state;
  log.first = step->next;
  if (log.first != nullptr)
    log.first->prev = nullptr;
  else
    log.last = nullptr;
  if (log.done == step) log.done = nullptr;
  FreeStep(log, step);
}

// The newest step, which is undone: redo then reaches one step less far.
void DropNewestStep(UndoLog& log) {
  UndoStep* step = log.last;
  log.last = step->prev;
  if (log.last != nullptr)
    log.last->next = nullptr;
  else
    log.first = nullptr;
  FreeStep(log, step);
}

void FailRecording(UndoLog& log) {
  FreePending(log);
  AbandonUndoLog(log);
  log.recordFailed = true;
}

// Room for Size bytes of data, from the heap without its message.
UndoStep* AllocateStep(std::size_t capacity) {
  void* block = HeapTryAlloc(BlockSize(static_cast<std::uint32_t>(capacity)));
  if (block == nullptr) return nullptr;
  auto* step = new (block) UndoStep;
  step->capacity = static_cast<std::uint32_t>(capacity);
  return step;
}

std::byte* StepData(UndoStep* step) { return reinterpret_cast<std::byte*>(step + 1); }

// Steps beyond this many bytes are refused rather than letting the sizes wrap.
constexpr std::size_t kLargestStep = 0x40000000;

}  // namespace

UndoLog::UndoLog() : baseState(NewStateId()), savedState(baseState) {}

UndoLog::~UndoLog() {
  FreeAllSteps(*this);
  FreePending(*this);
  Unlist(*this);
}

void ClearUndoLog(UndoLog& log, bool presentIsSaved) {
  FreeAllSteps(log);
  FreePending(log);
  log.recording = log.recordFailed = false;
  log.baseState = NewStateId();
  log.savedState = presentIsSaved ? log.baseState : 0;
}

void MarkUndoSaved(UndoLog& log) { log.savedState = PresentState(log); }

bool AtSavedState(const UndoLog& log) {
  const std::uint64_t present = PresentState(log), saved = log.savedState;
  if (saved == present) return true;
  if (saved == 0) return false;
  // Ids grow along the list, so the saved state lies behind the present one or ahead of it.
  if (saved < present) {
    const UndoStep* step = log.done;
    for (; step != nullptr && step->state > saved; step = step->prev)
      if (step->marksChange) return false;
    return step != nullptr ? step->state == saved : log.baseState == saved;
  }
  for (const UndoStep* step = StepToRedo(log); step != nullptr && step->state <= saved;
       step = step->next) {
    if (step->marksChange) return false;
    if (step->state == saved) return true;
  }
  return false;
}

bool CanUndo(const UndoLog& log) { return StepToUndo(log) != nullptr; }
bool CanRedo(const UndoLog& log) { return StepToRedo(log) != nullptr; }

const UndoStep* StepToUndo(const UndoLog& log) { return log.done; }
const UndoStep* StepToRedo(const UndoLog& log) {
  return log.done != nullptr ? log.done->next : log.first;
}

void BeginUndoStep(UndoLog& log) {
  FreePending(log);
  log.recording = true;
  log.recordFailed = false;
}

void AddToUndoStep(UndoLog& log, const void* bytes, std::size_t size, bool marksChange) {
  if (!log.recording || log.recordFailed || size == 0) return;
  const std::size_t used = log.pending != nullptr ? log.pending->size : 0;
  const std::size_t capacity = log.pending != nullptr ? log.pending->capacity : 0;
  if (used + size > kLargestStep) return FailRecording(log);
  if (used + size > capacity) {
    // Doubling keeps a step of many records (stranded icons) linear; a first record gets
    // exactly its own size, so a one-cell step wastes nothing.
    const std::size_t exact = used + size;
    UndoStep* grown = AllocateStep(std::max(exact, std::min(2 * capacity, kLargestStep)));
    if (grown == nullptr && 2 * capacity > exact) grown = AllocateStep(exact);
    if (grown == nullptr) return FailRecording(log);
    if (log.pending != nullptr) {
      std::memcpy(StepData(grown), StepData(log.pending), used);
      grown->size = log.pending->size;
      grown->marksChange = log.pending->marksChange;
      FreePending(log);
    }
    log.pending = grown;
  }
  std::memcpy(StepData(log.pending) + used, bytes, size);
  log.pending->size = static_cast<std::uint32_t>(used + size);
  log.pending->marksChange = log.pending->marksChange || marksChange;
}

StepRecorded EndUndoStep(UndoLog& log) {
  if (!log.recording) return StepRecorded::Nothing;
  log.recording = false;
  if (log.recordFailed) {
    log.recordFailed = false;
    return StepRecorded::OutOfMemory;
  }
  UndoStep* step = log.pending;
  log.pending = nullptr;
  if (step == nullptr) return StepRecorded::Nothing;
  DropRedoSteps(log);
  step->state = NewStateId();
  step->prev = log.done;
  step->next = nullptr;
  if (log.done != nullptr)
    log.done->next = step;
  else
    log.first = step;
  log.done = log.last = step;
  log.bytes += BlockSize(step->capacity);
  List(log);
  return StepRecorded::Recorded;
}

const UndoStep* StepBeingRecorded(const UndoLog& log) { return log.pending; }
void DropStepBeingRecorded(UndoLog& log) { FreePending(log); }

void StepUndone(UndoLog& log) { log.done = log.done->prev; }
void StepRedone(UndoLog& log) { log.done = log.done != nullptr ? log.done->next : log.first; }

void AbandonUndoLog(UndoLog& log) {
  FreeAllSteps(log);
  log.baseState = NewStateId();
  log.savedState = 0;
}

namespace {

// The step a log gives up first: its oldest done step, or when nothing is done its farthest
// redo step; never the step it is applying. None when it has nothing to give.
const UndoStep* StepToGiveUp(const UndoLog& log) {
  if (log.first == nullptr) return nullptr;
  if (log.done != nullptr && log.first != log.applying) return log.first;
  if (log.last != log.done && log.last != log.applying) return log.last;
  return nullptr;
}

std::size_t BytesToGiveUp(const UndoLog& log) {
  const std::size_t kept = log.applying != nullptr ? BlockSize(log.applying->capacity) : 0;
  return log.bytes - kept;
}

}  // namespace

bool ReclaimOldestUndoStep(std::size_t size) {
  const std::lock_guard<std::mutex> hold(reclaiming);
  std::size_t spare = 0;
  for (const UndoLog* log = logs; log != nullptr; log = log->nextLog) spare += BytesToGiveUp(*log);
  if (spare == 0 || MaxAvail() + spare < size) return false;
  UndoLog* chosen = nullptr;
  const UndoStep* given = nullptr;
  for (UndoLog* log = logs; log != nullptr; log = log->nextLog) {
    const UndoStep* offer = StepToGiveUp(*log);
    if (offer != nullptr && (given == nullptr || offer->state < given->state)) {
      given = offer;
      chosen = log;
    }
  }
  if (chosen == nullptr) return false;
  if (given == chosen->first && chosen->done != nullptr)
    DropOldestStep(*chosen);
  else
    DropNewestStep(*chosen);
  return true;
}

std::size_t UndoBytesHeld() {
  std::size_t held = 0;
  for (const UndoLog* log = logs; log != nullptr; log = log->nextLog) held += log->bytes;
  return held;
}
