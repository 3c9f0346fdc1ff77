/*
 * Fires a volley from three muzzles whenever enough frame time has built up. Each muzzle casts its
 * own ray, and only a hit brings a beam at the muzzle and an impact at the point struck. Both
 * spawned objects are given their removal time as soon as they appear.
 */
#include "game/weapons/triple_laser_turrent.h"

#include "engine/core/world.h"
#include "game/weapons/turn_along.h"

namespace game {

void TripleLaserTurrent::onUpdate() {
  timer += time().deltaTime;
  if (timer >= fireRate) {
    FireCanonBlast(firePoint);
    FireCanonBlast1(firePoint1);
    FireCanonBlast2(firePoint2);
    // Time beyond fireRate is dropped, so an update fires at most one volley. With frames of 0.2
    // s, volleys come every 0.6 s, not every 0.5 s.
    timer = 0.0f;
  }
}

void TripleLaserTurrent::FireCanonBlast(const engine::Ref<engine::Object>& gunEndPoint) { fireFrom(gunEndPoint); }

void TripleLaserTurrent::FireCanonBlast1(const engine::Ref<engine::Object>& gunEndPoint) { fireFrom(gunEndPoint); }

void TripleLaserTurrent::FireCanonBlast2(const engine::Ref<engine::Object>& gunEndPoint) { fireFrom(gunEndPoint); }

void TripleLaserTurrent::fireFrom(const engine::Ref<engine::Object>& gunEndPoint) {
  const engine::Object* muzzle = gunEndPoint.get();
  if (!muzzle) return;
  engine::RayHit hit;
  // A muzzle with nothing within kReach shows no beam at all.
  if (!engine::Physics::raycast(world(), muzzle->transform().position(), muzzle->transform().forward(), kReach, hit))
    return;
  log().print("I've hitted : ", hit.object->name());
  startRoutine(InstantiateMissle(hit, gunEndPoint));
  InstantiateImpactEffectOther(hit);
}

engine::Routine TripleLaserTurrent::InstantiateMissle(engine::RayHit /*hitInfo*/,
                                                      engine::Ref<engine::Object> gunEndPoint) {
  if (const engine::Object* muzzle = gunEndPoint.get(); muzzle && missile) {
    engine::Object& beam = world().spawn(*missile, muzzle->transform().position(), muzzle->transform().rotation());
    world().destroy(beam, kBeamLifetime);
  }
  co_await engine::WaitSeconds{1.0f};
}

void TripleLaserTurrent::InstantiateImpactEffectOther(const engine::RayHit& hitInfo) {
  if (!impactEffectOther) return;
  engine::Object& impact = world().spawn(*impactEffectOther, hitInfo.point, turnForwardAlong(hitInfo.normal));
  world().destroy(impact, kImpactLifetime);
}

}  // namespace game
