#include "game/weapons/mashine_gun_lase.h"

#include "engine/core/world.h"
#include "game/weapons/turn_along.h"

namespace game {

void mashineGunLase::onUpdate() {
  timer += time().deltaTime;
  if (timer > fireRate) ShootLaser();
}

void mashineGunLase::ShootLaser() {
  engine::Object* muzzle = gunEndPoint.get();
  if (!muzzle) return;
  const engine::Transform& place = muzzle->transform();
  engine::RayHit hit;
  // With nothing in front the clock keeps running, so the turret fires in
  // the very frame something passes.
  if (!engine::Physics::raycast(world(), place.position(), place.forward(), kReach, hit)) return;
  startRoutine(InstantiateMissle(hit));
  InstantiateImpactEffectOther(hit);
  timer = 0.0f;
}

engine::Routine mashineGunLase::InstantiateMissle(engine::RayHit /*hitInfo*/) {
  if (const engine::Object* muzzle = gunEndPoint.get(); muzzle && laserBeaaam) {
    engine::Object& beam = world().spawn(*laserBeaaam, muzzle->transform().position(), muzzle->transform().rotation());
    // Our templates carry no transform of their own, so the scale the beam
    // template is given goes onto the copy, which is all it would change.
    beam.transform().setLocalScale(glm::vec3(kBeamScale));
    world().destroy(beam, kBeamLifetime);
  }
  co_await engine::WaitSeconds{1.0f};
}

void mashineGunLase::InstantiateImpactEffectOther(const engine::RayHit& hitInfo) {
  if (!impactEffectOther) return;
  engine::Object& impact = world().spawn(*impactEffectOther, hitInfo.point, turnForwardAlong(hitInfo.normal));
  world().destroy(impact, kImpactLifetime);
}

}  // namespace game
