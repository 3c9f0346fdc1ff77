#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace game {

/// The stairs of the first floors: a fail animation on the side where two
/// shots in a row have missed, on floor numbers 2 to 5.
class SetAnimationsFloors : public engine::Component {
 public:
  /// The object's own, found when the component is created; may be empty.
  engine::Ref<engine::Animator> anime;
  engine::Ref<engine::AudioSource> audioSource;
  std::string movingPlatformClip;
  // once-counters for floor numbers 2, 3, 4, 5
  int attemptLeft = 0;
  int attemptLeft1 = 0;
  int attemptLeft2 = 0;
  int attemptLeft3 = 0;
  int attemptRight = 0;
  int attemptRight1 = 0;
  int attemptRight2 = 0;
  int attemptRight3 = 0;

  /// Offered to the stairs animation, whose event calls it by name.
  void PlaySound();

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  bool onMessage(std::string_view operation) override;

 private:
  /// The side's once-counter for a floor number; nullptr off floors 2 to 5.
  int* attemptFor(bool left, int floorNum);
  engine::Routine ResetAttempts();
};

}  // namespace game
