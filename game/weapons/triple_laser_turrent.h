#pragma once

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/template_library.h"
#include "engine/physics/physics_world.h"

namespace game {

/// A self-firing turret with three muzzles that fire together at a fixed
/// rate, whether or not anything is in front. It deals no damage.
class TripleLaserTurrent : public engine::Component {
 public:
  static constexpr float kReach = 100.0f;
  static constexpr float kBeamLifetime = 2.0f;
  static constexpr float kImpactLifetime = 4.0f;

  /// The three muzzles; an empty one does not fire.
  engine::Ref<engine::Object> firePoint;
  engine::Ref<engine::Object> firePoint1;
  engine::Ref<engine::Object> firePoint2;
  /// The beam template.
  const engine::Template* missile = nullptr;
  const engine::Template* impactEffectOther = nullptr;
  /// Seconds since the last volley.
  float timer = 0.0f;
  /// Seconds between two volleys; fixed.
  const float fireRate = 0.5f;

  void FireCanonBlast(const engine::Ref<engine::Object>& gunEndPoint);
  void FireCanonBlast1(const engine::Ref<engine::Object>& gunEndPoint);
  void FireCanonBlast2(const engine::Ref<engine::Object>& gunEndPoint);
  engine::Routine InstantiateMissle(engine::RayHit hitInfo, engine::Ref<engine::Object> gunEndPoint);
  void InstantiateImpactEffectOther(const engine::RayHit& hitInfo);

  void onUpdate() override;

 private:
  /// What each of the three fire operations does with its own muzzle.
  void fireFrom(const engine::Ref<engine::Object>& gunEndPoint);
};

}  // namespace game
