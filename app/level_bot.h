#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace app {

/// Which targets the bot goes for first on a floor that has both.
enum class BotOrder { Any, BossFirst, EnemiesFirst };

bool parseBotOrder(std::string_view text, BotOrder& order);

/// The won screen's button that leads on from a won level: to the next level,
/// or to the level select (whose "Level<N>Button" the chained bot clicks then).
inline constexpr std::string_view kLeaveWonLevelButton = "NextLevelButton";

/// Plays a level as a skilled player would: it holds a finger on the screen
/// while the shown launcher points at a target that a shot can hurt now and
/// the fire-readiness ring is full (or fills this frame), and lifts it
/// otherwise: a lifted finger still counts in the frame it leaves the
/// screen, so a finger held through a fast swing could fire past the target. It looks only at what a player sees (where
/// the launcher points, where the targets stand, which are still alive) and
/// acts only through input.
///
/// Chained, it goes on through the game's own buttons after every win: the
/// won screen's leave button, then on the level select the button of the
/// level after the last one won, until the last level is won.
class LevelBot {
 public:
  explicit LevelBot(BotOrder order, bool chained = false) : order_(order), chained_(chained) {}
  /// Decides this frame's input; call before the frame is stepped.
  void beforeFrame(engine::World& world);
  /// The highest level won in this run so far (0: none yet).
  int lastWonLevel() const { return lastWonLevel_; }
  /// A chained run is over: the last level is won.
  bool wonTheLastLevel() const;

 private:
  void aimAndFire(engine::World& world);
  void moveOn(engine::World& world);
  /// Clicks the named button once it has been on screen a moment, and again
  /// now and then while the scene stays (a click during a fade meets the fade).
  void clickWhenShown(engine::World& world, const std::string& buttonName);

  BotOrder order_;
  bool chained_;
  bool pressing_ = false;
  int lastWonLevel_ = 0;
  /// The scene the pending click belongs to, and when its button showed.
  std::string clickScene_;
  std::string clickButton_;
  double shownSince_ = -1.0;
  double lastClick_ = -1.0;
};

}  // namespace app
