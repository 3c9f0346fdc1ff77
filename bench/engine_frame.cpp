// One frame of the engine core under the load a level puts on it, beside
// the same amount of bare work (virtual calls, coroutine resumes and pooled
// coroutine starts) without the world, so the engine's share can be read
// off one run. Heap allocations are counted by replacing the global
// operator new in this program only.

#include <benchmark/benchmark.h>

#include <atomic>
#include <coroutine>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/heap_counter.h"
#include "engine/core/frame_pool.h"
#include "engine/core/world.h"

namespace {

constexpr int kObjects = 300;
constexpr int kStartersPerFrame = 166;  // a third of the routines alive in steady state
constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 240;
constexpr int kCountedFrames = 600;

/// A per-frame step with a little arithmetic on its own fields.
template <int Kind>
class Worker : public engine::Component {
 public:
  void onUpdate() override {
    value_ = value_ * 0.999f + step_;
    step_ += 0.0001f * Kind;
  }

 private:
  float value_ = 0.0f;
  float step_ = 1.0f;
};

/// Does the same arithmetic and starts one routine every frame; the routines
/// wait by frame, by end of frame or by seconds and last 2 to 4 frames, 3 on
/// average, so that about 500 are alive at the end of each frame.
class Starter : public engine::Component {
 public:
  explicit Starter(int index) : tick_(index) {}

  void onUpdate() override {
    value_ = value_ * 0.999f + step_;
    const int kind = tick_ % 3;
    const int frames = 2 + (tick_ / 3) % 3;
    ++tick_;
    startRoutine(pulse(kind, frames));
  }

 private:
  engine::Routine pulse(int kind, int frames) {
    switch (kind) {
      case 0:
        for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
        break;
      case 1:
        // the first end of frame is this one's, so one more to last as long
        for (int i = 0; i <= frames; ++i) co_await engine::EndOfFrame{};
        break;
      default:
        co_await engine::WaitSeconds{(static_cast<float>(frames) - 0.5f) * kDt};
        break;
    }
    step_ += 0.0001f;
  }

  int tick_;
  float value_ = 0.0f;
  float step_ = 1.0f;
};

std::unique_ptr<engine::World> levelLikeWorld() {
  engine::World::Options options;
  options.echoLog = false;
  auto world = std::make_unique<engine::World>(nullptr, options);
  // three components an object: two workers, then a starter or a third worker
  for (int i = 0; i < kObjects; ++i) {
    engine::Object& object = world->createObject("Thing");
    object.addComponent<Worker<1>>();
    object.addComponent<Worker<2>>();
    if (i < kStartersPerFrame)
      object.addComponent<Starter>(i);
    else
      object.addComponent<Worker<3>>();
  }
  return world;
}

void BM_EngineFrame(benchmark::State& state) {
  auto world = levelLikeWorld();
  for (int i = 0; i < kWarmUpFrames; ++i) world->step(kDt);

  const std::uint64_t before = heapAllocationCount();
  for (int i = 0; i < kCountedFrames; ++i) world->step(kDt);
  const std::uint64_t allocations = heapAllocationCount() - before;

  for (auto _ : state) world->step(kDt);

  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / kCountedFrames;
  state.counters["live_routines"] = static_cast<double>(world->routines().liveCount());
  state.counters["pool_KiB"] = static_cast<double>(engine::FramePool::reservedBytes()) / 1024.0;
}
BENCHMARK(BM_EngineFrame);

// ----- the same work without the world -----

class BareUpdate {
 public:
  virtual ~BareUpdate() = default;
  virtual void update() = 0;
};

template <int Kind>
class BareWorker : public BareUpdate {
 public:
  void update() override {
    value_ = value_ * 0.999f + step_;
    step_ += 0.0001f * Kind;
  }

 private:
  float value_ = 0.0f;
  float step_ = 1.0f;
};

/// A coroutine with nothing but a pooled frame.
struct BareRoutine {
  struct promise_type {
    BareRoutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    static void* operator new(std::size_t size) { return engine::FramePool::allocate(size); }
    static void operator delete(void* block, std::size_t size) { engine::FramePool::release(block, size); }
  };
  std::coroutine_handle<promise_type> handle;
};

BareRoutine forever(int* counter) {
  for (;;) {
    co_await std::suspend_always{};
    ++*counter;
  }
}

BareRoutine once(int* counter) {
  co_await std::suspend_always{};
  ++*counter;
}

void BM_BareLoop(benchmark::State& state) {
  constexpr int kResumed = 500;
  std::vector<std::unique_ptr<BareUpdate>> updates;
  for (int i = 0; i < kObjects; ++i) {
    updates.push_back(std::make_unique<BareWorker<1>>());
    updates.push_back(std::make_unique<BareWorker<2>>());
    updates.push_back(std::make_unique<BareWorker<3>>());
  }
  int counter = 0;
  std::vector<std::coroutine_handle<BareRoutine::promise_type>> alive;
  for (int i = 0; i < kResumed; ++i) alive.push_back(forever(&counter).handle);

  const std::uint64_t before = heapAllocationCount();
  std::uint64_t frames = 0;
  for (auto _ : state) {
    for (auto& update : updates) update->update();
    for (auto handle : alive) handle.resume();
    for (int i = 0; i < kStartersPerFrame; ++i) {
      auto started = once(&counter).handle;
      started.resume();
      started.destroy();
    }
    ++frames;
  }
  const std::uint64_t allocations = heapAllocationCount() - before;
  benchmark::DoNotOptimize(counter);
  for (auto handle : alive) handle.destroy();

  state.counters["virtual_calls"] = static_cast<double>(updates.size());
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_BareLoop);

}  // namespace
