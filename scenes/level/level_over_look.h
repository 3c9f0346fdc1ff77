#pragma once

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "game/run/move_upwards.h"

namespace scenes::level {

/// Scene glue for the end of a level, won or lost.
/// - The pause button goes for good: resuming switches the cannon back on,
///   so a pause over the won screen or the game-over screen would let the
///   player fire on after the end; with the button gone neither a tap nor
///   Escape or P can pause.
/// - Once won, the HUD band opens: the won screen dims the HUD anyway, and
///   the fireworks burst over the won panel, where the band would hide them.
class LevelOverLook : public engine::Component {
 public:
  engine::Ref<engine::Object> pauseButton;
  /// Shown by the game-over flow when the hearts run out.
  engine::Ref<engine::Object> gameOverScreen;
  engine::Ref<engine::Object> hudBand;

  void onUpdate() override {
    const engine::Object* lost = gameOverScreen.get();
    const bool won = game::MoveUpwards::levelCompleted;
    if (!won && !(lost && lost->activeSelf())) return;
    if (engine::Object* button = pauseButton.get()) button->setActive(false);
    if (engine::Object* band = hudBand.get(); band && won) band->setActive(false);
  }
};

}  // namespace scenes::level
