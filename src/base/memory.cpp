#include "base/memory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Each block carries its size in front, so that frees give the budget back exactly.
struct alignas(std::max_align_t) BlockHeader {
  std::size_t size;
};

// Atomic, because the export's worker threads take their memory from this heap too.
std::atomic<std::size_t> budget = kDefaultHeapBudget;
std::atomic<std::size_t> used = 0;
std::atomic<HeapErrorHook> errorHook = nullptr;
std::atomic<HeapReclaimHook> reclaimHook = nullptr;

std::size_t Available(std::size_t inUse) {
  const std::size_t limit = budget.load();
  return inUse >= limit ? 0 : limit - inUse;
}

// Counts Size bytes as used if the budget still covers them, in one step, so that two
// threads can never both take the last bytes.
bool Reserve(std::size_t size) {
  std::size_t inUse = used.load();
  do {
    if (size > Available(inUse)) return false;
  } while (!used.compare_exchange_weak(inUse, inUse + size));
  return true;
}

}  // namespace

void SetHeapBudget(std::size_t bytes) { budget = bytes; }
std::size_t HeapBudget() { return budget; }
void SetHeapErrorHook(HeapErrorHook hook) { errorHook = hook; }
void SetHeapReclaimHook(HeapReclaimHook hook) { reclaimHook = hook; }

void* HeapAlloc(std::size_t size) {
  void* block = HeapTryAlloc(size);
  const HeapErrorHook hook = errorHook;
  if (block == nullptr && size != 0 && hook)
    hook(static_cast<std::uint32_t>(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size));
  return block;
}

void* HeapTryAlloc(std::size_t size) {
  if (size == 0) return nullptr;
  // The second test keeps the header from wrapping the request round to a tiny block.
  if (size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
  for (;;) {
    if (Reserve(size)) break;
    const HeapReclaimHook reclaim = reclaimHook;
    if (reclaim == nullptr || !reclaim(size)) return nullptr;
  }
  void* raw = std::malloc(sizeof(BlockHeader) + size);
  if (raw == nullptr) {
    used -= size;
    return nullptr;
  }
  auto* header = static_cast<BlockHeader*>(raw);
  header->size = size;
  return header + 1;
}

void HeapFree(void* block) {
  if (block == nullptr) return;
  auto* header = static_cast<BlockHeader*>(block) - 1;
  used -= header->size;
  std::free(header);
}

std::size_t MemAvail() { return Available(used); }

// Blocks come from the system allocator, so the free part of the budget is never fragmented.
std::size_t MaxAvail() { return MemAvail(); }
