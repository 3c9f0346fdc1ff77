#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/menus/go_play.h"

namespace game {

// The level-select screen: greys out and padlocks the levels not yet unlocked.
class Levels : public engine::Component {
 public:
  engine::Ref<GoPlay> fader;
  // Button 0 is level 1; the screen has 21 of them.
  std::vector<engine::Ref<engine::Button>> levelButtons;
  engine::Ref<engine::Object> LockImglvl2;
  engine::Ref<engine::Object> LockImglvl3;
  engine::Ref<engine::Object> LockImglvl4;
  engine::Ref<engine::Object> LockImglvl5;
  engine::Ref<engine::Object> LockImglvl6;
  engine::Ref<engine::Object> LockImglvl7;
  engine::Ref<engine::Object> LockImglvl8;
  engine::Ref<engine::Object> LockImglvl9;
  engine::Ref<engine::Object> LockImglvl10;
  engine::Ref<engine::Object> LockImglvl11;
  engine::Ref<engine::Object> LockImglvl12;
  engine::Ref<engine::Object> LockImglvl13;
  engine::Ref<engine::Object> LockImglvl14;
  engine::Ref<engine::Object> LockImglvl15;
  engine::Ref<engine::Object> LockImglvl16;
  engine::Ref<engine::Object> LockImglvl17;
  engine::Ref<engine::Object> LockImglvl18;
  engine::Ref<engine::Object> LockImglvl19;
  engine::Ref<engine::Object> LockImglvl20;
  engine::Ref<engine::Object> LockImglvl21;

  void onCreate() override;

  void Select(std::string levelName);
  void SET_PREF_ResetLevel();

  // The padlock of level K (2 to 21); nullptr for any other K.
  engine::Ref<engine::Object>* lockImageOfLevel(int level);

 private:
  void refreshLocks();
};

}  // namespace game
