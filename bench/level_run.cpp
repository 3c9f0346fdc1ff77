// The bot playing "Level21" headless from the first frame to the win: how
// many frames a second of wall time simulates, how many heap allocations the
// frames make that spawn nothing, and how much memory the process holds.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <string>

#include "app/game_session.h"
#include "app/level_bot.h"
#include "bench/heap_counter.h"
#include "engine/services/saved_state.h"
#include "game/run/move_upwards.h"
#include "game/state/shared_run_flags.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kFrameLimit = 60 * 600;  // far more than the win takes
constexpr int kFirstSecond = 60;

/// Resident memory now, in kilobytes (peak memory comes from getrusage).
long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_BotWinsLevel21(benchmark::State& state) {
  std::uint64_t frames = 0;
  std::uint64_t quietFrames = 0;
  std::uint64_t quietAllocations = 0;
  long rssAfterFirstSecond = 0;
  long rssAtWin = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::SavedState::OpenInMemory();
    game::resetSharedRunFlags();
    app::AppOptions options;
    options.headless = true;
    options.quiet = true;
    options.scene = "Level21";
    auto session = std::make_unique<app::GameSession>(options);
    std::string whyNot;
    session->start(whyNot);
    app::LevelBot bot(app::BotOrder::Any);
    engine::World& world = session->world();
    state.ResumeTiming();

    for (int frame = 0; frame < kFrameLimit && !game::MoveUpwards::levelCompleted; ++frame) {
      bot.beforeFrame(world);
      const std::uint64_t objectsBefore = world.objectsCreated();
      const std::uint64_t allocationsBefore = heapAllocationCount();
      world.step(kStep);
      // a frame that spawns nothing (no effect, no beam) should not touch the heap
      // the first second warms the pools up; steady play is what counts
      if (frame >= kFirstSecond && world.objectsCreated() == objectsBefore) {
        ++quietFrames;
        quietAllocations += heapAllocationCount() - allocationsBefore;
      }
      ++frames;
      if (frame == kFirstSecond) rssAfterFirstSecond = residentKilobytes();
    }
    rssAtWin = residentKilobytes();
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["frames_to_win"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["allocs_per_quiet_frame"] =
      quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0;
  state.counters["quiet_frames"] = static_cast<double>(quietFrames);
  state.counters["rss_after_1s_MB"] = static_cast<double>(rssAfterFirstSecond) / 1024.0;
  state.counters["rss_at_win_MB"] = static_cast<double>(rssAtWin) / 1024.0;
  state.counters["peak_MB"] = static_cast<double>(peakKilobytes()) / 1024.0;
}

BENCHMARK(BM_BotWinsLevel21)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
