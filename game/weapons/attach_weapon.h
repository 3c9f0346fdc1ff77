#pragma once

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"

namespace game {

/// Mounts a weapon on an attach point when the scene starts.
class AttachWeapon : public engine::Component {
 public:
  engine::Ref<engine::Object> attachPoint;
  engine::Ref<engine::Object> Weapon;

  void onStart() override;
};

}  // namespace game
