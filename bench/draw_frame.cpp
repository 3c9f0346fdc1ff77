// The busiest second of "Level21" as the bot plays it, drawn offscreen by
// SDL's software renderer at the default window size and at full size: the
// milliseconds a frame's drawing takes and the heap allocations it makes,
// beside the game logic of the very same frames. The frames before that
// second are drawn too (untimed), so every picture and text is already
// made: what is measured is steady play.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "bench/heap_counter.h"
#include "bench/level_play.h"
#include "engine/core/module.h"
#include "engine/core/world.h"
#include "game/run/move_upwards.h"
#include "platform/sdl/sdl_window.h"

namespace {

using bench::LevelPlay;

constexpr int kFramesPerSecond = 60;
constexpr int kFrameLimit = 60 * 600;  // far more than the win takes
// drawn before the measured second, so that the caches hold what it shows
// and have begun to free and reuse (texts and pictures are kept 120 frames)
constexpr int kWarmFrames = 300;

using Clock = std::chrono::steady_clock;

/// The second of the bot's game in which the most objects are made
/// (shots, beams, effects, pop-ups), the most alive deciding between equals:
/// where the most is drawn and changes. Found once, by a run without drawing.
int busiestSecond() {
  static const int second = [] {
    LevelPlay run("Level21");
    engine::World& world = run.world();
    std::pair<std::uint64_t, std::size_t> best{0, 0}, now{0, 0};
    int bestSecond = 0;
    for (int frame = 0; frame < kFrameLimit && !game::MoveUpwards::levelCompleted; ++frame) {
      const std::uint64_t before = world.objectsCreated();
      run.frame();
      now.first += world.objectsCreated() - before;
      now.second += world.objectCount();
      if ((frame + 1) % kFramesPerSecond == 0) {
        // the scene's own objects are made in its first frame: not play
        if (frame >= kFramesPerSecond && now > best) {
          best = now;
          bestSecond = frame / kFramesPerSecond;
        }
        now = {0, 0};
      }
    }
    return bestSecond;
  }();
  return second;
}

/// The floor a frame's drawing is measured against: SDL filling the whole
/// surface of that size once, in the format the game draws into.
class FullFrameFill {
 public:
  explicit FullFrameFill(glm::ivec2 size)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGB888)) {}
  ~FullFrameFill() { SDL_FreeSurface(surface_); }
  FullFrameFill(const FullFrameFill&) = delete;
  FullFrameFill& operator=(const FullFrameFill&) = delete;
  /// Seconds of one fill, the fastest of a few rounds (the floor, not the noise).
  double seconds() {
    constexpr int kRounds = 5, kFillsPerRound = 60;
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
      const Clock::time_point start = Clock::now();
      for (int i = 0; i < kFillsPerRound; ++i)
        SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, static_cast<Uint8>(i), 40, 90));
      best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count() / kFillsPerRound);
    }
    return best;
  }

 private:
  SDL_Surface* surface_;
};

/// Draws through the window backend and times only that.
class TimedDrawer : public engine::FrameDrawer {
 public:
  explicit TimedDrawer(engine::SdlPlatform& platform) : platform_(platform) {}
  void drawFrame(engine::World& world) override {
    const std::uint64_t madeBefore = made();
    const std::uint64_t allocationsBefore = heapAllocationCount();
    const Clock::time_point start = Clock::now();
    platform_.drawFrame(world);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    const std::uint64_t allocated = heapAllocationCount() - allocationsBefore;
    allocations += allocated;
    // a frame that shows nothing new: no line of text, no picture size or colour not drawn before
    if (made() == madeBefore) {
      ++steadyFrames;
      steadyAllocations += allocated;
    }
  }
  void restart() {
    seconds = 0.0;
    allocations = steadyFrames = steadyAllocations = 0;
  }
  double seconds = 0.0;
  std::uint64_t allocations = 0;
  std::uint64_t steadyFrames = 0;
  std::uint64_t steadyAllocations = 0;

 private:
  std::uint64_t made() const { return platform_.textTexturesMade() + platform_.pictureRastersMade(); }

  engine::SdlPlatform& platform_;
};

void BM_DrawBusiestSecondOfLevel21(benchmark::State& state) {
  engine::WindowOptions window;
  window.size = {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  window.offscreen = true;
  window.vsync = false;
  engine::SdlPlatform platform(window);
  if (!platform.ready()) {
    state.SkipWithError(platform.error().c_str());
    return;
  }
  const int first = busiestSecond() * kFramesPerSecond;
  double drawSeconds = 0.0, logicSeconds = 0.0;
  std::uint64_t drawAllocations = 0, logicAllocations = 0, frames = 0, textsMade = 0;
  std::uint64_t steadyFrames = 0, steadyAllocations = 0;
  FullFrameFill fill(window.size);
  double fillSeconds = 0.0;
  for (auto _ : state) {
    LevelPlay run("Level21");
    TimedDrawer drawer(platform);
    for (int frame = 0; frame < first; ++frame) run.frame(&platform, frame >= first - kWarmFrames ? &drawer : nullptr);
    drawer.restart();
    const std::uint64_t textsBefore = platform.textTexturesMade();
    double stepSeconds = 0.0;
    std::uint64_t stepAllocations = 0;
    for (int frame = 0; frame < kFramesPerSecond; ++frame) {
      run.beforeStep(&platform);
      const std::uint64_t allocationsBefore = heapAllocationCount();
      const Clock::time_point start = Clock::now();
      run.step(&drawer);
      stepSeconds += std::chrono::duration<double>(Clock::now() - start).count();
      stepAllocations += heapAllocationCount() - allocationsBefore;
    }
    state.SetIterationTime(drawer.seconds / kFramesPerSecond);
    drawSeconds += drawer.seconds;
    logicSeconds += stepSeconds - drawer.seconds;
    drawAllocations += drawer.allocations;
    logicAllocations += stepAllocations - drawer.allocations;
    frames += kFramesPerSecond;
    textsMade += platform.textTexturesMade() - textsBefore;
    steadyFrames += drawer.steadyFrames;
    steadyAllocations += drawer.steadyAllocations;
    // between the drawn seconds, so that both meet the machine in the same state
    fillSeconds += fill.seconds();
  }
  const double perFrame = frames ? 1.0 / static_cast<double>(frames) : 0.0;
  state.counters["draw_ms"] = drawSeconds * 1000.0 * perFrame;
  state.counters["logic_ms"] = logicSeconds * 1000.0 * perFrame;
  state.counters["draw_allocs"] = static_cast<double>(drawAllocations) * perFrame;
  state.counters["logic_allocs"] = static_cast<double>(logicAllocations) * perFrame;
  // a line of text not shown before is one texture, and an entry to keep it by
  state.counters["new_texts"] = static_cast<double>(textsMade) * perFrame;
  // steady play: the frames of that second that show nothing not shown before
  state.counters["steady_frames"] = static_cast<double>(steadyFrames) * perFrame;
  state.counters["steady_draw_allocs"] =
      steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0.0;
  state.counters["second"] = busiestSecond();
  // the floor and the drawing's ratio to it: the figure to compare across machines
  const double fillPerIteration = state.iterations() ? fillSeconds / static_cast<double>(state.iterations()) : 0.0;
  state.counters["fill_ms"] = fillPerIteration * 1000.0;
  state.counters["draw_per_fill"] = fillPerIteration > 0.0 ? drawSeconds * perFrame / fillPerIteration : 0.0;
}

// the time shown is the drawing of one frame; draw_ms says the same, logic_ms
// is the game's own step of those frames
BENCHMARK(BM_DrawBusiestSecondOfLevel21)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
