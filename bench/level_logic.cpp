// The game logic of a level as the bot plays it, in microseconds per frame:
// only the world's own step is timed (the bot's choice of input is not), from
// the second frame to the win. Prints one line per level, "LEVEL US FRAMES".
// bench/logic-ratio builds this same file against an earlier version of the
// game and runs both in turn, so that the ratio of the two is one run's.
//
//   level_logic [ROUNDS] [LEVEL ...]     (default: 3 Level21 Level1)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/level_bot.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/run/move_upwards.h"
#include "game/state/shared_run_flags.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kFrameLimit = 60 * 600;  // far more than any win takes

struct Played {
  double seconds = 0.0;
  int frames = 0;
};

Played play(const std::string& level) {
  engine::SavedState::OpenInMemory();
  game::resetSharedRunFlags();
  app::AppOptions options;
  options.headless = true;
  options.quiet = true;
  options.scene = level;
  auto session = std::make_unique<app::GameSession>(options);
  std::string whyNot;
  session->start(whyNot);
  app::LevelBot bot(app::BotOrder::Any);
  engine::World& world = session->world();
  Played played;
  using Clock = std::chrono::steady_clock;
  for (int frame = 0; frame < kFrameLimit && !game::MoveUpwards::levelCompleted; ++frame) {
    bot.beforeFrame(world);
    const Clock::time_point start = Clock::now();
    world.step(kStep);
    // the first frame starts every component of the scene: loading, not play
    if (frame == 0) continue;
    played.seconds += std::chrono::duration<double>(Clock::now() - start).count();
    ++played.frames;
  }
  session.reset();
  engine::SavedState::Close();
  return played;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::vector<std::string> levels;
  for (int i = 2; i < argc; ++i) levels.emplace_back(argv[i]);
  if (levels.empty()) levels = {"Level21", "Level1"};
  for (const std::string& level : levels) {
    // the fastest round: the floor of this machine, not its other work
    double best = 1e9;
    int frames = 0;
    for (int round = 0; round < rounds; ++round) {
      const Played played = play(level);
      frames = played.frames;
      if (played.frames > 0) best = std::min(best, played.seconds / played.frames);
    }
    std::printf("%s %.3f %d\n", level.c_str(), best * 1e6, frames);
  }
  return 0;
}
