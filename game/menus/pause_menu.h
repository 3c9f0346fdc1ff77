#pragma once

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/life.h"

namespace game {

class GoPlay;
class Shoot;

/// The level's pause panel: stops the fire control, and offers resume, the
/// main menu and the shop.
class PauseMenu : public engine::Component {
 public:
  // ----- shared run flag -----
  /// Lowered whenever a level's pause menu is created, so a level left
  /// through the panel does not leave the next one "paused".
  static inline bool GameIsPaused = false;

  /// Triggers "Open" and "Close".
  engine::Ref<engine::Animator> anime;
  engine::Ref<GoPlay> fader;
  engine::Ref<Shoot> shoot;

  /// The pause button.
  void OpenResumeMenu();
  void Pause();
  void Resume();
  void OpenMainMenu();
  void OpenShop();
  /// The panel's Main Menu or Shop button was pressed: the level fades out.
  bool leavingLevel() const { return leavingLevel_; }

  void onCreate() override;
  void onDestroy() override;
  bool onMessage(std::string_view operation) override;

 private:
  bool leavingLevel_ = false;
};

/// Animation events of the pause panel that freeze and release game time.
class PauseMenuaddOn : public engine::Component {
 public:
  void SetTimeScaleFreez();
  void SetTimeScaleAction();

  bool onMessage(std::string_view operation) override;
};

}  // namespace game
