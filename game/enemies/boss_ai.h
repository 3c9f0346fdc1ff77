#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody.h"
#include "game/weapons/shoot.h"

namespace game {

/// One half of the boss: health, death, pinned position and the attack
/// requests raised by the player's misses on the boss floor.
class BossAI : public engine::Component {
 public:
  // ----- shared run flags -----
  static inline bool canAttckLeft = false;
  static inline bool canAttckRight = false;

  int startHealth = 100;
  int bossHealth = 0;
  int damageToTake = 100;
  bool deadBoss = false;
  /// Blast strength in hundreds.
  int power = 10;
  float radius = 15;
  /// Own rigid body, taken at creation when empty; may be absent.
  engine::Ref<engine::Rigidbody> bossRB;
  /// The player's fire control; its lastFloor is the boss floor.
  engine::Ref<Shoot> shoot;
  int lastFloorNum = 0;
  glm::vec3 startLPos{0.0f};
  glm::vec3 startRPos{0.0f};

  /// One hit on this half; ignored once it is dying.
  void ApplyBossDamage();
  bool BossDead() const { return deadBoss; }
  /// The miss rule: a miss on the boss floor asks the half on the launcher's side to attack.
  void CheckAttack();

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

 private:
  engine::Routine WaitAndDieBoss();
};

}  // namespace game
