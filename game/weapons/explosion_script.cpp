/*
 * Finds the player at creation and its health at start, then answers each enemy that enters the
 * trigger: its attack is switched off, the player is hurt, the enemy damaged, an explosion spawned
 * and the camera shaken.
 */
#include "game/weapons/explosion_script.h"

#include "engine/core/world.h"
#include "engine/fx/camera.h"
#include "engine/fx/camera_shaker.h"
#include "game/enemies/enemy_attck.h"
#include "game/enemies/enemy_health_script.h"
#include "game/enemies/player_health.h"

namespace game {

namespace {

struct Shake {
  float magnitude, roughness, fadeIn, fadeOut;
};
constexpr Shake kBlastShake{1.0f, 1.0f, 0.05f, 1.2f};

}  // namespace

void ExplosionScript::onCreate() {
  if (engine::Object* found = world().findWithTag("Player")) player = found->ref();
}

void ExplosionScript::onStart() {
  if (const engine::Object* found = player.get())
    if (auto* hearts = found->getComponent<PlayerHealth>()) playerHealth = hearts->refAs<PlayerHealth>();
}

void ExplosionScript::onTriggerEnter(engine::Object& other) {
  auto* behaviour = other.getComponent<EnemyAttck>();
  // The attack component is what marks an enemy; anything else passes through without effect. The
  // later steps are independent, so a missing health, player, template or camera skips that step
  // alone.
  if (!behaviour) return;
  behaviour->setEnabled(false);
  if (PlayerHealth* hearts = playerHealth.get()) hearts->TakeDamage(1, 1);
  if (auto* health = other.getComponent<EnemyHealthScript>()) health->ApplyDamage(kDamageToEnemy);
  if (const engine::Object* target = player.get(); target && explosion)
    world().spawn(*explosion, target->transform().position());
  if (engine::Camera* camera = engine::Camera::main(world()))
    if (auto* shaker = camera->object().getComponent<engine::CameraShaker>())
      shaker->shakeOnce(kBlastShake.magnitude, kBlastShake.roughness, kBlastShake.fadeIn, kBlastShake.fadeOut);
}

}  // namespace game
