#pragma once

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

class GoPlay;
class PlayerHealth;
class Shoot;

/// The game-over flow of a level scene: stops the enemies and the cannon,
/// brings up the game-over screen, and offers a new start or the main menu.
/// Sits on an object of its own: it hides `gameOverGUI` when created.
class GameOverManager : public engine::Component {
 public:
  // ----- shared run flags -----
  /// The game is over: raised by the heart owner while the stored hearts are
  /// at zero, lowered by the game-over routine and when a manager is created.
  static inline bool gameOver = false;
  static bool GameOver() { return gameOver; }

  /// The game-over screen's controller (trigger "gameover"); while empty the
  /// screen never comes up.
  engine::Ref<engine::Animator> anime;
  engine::Ref<Shoot> shoot;
  engine::Ref<GoPlay> fader;
  engine::Ref<PlayerHealth> health;
  engine::Ref<engine::Object> gameOverGUI;
  std::string aClip_gameOverSound;
  /// The own audio source, taken at scene start.
  engine::Ref<engine::AudioSource> gameOverSound;
  /// Times the game-over sound was played in this scene.
  int counter = 0;
  /// The objects tagged "Enemy" found at the last check.
  std::vector<engine::Ref<engine::Object>> enemies;

  void StartOver();
  void GoToMenu();
  /// Bound to the button that offers more lives; does nothing by itself.
  void GetMoreLives() {}

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

 private:
  engine::Routine EndGameInStyle();
};

}  // namespace game
