#pragma once
// The program heap. Every record, saved screen image and raster block is allocated here,
// against a budget, so that MemAvail and MaxAvail are truthful and every not-enough-memory
// path can be provoked by a test with a small budget. Any thread may allocate and free: the
// budget is kept exactly however the threads interleave.

#include <cstddef>
#include <cstdint>
#include <new>

// Called with the size of a request that cannot be satisfied; the request then yields null.
// Both hooks run on the thread that asked. The error hook may touch the screen, so code that
// allocates on several threads at once (the export's workers) asks with HeapTryAlloc; the
// reclaim hook locks what it touches, so that any thread may have the histories' memory.
using HeapErrorHook = void (*)(std::uint32_t size);

// Called when a request of Size bytes does not fit what is free: gives back memory the
// program can do without (the oldest steps of an undo history) and returns true when it
// freed anything, so that the request is tried again. False when there is nothing left to
// give, or when even all of it would not make room for Size bytes.
using HeapReclaimHook = bool (*)(std::size_t size);

inline constexpr std::size_t kDefaultHeapBudget = 16u * 1024u * 1024u;

void SetHeapBudget(std::size_t bytes);
std::size_t HeapBudget();
void SetHeapErrorHook(HeapErrorHook hook);
void SetHeapReclaimHook(HeapReclaimHook hook);

// Returns null (after calling the hook) when the budget cannot cover Size bytes, even after
// the reclaim hook has given back all it could.
// A request of 0 bytes yields null without calling the hook.
void* HeapAlloc(std::size_t size);
// HeapAlloc without the error hook, for memory whose lack the caller handles itself.
void* HeapTryAlloc(std::size_t size);
void HeapFree(void* block);

// Typed helpers for records: construct in heap memory, null when the heap is exhausted.
template <typename T, typename... Args>
T* HeapNew(Args&&... args) {
  void* p = HeapAlloc(sizeof(T));
  return p ? new (p) T(static_cast<Args&&>(args)...) : nullptr;
}
template <typename T>
void HeapDelete(T* record) {
  if (record == nullptr) return;
  record->~T();
  HeapFree(record);
}

// Total free bytes of the budget, and the largest block that one allocation can have.
std::size_t MemAvail();
std::size_t MaxAvail();
