#pragma once

#include <cstddef>

namespace engine {

/// Free lists for coroutine frames: the game starts routines every frame, and
/// a fresh heap allocation for each would dominate their cost. Frames are
/// sorted into 64-byte size classes; larger ones go to the heap. This is the
/// engine's one process-wide allocator (the main loop is single-threaded).
class FramePool {
 public:
  static void* allocate(std::size_t size);
  static void release(void* block, std::size_t size);
  /// Bytes the pool has taken from the heap so far (never given back).
  static std::size_t reservedBytes();
};

}  // namespace engine
