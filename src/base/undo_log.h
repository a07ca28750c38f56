#pragma once
// A linear history of steps for undo and redo. A step is a block of bytes from the program
// heap that the history's owner (the map, the icon library) writes while it makes a change
// and reads back to undo or redo it; this module keeps the steps in order, knows which ones
// are done, follows the state last saved, and keeps the memory rules:
// - the history is memory the program can do without: when any allocation does not fit,
//   the heap takes back the oldest steps of every history first (the globally oldest
//   first), so an edit never fails for want of memory a history holds;
// - when a step cannot be recorded even so, the history is emptied and the result says so
//   (the screen shows the memory message); the edit itself has happened all the same.
//
// The histories are recorded, undone and redone on the program's thread alone; the heap's
// reclaim may come from any thread (an export's workers) and takes a lock.
//
// Every state the history can reach has an id; the saved state is remembered by its id, so
// that undoing back to it can clear a screen's unsaved-changes flag. A step may be marked as
// no change (a placeholder that the program does not count as a change): walking over such
// steps does not leave the saved state.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

// One step: a heap record followed by Size bytes of its owner's data.
struct UndoStep {
  UndoStep* prev = nullptr;
  UndoStep* next = nullptr;
  std::uint64_t state = 0;  // the id of the state after this step
  std::uint32_t size = 0;   // bytes used
  std::uint32_t capacity = 0;
  bool marksChange = false;

  std::span<const std::byte> bytes() const {
    return {reinterpret_cast<const std::byte*>(this + 1), size};
  }
};

struct UndoLog {
  UndoLog();
  ~UndoLog();
  UndoLog(const UndoLog&) = delete;
  UndoLog& operator=(const UndoLog&) = delete;

  UndoStep* first = nullptr;     // the oldest step kept
  UndoStep* last = nullptr;      // the newest step, done or undone
  UndoStep* done = nullptr;      // the newest done step; none when everything is undone
  std::uint64_t baseState = 0;   // the id of the state before First
  std::uint64_t savedState = 0;  // 0: the saved state cannot be reached
  std::size_t bytes = 0;         // heap bytes of the steps in the list
  UndoStep* pending = nullptr;   // the step being recorded
  bool recording = false;
  bool recordFailed = false;
  // The step being undone or redone: the heap's reclaim may take any other step of the log.
  const UndoStep* applying = nullptr;
  UndoLog* nextLog = nullptr;  // every log with steps, for the heap's reclaim
  bool listed = false;
};

// Frees every step. The present state becomes the saved one (a new or loaded document), or
// with PresentIsSaved false one that cannot be reached again (a load that failed half-way).
void ClearUndoLog(UndoLog& log, bool presentIsSaved = true);
// The present state is the one last saved.
void MarkUndoSaved(UndoLog& log);
// True when the present state is the saved one, or differs from it only by steps marked as
// no change.
bool AtSavedState(const UndoLog& log);
bool CanUndo(const UndoLog& log);
bool CanRedo(const UndoLog& log);

// Recording: Begin, any number of Add, End. Add copies Size bytes onto the step; a step
// counts as a change when any Add said so. Without memory for the step, the log is emptied,
// the saved state can no longer be reached (the edit went on without its step), and the
// rest of the step is ignored.
void BeginUndoStep(UndoLog& log);
void AddToUndoStep(UndoLog& log, const void* bytes, std::size_t size, bool marksChange);
enum class StepRecorded { Nothing, Recorded, OutOfMemory };
// Nothing when no byte was added: the key changed nothing and makes no step. A recorded step
// drops every step that could have been redone.
StepRecorded EndUndoStep(UndoLog& log);
// The step being recorded, none before its first byte; and dropping what it holds, for an
// owner that finds the changes cancel out (the step then ends as Nothing).
const UndoStep* StepBeingRecorded(const UndoLog& log);
void DropStepBeingRecorded(UndoLog& log);

// The step that undo would take back, and the one redo would make again; none when there is
// nothing to do.
const UndoStep* StepToUndo(const UndoLog& log);
const UndoStep* StepToRedo(const UndoLog& log);

enum class UndoOutcome { Nothing, Done, OutOfMemory };

// Undoes or redoes one step with Apply(const UndoStep&) -> bool, which changes the document
// and returns false when it could not finish for want of memory, after taking back what it
// had changed: a step is applied whole or not at all. The history then stays where it was
// (OutOfMemory), less any steps the heap took back meanwhile; the step being applied is
// never one of those.
template <typename Apply>
UndoOutcome UndoWith(UndoLog& log, Apply&& apply);
template <typename Apply>
UndoOutcome RedoWith(UndoLog& log, Apply&& apply);

// The ordering of reclaim: a test may ask the heap's hook directly. True when a step was
// given back.
bool ReclaimOldestUndoStep(std::size_t size);

// A step written as an array of plain records of one type.
template <typename Record>
void AddRecordToUndoStep(UndoLog& log, const Record& record, bool marksChange) {
  static_assert(std::is_trivially_copyable_v<Record>);
  AddToUndoStep(log, &record, sizeof(Record), marksChange);
}
template <typename Record>
std::size_t RecordCount(const UndoStep& step) {
  return step.size / sizeof(Record);
}
template <typename Record>
Record RecordAt(const UndoStep& step, std::size_t index) {
  Record record;
  std::memcpy(&record, step.bytes().data() + index * sizeof(Record), sizeof(Record));
  return record;
}

// Bytes the histories hold on the heap, together.
std::size_t UndoBytesHeld();

// ---- Implementation of the templates ----

void StepUndone(UndoLog& log);
void StepRedone(UndoLog& log);
void AbandonUndoLog(UndoLog& log);

// Applies Step (none: nothing to do) and, when it went through whole, moves the log's
// position with Moved; a step that could not be applied leaves the position as it was.
template <typename Apply>
UndoOutcome ApplyUndoStep(UndoLog& log, const UndoStep* step, void (*moved)(UndoLog&),
                          Apply& apply) {
  if (step == nullptr) return UndoOutcome::Nothing;
  log.applying = step;
  const bool whole = apply(*step);
  log.applying = nullptr;
  if (!whole) return UndoOutcome::OutOfMemory;
  moved(log);
  return UndoOutcome::Done;
}

template <typename Apply>
UndoOutcome UndoWith(UndoLog& log, Apply&& apply) {
  return ApplyUndoStep(log, StepToUndo(log), StepUndone, apply);
}

template <typename Apply>
UndoOutcome RedoWith(UndoLog& log, Apply&& apply) {
  return ApplyUndoStep(log, StepToRedo(log), StepRedone, apply);
}
