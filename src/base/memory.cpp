#include "base/memory.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Each block carries its size in front, so that frees give the budget back exactly.
struct alignas(std::max_align_t) BlockHeader {
  std::size_t size;
};

std::size_t budget = kDefaultHeapBudget;
std::size_t used = 0;
HeapErrorHook errorHook = nullptr;
HeapReclaimHook reclaimHook = nullptr;

}  // namespace

void SetHeapBudget(std::size_t bytes) { budget = bytes; }
std::size_t HeapBudget() { return budget; }
void SetHeapErrorHook(HeapErrorHook hook) { errorHook = hook; }
void SetHeapReclaimHook(HeapReclaimHook hook) { reclaimHook = hook; }

void* HeapAlloc(std::size_t size) {
  void* block = HeapTryAlloc(size);
  if (block == nullptr && size != 0 && errorHook)
    errorHook(static_cast<std::uint32_t>(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size));
  return block;
}

void* HeapTryAlloc(std::size_t size) {
  if (size == 0) return nullptr;
  // The second test keeps the header from wrapping the request round to a tiny block.
  if (size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
  while (size > MaxAvail() && reclaimHook != nullptr && reclaimHook(size)) {
  }
  void* raw = size <= MaxAvail() ? std::malloc(sizeof(BlockHeader) + size) : nullptr;
  if (raw == nullptr) return nullptr;
  auto* header = static_cast<BlockHeader*>(raw);
  header->size = size;
  used += size;
  return header + 1;
}

void HeapFree(void* block) {
  if (block == nullptr) return;
  auto* header = static_cast<BlockHeader*>(block) - 1;
  used -= header->size;
  std::free(header);
}

std::size_t MemAvail() { return used >= budget ? 0 : budget - used; }

// Blocks come from the system allocator, so the free part of the budget is never fragmented.
std::size_t MaxAvail() { return MemAvail(); }
