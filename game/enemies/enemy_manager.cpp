#include "game/enemies/enemy_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/enemies/enemy_health_script.h"
#include "game/run/move_upwards.h"
#include "game/weapons/shoot.h"

namespace game {

void EnemyManager::onTriggerEnter(engine::Object& other) {
  if (!other.compareTag("Enemy")) return;
  EnemyHealthScript* enemy = other.getComponent<EnemyHealthScript>();
  if (!enemy) return;
  log().write("Trigger ---> Enemy hit by launcher");

  const std::string& name = other.name();
  const bool left = name.find("left") != std::string::npos;
  if (!left && name.find("right") == std::string::npos) return;
  if (enemy->currentHealth <= 0) return;  // already dying

  MoveUpwards::killConfirmed = true;
  if (left) {
    Shoot::missedLeftShots = 0;
    Shoot::LeftShotHit = true;
    Shoot::LeftEnemyCount += 1;
  } else {
    Shoot::missedRightShots = 0;
    Shoot::RightShotHit = true;
    Shoot::RightEnemyCount += 1;
  }
  // The kill is already counted, so the enemy must die: an enemy given more
  // health than maxHealth would otherwise survive and could be counted again.
  enemy->ApplyDamage(std::max(enemy->maxHealth, enemy->health));
}

}  // namespace game
