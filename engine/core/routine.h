#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/frame_pool.h"
#include "engine/core/life.h"

namespace engine {

class Object;
class RoutineScheduler;

using RoutineId = std::uint64_t;

/// A timed routine: a coroutine that a component starts and that waits on
/// WaitSeconds (scaled game time), NextFrame or EndOfFrame. It belongs to the
/// starting component's object and ends with it (or when the object is
/// switched off). Write it as a member function returning Routine.
class Routine {
 public:
  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    Ref<Object> owner;
    LifeBlock* component = nullptr;  // retained while the routine lives
    RoutineId id = 0;
    bool cancelled = false;

    ~promise_type() {
      if (component) component->release();
    }
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }

    static void* operator new(std::size_t size) { return FramePool::allocate(size); }
    static void operator delete(void* block, std::size_t size) { FramePool::release(block, size); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine over to whoever will run it.
  Handle release() { return std::exchange(handle_, nullptr); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

/// Waits this many seconds of scaled game time (never ends while time is frozen).
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

/// Waits until the timed routines of the next frame run.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

/// Waits until the end of this frame (after drawing), whatever the time scale.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
