// The showroom running on its own for a minute of game time: the cost of a
// frame with the smoke tints' and the turning gun's routines at their full
// count (one started a frame each, alive 4 s and 1 s), and how many routines
// and objects are alive at the end.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/state/shared_run_flags.h"
#include "scenes/scene_table.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kWarmUp = 60 * 5;  // every routine count has reached its peak
constexpr int kFrames = 60 * 60;

void BM_ShowroomMinute(benchmark::State& state) {
  const engine::SceneTable table = scenes::makeSceneTable();
  std::size_t routines = 0;
  std::size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::SavedState::OpenInMemory();
    game::resetSharedRunFlags();
    auto world = std::make_unique<engine::World>(&table, engine::World::Options{.echoLog = false});
    world->loadSceneNow("Showroom");
    for (int frame = 0; frame < kWarmUp; ++frame) world->step(kStep);
    state.ResumeTiming();
    for (int frame = 0; frame < kFrames; ++frame) world->step(kStep);
    state.PauseTiming();
    routines = world->routines().liveCount();
    objects = world->objectCount();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["frames/s"] = benchmark::Counter(
      static_cast<double>(kFrames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["routines"] = static_cast<double>(routines);
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_ShowroomMinute)->Unit(benchmark::kMillisecond);

}  // namespace
