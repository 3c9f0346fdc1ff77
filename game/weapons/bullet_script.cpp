/*
 * Casts a ray ahead in each update and picks the effect by the tag of the object hit, turning it
 * along the surface normal.
 */
#include "game/weapons/bullet_script.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/weapons/turn_along.h"

namespace game {

void BulletScript::onUpdate() {
  const engine::Transform& place = transform();
  engine::RayHit hit;
  // Clears the ignored bits from the full mask: ignoreLayer 4 is bit 2, so the ray passes through
  // layer 2.
  const bool met = engine::Physics::raycast(world(), place.position(), place.forward(), maxDistance, hit,
                                            engine::kAllLayers & ~ignoreLayer);
  if (met && decalHitWall) {
    if (hit.object->compareTag("LevelPart")) {
      world().spawn(*decalHitWall, hit.point + hit.normal * floatInfrontOfWall, turnForwardAlong(hit.normal));
      world().destroy(object());
    }
    if (hit.object->compareTag("Dummie")) {
      if (bloodEffect) world().spawn(*bloodEffect, hit.point, turnForwardAlong(hit.normal));
      world().destroy(object());
    }
  }
  if (met) world().destroy(object());
  world().destroy(object(), kLifetime);
}

}  // namespace game
