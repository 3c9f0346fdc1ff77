#pragma once

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/ui/button.h"

namespace game {

class HandleMainMenu;

/// Desktop keys for the level's pause button: Escape, P or a game pad's
/// Start presses it, as a click would (nothing happens while the button is
/// not interactable).
class PauseKeys : public engine::Component {
 public:
  engine::Ref<engine::Button> pauseButton;

  void onUpdate() override;
};

/// Escape on the main menu opens the exit dialog, and closes it again.
class ExitDialogKey : public engine::Component {
 public:
  engine::Ref<HandleMainMenu> menu;

  void onUpdate() override;
};

}  // namespace game
