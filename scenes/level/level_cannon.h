#pragma once

#include "engine/core/world.h"
#include "scenes/level/level_hud.h"

namespace scenes::level {

/// The elevator platform and everything that rides on it.
struct CannonObjects {
  engine::Object* platform = nullptr;
  engine::Object* turret = nullptr;
  /// The swinging launcher, tagged "canon", with the cannon's component.
  engine::Object* canon = nullptr;
  engine::Object* heartMarker = nullptr;
  engine::Object* atomic = nullptr;
  engine::Object* triple = nullptr;
  engine::Object* sonic = nullptr;
  engine::Object* muzzles[5] = {};  // atomic, triple ×3, supersonic
  engine::Object* characters[3] = {};
  engine::Object* effects = nullptr;
};

/// The two boss halves of a boss level (empty elsewhere).
struct BossObjects {
  engine::Ref<engine::Object> left;
  engine::Ref<engine::Object> right;
};

CannonObjects buildCannon(engine::World& world);
/// Gives the cannon its templates, clips and the objects it drives.
void wireCannon(engine::World& world, const CannonObjects& cannon, const HudObjects& hud, const BossObjects& boss);

}  // namespace scenes::level
