/*
 * Drives one boss half: it holds its position, takes damage, notes when it may attack, and dies
 * with a blast. onStart records health, last floor and start position, which the later steps rely
 * on. Whether the object is the left or right half is read from its name.
 */
#include "game/enemies/boss_ai.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/run/move_upwards.h"

namespace game {

namespace {

// A case-sensitive substring test. Callers try "left" first, so a name containing both words
// counts as left.
bool nameHas(const engine::Object& object, const char* part) { return object.name().find(part) != std::string::npos; }

}  // namespace

void BossAI::onCreate() {
  if (!bossRB)
    if (auto* own = object().getComponent<engine::Rigidbody>()) bossRB = own->refAs<engine::Rigidbody>();
}

void BossAI::onStart() {
  deadBoss = false;
  damageToTake = 100;
  bossHealth = startHealth;
  canAttckLeft = false;
  canAttckRight = false;
  if (const Shoot* fireControl = shoot.get()) lastFloorNum = fireControl->lastFloor;
  log().print(lastFloorNum);
  if (nameHas(object(), "left"))
    startLPos = transform().position();
  else if (nameHas(object(), "right"))
    startRPos = transform().position();
}

void BossAI::onUpdate() {
  CheckAttack();
  if (bossHealth <= 0 || deadBoss) {
    deadBoss = true;
    startRoutine(WaitAndDieBoss());
  }
  // Pinned until removal, so the death blast only ever nudges the half
  // for one physics step before it is put back.
  if (nameHas(object(), "left"))
    transform().setPosition(startLPos);
  else if (nameHas(object(), "right"))
    transform().setPosition(startRPos);
}

void BossAI::CheckAttack() {
  // Goes on only on the last floor and after a miss; lowering the miss flag below makes one miss
  // count once.
  if (MoveUpwards::FloorNum != lastFloorNum || !Shoot::playerMissedLastShots) return;
  if (Shoot::LeftSide) canAttckLeft = true;
  if (Shoot::RightSide) canAttckRight = true;
  Shoot::playerMissedLastShots = false;
}

// With damageToTake at 100, a half with 250 health goes to 150, 50 and -50, dying on the third
// hit. Later hits are ignored.
void BossAI::ApplyBossDamage() {
  if (deadBoss) return;
  bossHealth -= damageToTake;
  if (bossHealth <= 0) {
    deadBoss = true;
    startRoutine(WaitAndDieBoss());
  }
}

// The blast comes 0.1 s after death and removal 2 s after that.
engine::Routine BossAI::WaitAndDieBoss() {
  co_await engine::WaitSeconds{0.1f};
  engine::Rigidbody* body = bossRB.get();
  if (!body) co_return;  // without a body the dead half stays
  body->addExplosionForce(static_cast<float>(power * 100), transform().position(), radius, 2.0f);
  co_await engine::WaitSeconds{2.0f};
  world().destroy(object());
}

}  // namespace game
