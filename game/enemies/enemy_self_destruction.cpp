/*
 * Waits 0.3 seconds after an "Enemy" enters the trigger, then raises the static flag that
 * EnemyAttck::onUpdate answers with a step.
 */
#include "game/enemies/enemy_self_destruction.h"

#include "game/enemies/enemy_attck.h"

namespace game {

void enemySelfDestruction::onTriggerEnter(engine::Object& other) {
  if (other.compareTag("Enemy")) startRoutine(RaiseBaseHit());
}

engine::Routine enemySelfDestruction::RaiseBaseHit() {
  co_await engine::WaitSeconds{0.3f};
  EnemyAttck::_enemyAboutToHitBase = true;
}

}  // namespace game
