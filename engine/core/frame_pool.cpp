#include "engine/core/frame_pool.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

namespace {

// Under AddressSanitizer a free block is poisoned, so that touching the frame
// of a routine that has ended is reported as it would be with plain new/delete.
void markFree([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_POISON_MEMORY_REGION(block, bytes);
#endif
}

void markInUse([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
  ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#endif
}

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClassCount = 32;  // frames up to 2 KiB are pooled
constexpr std::size_t kFirstChunkBlocks = 64;
// each further chunk of a class twice the last, up to this: a class that
// keeps growing reaches its peak in a few allocations, not in many
constexpr std::size_t kMostChunkBlocks = 1024;
constexpr std::size_t kChunksReserved = 64;

struct FreeBlock {
  FreeBlock* next;
};

struct PoolState {
  std::array<FreeBlock*, kClassCount> freeLists{};
  std::array<std::size_t, kClassCount> nextChunkBlocks{};
  std::vector<std::unique_ptr<std::byte[]>> chunks;
  std::size_t reserved = 0;

  PoolState() {
    nextChunkBlocks.fill(kFirstChunkBlocks);
    chunks.reserve(kChunksReserved);
  }
};

PoolState& state() {
  static PoolState pool;
  return pool;
}

// Rounds up to 64-byte steps counted from 0: sizes 1 to 64 give 0, 65 gives 1, 2048 gives 31. Size
// 0 wraps to a huge number, so callers test for it.
std::size_t classOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes - 1; }

}  // namespace

void* FramePool::allocate(std::size_t size) {
  std::size_t sizeClass = classOf(size);
  if (size == 0 || sizeClass >= kClassCount) return ::operator new(size);
  PoolState& pool = state();
  FreeBlock*& head = pool.freeLists[sizeClass];
  const std::size_t blockBytes = (sizeClass + 1) * kClassBytes;
  if (!head) {
    std::size_t& blocks = pool.nextChunkBlocks[sizeClass];
    const std::size_t chunkBlocks = blocks;
    blocks = std::min(blocks * 2, kMostChunkBlocks);
    auto chunk = std::make_unique<std::byte[]>(blockBytes * chunkBlocks);
    for (std::size_t i = 0; i < chunkBlocks; ++i) {
      auto* block = reinterpret_cast<FreeBlock*>(chunk.get() + i * blockBytes);
      block->next = head;
      head = block;
      markFree(block, blockBytes);
    }
    pool.reserved += blockBytes * chunkBlocks;
    pool.chunks.push_back(std::move(chunk));
  }
  FreeBlock* block = head;
  markInUse(block, blockBytes);
  head = block->next;
  return block;
}

void FramePool::release(void* block, std::size_t size) {
  std::size_t sizeClass = classOf(size);
  if (size == 0 || sizeClass >= kClassCount) {
    ::operator delete(block);
    return;
  }
  auto* freed = static_cast<FreeBlock*>(block);
  FreeBlock*& head = state().freeLists[sizeClass];
  freed->next = head;
  head = freed;
  markFree(freed, (sizeClass + 1) * kClassBytes);
}

std::size_t FramePool::reservedBytes() { return state().reserved; }

}  // namespace engine
