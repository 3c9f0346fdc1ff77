#pragma once

#include <array>

#include "engine/core/life.h"
#include "engine/core/template_library.h"
#include "engine/core/world.h"

namespace game {
class GameOverManager;
class GetMoreLives;
class GoPlay;
class PlayerHealth;
}  // namespace game

namespace scenes::level {

/// The player's part of the level screen: hearts, game over, more lives.
struct PlayerUiObjects {
  /// Left to right; they fill from the last one.
  std::array<engine::Object*, 4> hearts{};
  /// Text: the stored heart count.
  engine::Object* liveCount = nullptr;
  /// Text "-n" with an animator (trigger "lifePoint").
  engine::Object* loseLifePoint = nullptr;
  /// Parent of the spawned broken-heart effect.
  engine::Object* brokenHeartSpot = nullptr;
  const engine::Template* brokenHeart = nullptr;
  /// The game-over screen, with its animator (trigger "gameover").
  engine::Object* gameOverScreen = nullptr;
  /// Not under the screen it hides; carries the game-over sound's source.
  engine::Object* gameOverManager = nullptr;
  engine::Object* startOverButton = nullptr;
  engine::Object* menuButton = nullptr;
  engine::Object* moreLivesButton = nullptr;
  /// The more-lives panel, with its animator ("getMoreLives", "backout").
  engine::Object* moreLivesPanel = nullptr;
  engine::Object* moreLivesCloseButton = nullptr;
};

/// Builds the objects on the level's canvas (and the broken-heart template
/// in the world's library). Call inside the scene's build.
PlayerUiObjects buildLevelPlayerUi(engine::World& world, engine::Object& canvas);

struct PlayerUiComponents {
  game::PlayerHealth* health = nullptr;
  game::GameOverManager* gameOver = nullptr;
  game::GetMoreLives* moreLives = nullptr;
};

/// Puts the heart owner on `player` (tagged "Player"), the game-over flow
/// and the more-lives panel in place, and binds the buttons. `canon` carries
/// the cannon's Shoot. An empty fader leaves the two game-over buttons
/// without a scene change until GameOverManager::fader is set.
PlayerUiComponents wireLevelPlayerUi(const PlayerUiObjects& ui, engine::Object& player, engine::Object& canon,
                                     engine::Ref<game::GoPlay> fader = {});

}  // namespace scenes::level
