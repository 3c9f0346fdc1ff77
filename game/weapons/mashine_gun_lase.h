#pragma once

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/template_library.h"
#include "engine/physics/physics_world.h"

namespace game {

/// A self-firing laser turret for show: whenever its clock has run out and
/// something lies in front of its muzzle it shows a beam and an impact. It
/// deals no damage.
class mashineGunLase : public engine::Component {
 public:
  /// Reach of the turret's ray, scene units.
  static constexpr float kReach = 100.0f;
  /// Size the beam is given on all three axes.
  static constexpr float kBeamScale = 0.08f;
  static constexpr float kBeamLifetime = 2.0f;
  static constexpr float kImpactLifetime = 4.0f;

  /// The muzzle: position and forward direction. May be empty (nothing fires).
  engine::Ref<engine::Object> gunEndPoint;
  const engine::Template* impactEffectOther = nullptr;
  const engine::Template* laserBeaaam = nullptr;
  /// Seconds between two shots at the least.
  float fireRate = 0.3f;
  /// Seconds since the last shot.
  float timer = 0.0f;
  /// Kept for the designers; the reach is kReach.
  int weaponRange = 50;

  void ShootLaser();
  engine::Routine InstantiateMissle(engine::RayHit hitInfo);
  void InstantiateImpactEffectOther(const engine::RayHit& hitInfo);

  void onUpdate() override;
};

}  // namespace game
