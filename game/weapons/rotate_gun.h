#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace game {

/// Eases its object towards 100 degrees about z, a little more each frame.
class RotateGun : public engine::Component {
 public:
  static constexpr float kTargetAngle = 100.0f;

  float rotationSpeed = 2.0f;

  void onUpdate() override;

 private:
  engine::Routine rotate();
};

}  // namespace game
