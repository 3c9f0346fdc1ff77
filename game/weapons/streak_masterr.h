#pragma once

#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace game {

/// The streak meter: a slider that fills with the current kill streak, the
/// streak as a number, the level's longest streak and a three-stage animation.
class StreakMasterr : public engine::Component {
 public:
  // ----- designer-set references -----
  /// Its object carries the meter's animator ("streak1", "streak2", "streak3").
  engine::Ref<engine::Slider> streakMaster;
  engine::Ref<engine::Text> multiplierText;
  engine::Ref<engine::Text> longestStreakText;

  // ----- state -----
  int killStreak = 0;
  int longestStreakValue = 0;
  /// Enemies in the scene at its start; also the slider's maximum.
  int maxStreak = 0;
  /// Thresholds of the three animation stages.
  int a = 0;
  int b = 0;
  int c = 0;
  /// Taken from streakMaster's object when created; may stay empty.
  engine::Ref<engine::Animator> anime;

  // ----- operations -----
  void SetMaxStreakForLevel(engine::Slider* slider);
  void StreakMasterFX();
  /// The thresholds of a level scene; any other name leaves them unchanged.
  void SetAmountOfEfficiency(std::string_view level);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

 private:
  // The texts are rewritten only when their number changes.
  int shownStreak_ = -1;
  int shownLongest_ = -1;
};

}  // namespace game
