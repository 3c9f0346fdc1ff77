/*
 * Applies damage to an enemy, reports the new health fraction to its listeners and plays out the
 * death. health is the authoritative value; currentHealth follows it each frame and is adjusted at
 * once on a hit, so listeners need not wait for the next update.
 */
#include "game/enemies/enemy_health_script.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace game {

EnemyHealthScript::EnemyHealthScript() {
  // The event is never empty, so invoking it needs no test.
  OnHealthPctChanged.add([](float) {});
}

void EnemyHealthScript::onCreate() {
  if (!anime)
    if (auto* own = object().getComponent<engine::Animator>()) anime = own->refAs<engine::Animator>();
  if (!rb)
    if (auto* own = object().getComponent<engine::Rigidbody>()) rb = own->refAs<engine::Rigidbody>();
}

void EnemyHealthScript::onEnable() { currentHealth = maxHealth; }

void EnemyHealthScript::onUpdate() {
  currentHealth = health;
  if (health <= 0) Dead();
}

void EnemyHealthScript::ApplyDamage(int damageToTake) {
  if (isDead) return;
  if (auto* animator = anime.get()) animator->setTrigger("GetHit");
  health -= damageToTake;
  // With 100 of 100 health, a hit of 30 reports 0.7; the next onUpdate copies the same 70 from
  // health.
  ModifyHealth(-damageToTake);
  if (health <= 0) Dead();
}

void EnemyHealthScript::ModifyHealth(int amount) {
  currentHealth += amount;
  OnHealthPctChanged.invoke(static_cast<float>(currentHealth) / static_cast<float>(maxHealth));
}

void EnemyHealthScript::Dead() {
  // Set before the one-second wait, so further hits are ignored while the death plays.
  isDead = true;
  if (auto* animator = anime.get()) animator->setTrigger("IsDead");
  startRoutine(WaitAndDie());
}

engine::Routine EnemyHealthScript::WaitAndDie() {
  co_await engine::WaitSeconds{1.0f};
  engine::Rigidbody* body = rb.get();
  if (!body) co_return;  // without a body the dead enemy stays where it fell
  body->addExplosionForce(power, transform().position(), radius, 3.0f);
  co_await engine::WaitSeconds{3.0f};
  world().destroy(object());
}

}  // namespace game
