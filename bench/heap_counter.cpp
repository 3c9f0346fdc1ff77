// Counts heap allocations by replacing the global operator new; linked into
// the benchmark programs only, never into the game or the tests.

#include "bench/heap_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::uint64_t> heapAllocations{0};

void* countedAllocation(std::size_t size, std::size_t alignment = 0) {
  heapAllocations.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;
  if (alignment > alignof(std::max_align_t))
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  return std::malloc(size);
}

// Not inlined: where g++ sees new and free side by side it reports them as mismatched.
[[gnu::noinline]] void releaseBlock(void* block) noexcept { std::free(block); }

}  // namespace

void* operator new(std::size_t size) {
  if (void* block = countedAllocation(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAllocation(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (void* block = countedAllocation(size, static_cast<std::size_t>(alignment))) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }

void operator delete(void* block) noexcept { releaseBlock(block); }
void operator delete[](void* block) noexcept { ::operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { ::operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { ::operator delete(block); }
void operator delete(void* block, std::align_val_t) noexcept { ::operator delete(block); }
void operator delete[](void* block, std::align_val_t) noexcept { ::operator delete(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { ::operator delete(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { ::operator delete(block); }

std::uint64_t heapAllocationCount() { return heapAllocations.load(std::memory_order_relaxed); }
