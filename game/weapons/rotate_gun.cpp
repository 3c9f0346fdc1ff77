/*
 * Starts one routine a frame that covers a share of the remaining turn, 0.02 s at speed 2 giving 4
 * percent, so the motion slows near the target.
 */
#include "game/weapons/rotate_gun.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

void RotateGun::onUpdate() { startRoutine(rotate()); }

engine::Routine RotateGun::rotate() {
  const glm::quat target = engine::Transform::fromEuler({0.0f, 0.0f, kTargetAngle});
  transform().setRotation(glm::slerp(transform().rotation(), target, time().deltaTime * rotationSpeed));
  co_await engine::WaitSeconds{1.0f};
}

}  // namespace game
