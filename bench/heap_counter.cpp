// Counts heap allocations by replacing the C allocator's entry points (and
// operator new, which goes through them), so that what the libraries
// allocate in C (SDL's surfaces and textures, the font renderer's glyphs) is
// counted beside the game's own. Linked into the benchmark programs only,
// never into the game or the tests; the blocks come from glibc's own
// allocator under its internal names.

#include "bench/heap_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

std::atomic<std::uint64_t> heapAllocations{0};

void counted() { heapAllocations.fetch_add(1, std::memory_order_relaxed); }

void* alignedBlock(std::size_t alignment, std::size_t size) {
  counted();
  return __libc_memalign(alignment, size == 0 ? 1 : size);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  counted();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  counted();
  return __libc_calloc(count, size);
}
// a block made larger may move: counted as a new one; one freed by size 0 is not
void* realloc(void* block, std::size_t size) {
  if (!block || size != 0) counted();
  return __libc_realloc(block, size);
}
void free(void* block) { __libc_free(block); }
void* aligned_alloc(std::size_t alignment, std::size_t size) { return alignedBlock(alignment, size); }
void* memalign(std::size_t alignment, std::size_t size) { return alignedBlock(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  void* block = alignedBlock(alignment, size);
  if (!block) return 12;  // ENOMEM
  *out = block;
  return 0;
}

}  // extern "C"

namespace {

void* newBlock(std::size_t size, std::size_t alignment = 0) {
  if (size == 0) size = 1;
  if (alignment > alignof(std::max_align_t)) return alignedBlock(alignment, size);
  return malloc(size);
}

// Not inlined: where g++ sees new and free side by side it reports them as mismatched.
[[gnu::noinline]] void releaseBlock(void* block) noexcept { __libc_free(block); }

}  // namespace

void* operator new(std::size_t size) {
  if (void* block = newBlock(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return newBlock(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return newBlock(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  if (void* block = newBlock(size, static_cast<std::size_t>(alignment))) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return newBlock(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return newBlock(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept { releaseBlock(block); }
void operator delete[](void* block) noexcept { ::operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { ::operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { ::operator delete(block); }
void operator delete(void* block, std::align_val_t) noexcept { ::operator delete(block); }
void operator delete[](void* block, std::align_val_t) noexcept { ::operator delete(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { ::operator delete(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { ::operator delete(block); }

std::uint64_t heapAllocationCount() { return heapAllocations.load(std::memory_order_relaxed); }
