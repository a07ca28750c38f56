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

}  // namespace

void SetHeapBudget(std::size_t bytes) { budget = bytes; }
std::size_t HeapBudget() { return budget; }
void SetHeapErrorHook(HeapErrorHook hook) { errorHook = hook; }

void* HeapAlloc(std::size_t size) {
  if (size == 0) return nullptr;
  void* raw = nullptr;
  // The second test keeps the header from wrapping the request round to a tiny block.
  if (size <= MaxAvail() && size <= SIZE_MAX - sizeof(BlockHeader))
    raw = std::malloc(sizeof(BlockHeader) + size);
  if (raw == nullptr) {
    if (errorHook) errorHook(static_cast<std::uint32_t>(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size));
    return nullptr;
  }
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
