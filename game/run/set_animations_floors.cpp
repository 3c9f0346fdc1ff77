/*
 * Plays a stairs animation when one side has gathered two or more misses on the first floors. Each
 * update checks left and then right: the floor number picks a once-counter, and a counter still at
 * 0 lets the trigger fire. Every firing also starts a timer that later clears the counters, so
 * misses that still stand can play the animation again. The sound is separate and is played on
 * request by message.
 */
#include "game/run/set_animations_floors.h"

#include <string>

#include "engine/core/object.h"
#include "game/run/move_upwards.h"
#include "game/weapons/shoot.h"

namespace game {

namespace {
constexpr float kResetSeconds = 10.0f;
}

void SetAnimationsFloors::onCreate() {
  if (auto* own = object().getComponent<engine::Animator>()) anime = own->refAs<engine::Animator>();
  if (auto* own = object().getComponent<engine::AudioSource>()) audioSource = own->refAs<engine::AudioSource>();
  attemptLeft = attemptLeft1 = attemptLeft2 = attemptLeft3 = 0;
  attemptRight = attemptRight1 = attemptRight2 = attemptRight3 = 0;
}

void SetAnimationsFloors::onStart() {
  if (engine::Animator* animator = anime.get()) animator->setTrigger("SecondStairs");
}

int* SetAnimationsFloors::attemptFor(bool left, int floorNum) {
  switch (floorNum) {
    case 2:
      return left ? &attemptLeft : &attemptRight;
    case 3:
      return left ? &attemptLeft1 : &attemptRight1;
    case 4:
      return left ? &attemptLeft2 : &attemptRight2;
    case 5:
      return left ? &attemptLeft3 : &attemptRight3;
    default:
      return nullptr;
  }
}

void SetAnimationsFloors::onUpdate() {
  for (bool left : {true, false}) {
    const int misses = left ? Shoot::missedLeftShots : Shoot::missedRightShots;
    if (misses < 2) continue;
    int* attempt = attemptFor(left, MoveUpwards::FloorNum);
    if (!attempt || *attempt != 0) continue;
    // floor number 2 plays the stairs' first fail animation of that side
    const std::string trigger =
        std::string("SecondAttemptFail") + (left ? "Left" : "Right") + std::to_string(MoveUpwards::FloorNum - 1);
    // On floor number 3 the left side sends "SecondAttemptFailLeft2"; the attempt is counted even
    // without an animator.
    if (engine::Animator* animator = anime.get()) animator->setTrigger(trigger);
    *attempt += 1;
    startRoutine(ResetAttempts());
  }
}

engine::Routine SetAnimationsFloors::ResetAttempts() {
  co_await engine::WaitSeconds{kResetSeconds};
  // Both sides and all four floors are cleared, whichever one started the wait: with left fired at
  // 0 s and right at 6 s, both are open again at 10 s.
  attemptLeft = attemptLeft1 = attemptLeft2 = attemptLeft3 = 0;
  attemptRight = attemptRight1 = attemptRight2 = attemptRight3 = 0;
}

void SetAnimationsFloors::PlaySound() {
  if (engine::AudioSource* source = audioSource.get()) source->playOneShot(movingPlatformClip);
}

bool SetAnimationsFloors::onMessage(std::string_view operation) {
  if (operation != "PlaySound") return false;
  PlaySound();
  return true;
}

}  // namespace game
