#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/world.h"

namespace app {

/// Which targets the bot goes for first on a floor that has both.
enum class BotOrder { Any, BossFirst, EnemiesFirst };

bool parseBotOrder(std::string_view text, BotOrder& order);

/// Plays a level as a skilled player would: it holds a finger on the screen
/// while the shown launcher points at a target that a shot can hurt now and
/// the fire-readiness ring is full (or fills this frame), and lifts it
/// otherwise: a lifted finger still counts in the frame it leaves the
/// screen, so a finger held through a fast swing could fire past the target. It looks only at what a player sees (where
/// the launcher points, where the targets stand, which are still alive) and
/// acts only through input.
class LevelBot {
 public:
  explicit LevelBot(BotOrder order) : order_(order) {}
  /// Decides this frame's input; call before the frame is stepped.
  void beforeFrame(engine::World& world);

 private:
  BotOrder order_;
  bool pressing_ = false;
};

}  // namespace app
