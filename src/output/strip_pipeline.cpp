#include "output/strip_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "base/memory.h"

namespace {

// The web page's build has no threads (a thread started there would end the program): its
// strips are all drawn by the caller, in order, to the same bytes.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreadsBuilt = false;
#else
constexpr bool kThreadsBuilt = true;
#endif

constexpr std::size_t kFirstStripBytes = 16 * 1024;

enum class SlotState : std::uint8_t { Empty, Made, Failed };

// What the workers and the writer share, under one lock.
struct Shared {
  std::mutex lock;
  std::condition_variable slotFreed;  // the writer wrote a strip, or the run stops
  std::condition_variable stripMade;  // a worker finished a strip
  int next = 0;                       // the next strip to begin
  int written = 0;                    // strips written
  bool stop = false;                  // begin no more strips
  std::vector<SlotState> slots;
};

void RunWorker(Shared& shared, const StripPipeline& pipeline, const StripMake& make, int worker) {
  for (;;) {
    int strip = 0;
    {
      std::unique_lock<std::mutex> hold(shared.lock);
      shared.slotFreed.wait(hold, [&] {
        return shared.stop || shared.next >= pipeline.strips ||
               shared.next - shared.written < pipeline.slots;
      });
      if (shared.stop || shared.next >= pipeline.strips) return;
      strip = shared.next++;
    }
    const bool made = make(worker, strip);
    {
      const std::lock_guard<std::mutex> hold(shared.lock);
      shared.slots[static_cast<std::size_t>(strip % pipeline.slots)] =
          made ? SlotState::Made : SlotState::Failed;
      if (!made) shared.stop = true;
    }
    shared.stripMade.notify_one();
  }
}

// The writer's side: strips in order as their slots fill. Every strip up to the first
// failure has been begun (strips are begun in order), so each wait ends.
StripRunResult WriteInOrder(Shared& shared, const StripPipeline& pipeline,
                            const StripWrite& write) {
  for (int strip = 0; strip < pipeline.strips; ++strip) {
    SlotState& slot = shared.slots[static_cast<std::size_t>(strip % pipeline.slots)];
    {
      std::unique_lock<std::mutex> hold(shared.lock);
      shared.stripMade.wait(hold, [&] { return slot != SlotState::Empty; });
      if (slot == SlotState::Failed) return {StripRunEnd::MakeFailed, strip};
    }
    const bool goOn = write(strip);
    {
      const std::lock_guard<std::mutex> hold(shared.lock);
      slot = SlotState::Empty;
      shared.written = strip + 1;
    }
    // One slot is free, so one worker can begin a strip: waking them all would only send
    // the rest back to sleep.
    shared.slotFreed.notify_one();
    if (!goOn) return {StripRunEnd::WriteStopped, strip};
  }
  return {StripRunEnd::Completed, pipeline.strips};
}

StripRunResult RunSerially(const StripPipeline& pipeline, const StripMake& make,
                           const StripWrite& write) {
  for (int strip = 0; strip < pipeline.strips; ++strip) {
    if (!make(0, strip)) return {StripRunEnd::MakeFailed, strip};
    if (!write(strip)) return {StripRunEnd::WriteStopped, strip};
  }
  return {StripRunEnd::Completed, pipeline.strips};
}

}  // namespace

int StripWorkers(const StripPipeline& pipeline) {
  if (!kThreadsBuilt) return 1;
  return std::max(1, std::min(pipeline.jobs, pipeline.strips));
}

int DefaultStripJobs() {
  if (!kThreadsBuilt) return 1;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores, 1, kMostDefaultJobs);
}

StripRunResult RunStripPipeline(const StripPipeline& given, const StripMake& make,
                                const StripWrite& write) {
  StripPipeline pipeline = given;
  const int workers = StripWorkers(pipeline);
  pipeline.slots = std::max(pipeline.slots, workers);
  if (workers == 1) return RunSerially(pipeline, make, write);
  Shared shared;
  shared.slots.assign(static_cast<std::size_t>(pipeline.slots), SlotState::Empty);
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(workers));
  for (int worker = 0; worker < workers; ++worker) {
    try {
      threads.emplace_back(RunWorker, std::ref(shared), std::cref(pipeline), std::cref(make),
                           worker);
    } catch (const std::system_error&) {
      break;  // the system has no more threads to give: the ones started do the work
    }
  }
  if (threads.empty()) return RunSerially(pipeline, make, write);
  const StripRunResult result = WriteInOrder(shared, pipeline, write);
  {
    const std::lock_guard<std::mutex> hold(shared.lock);
    shared.stop = true;
  }
  shared.slotFreed.notify_all();
  for (std::thread& thread : threads) thread.join();
  return result;
}

bool ReserveStripBytes(StripBytes& bytes, std::size_t extra) {
  if (bytes.capacity - bytes.size >= extra) return true;
  std::size_t capacity = std::max(bytes.capacity, kFirstStripBytes);
  while (capacity - bytes.size < extra) capacity *= 2;
  auto* grown = static_cast<std::uint8_t*>(HeapTryAlloc(capacity));
  if (grown == nullptr) return false;
  if (bytes.size > 0) std::memcpy(grown, bytes.data, bytes.size);
  HeapFree(bytes.data);
  bytes.data = grown;
  bytes.capacity = capacity;
  return true;
}

bool AppendStripBytes(StripBytes& bytes, const std::uint8_t* data, std::size_t size) {
  if (!ReserveStripBytes(bytes, size)) return false;
  if (size > 0) std::memcpy(bytes.data + bytes.size, data, size);
  bytes.size += size;
  return true;
}

void FreeStripBytes(StripBytes& bytes) {
  HeapFree(bytes.data);
  bytes = StripBytes{};
}
