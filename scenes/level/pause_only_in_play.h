#pragma once

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "game/run/move_upwards.h"

namespace scenes::level {

/// Scene glue: takes the pause button away for good once the level is over,
/// won or lost. Resuming switches the cannon back on, so a pause over the
/// won screen or the game-over screen would let the player fire on after
/// the end; with the button gone neither a tap nor Escape or P can pause.
class PauseOnlyInPlay : public engine::Component {
 public:
  engine::Ref<engine::Object> pauseButton;
  /// Shown by the game-over flow when the hearts run out.
  engine::Ref<engine::Object> gameOverScreen;

  void onUpdate() override {
    const engine::Object* lost = gameOverScreen.get();
    if (!game::MoveUpwards::levelCompleted && !(lost && lost->activeSelf())) return;
    if (engine::Object* button = pauseButton.get()) button->setActive(false);
  }
};

}  // namespace scenes::level
