// Hit resolution: what a missile's ray met decides the outcome by its tag.

#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/enemies/boss_ai.h"
#include "game/enemies/enemy_health_script.h"
#include "game/results/manager.h"
#include "game/run/move_upwards.h"
#include "game/state/stored_values.h"
#include "game/weapons/ripple_effect_script.h"
#include "game/weapons/shoot.h"

namespace game {

using engine::SavedState;

namespace {

constexpr float kImpactLifetime = 4.0f;
constexpr float kSpecialLifetime = 3.0f;

void countUp(const char* key) { addToStored(key, 1); }

/// The shortest turn that carries the forward axis (+z) onto the unit normal.
/// Ray normals lie in the x–y plane, so the normal is never opposite +z.
glm::quat forwardAlong(const glm::vec3& normal) {
  const glm::vec3 forward(0.0f, 0.0f, 1.0f);
  const glm::vec3 axis = glm::cross(forward, normal);
  // The quaternion (1 + cos, axis · sin) points along the half-angle turn, so normalizing it gives
  // the rotation without any trigonometry. For a normal of (1, 0, 0) the dot product is 0 and the
  // axis (0, 1, 0), giving (0.707, 0, 0.707, 0) with w first: 90 degrees about y. A normal
  // opposite to +z would make all four parts 0 and leave no direction to turn.
  return glm::normalize(glm::quat(1.0f + glm::dot(forward, normal), axis.x, axis.y, axis.z));
}

// Bosses are matched by object name, so the reference need not be the very object that was hit. An
// unset reference matches nothing.
bool sameName(const engine::Object& target, const engine::Ref<engine::Object>& boss) {
  const engine::Object* named = boss.get();
  return named && named->name() == target.name();
}

}  // namespace

// Sorts the hit into enemy, boss or miss. A target that is already gone has no outcome at all, not
// even a miss. Since the follow-up missiles stop after the enemy case, one triple shot counts at
// most one miss.
void Shoot::resolveHit(const engine::RayHit& hit, Missile missile) {
  engine::Object* target = hit.objectRef.get();
  if (!target) return;
  if (target->compareTag("Enemy")) {
    enemyHit(hit, *target, missile);
    return;
  }
  // the second and third triple missiles resolve enemy hits only
  if (missile == Missile::Triple1 || missile == Missile::Triple2) return;
  if (target->compareTag("boss")) {
    bossHit(hit, *target, missile);
  } else {
    miss(hit, missile);
  }
}

// Effects come before the health check, so a missile that meets a dying enemy still shows its
// impact but scores nothing.
void Shoot::enemyHit(const engine::RayHit& hit, engine::Object& target, Missile missile) {
  EnemyHealthScript* enemy = target.getComponent<EnemyHealthScript>();
  if (!enemy) return;

  switch (missile) {
    case Missile::Atomic:
      InstantiateImpactEffectEnemy(hit);
      InstatiateExplosion(hit);
      playOneShot(EffectSoundHit());
      shakeCamera({4.0f, 4.0f, 0.1f, 1.0f});
      break;
    case Missile::SuperSonic:
      InstantiateImpactEffectEnemy(hit);
      InstatiateExplosion(hit);
      // The colour sound plays once for each time the flag is raised; other supersonic hits go
      // without it.
      if (diffSoundEffect) {
        playOneShot(EffectSoundHit());
        diffSoundEffect = false;
      }
      shakeCamera({5.0f, 5.0f, 0.15f, 1.3f});
      SpecialAttack(hit);
      break;
    case Missile::Triple:
      InstatiateExplosion(hit);
      playOneShot(EffectSoundHit());
      SpecialAttack(hit);
      break;
    case Missile::Triple1:
    case Missile::Triple2:
      break;
  }

  // Keeps a kill from being scored twice, for instance when the triple's missiles, 0.1 seconds
  // apart, meet the same enemy.
  if (enemy->health <= 0) return;  // already dying

  const bool followUp = missile == Missile::Triple1 || missile == Missile::Triple2;
  // A follow-up hit leaves the miss flags alone, so it can't wipe out a miss by the first missile
  // of the same triple shot.
  if (!followUp) {
    playerMissedShot = false;
    if (lastFloor == MoveUpwards::FloorNum) playerMissedLastShots = false;
  }
  countUp("totalHits");
  // With the default tuning a triple shot passes 100, then 40, then 40. The health read further
  // down decides whether this was a kill, so the damage has to be applied by the time the call
  // returns.
  enemy->ApplyDamage(damageOf(missile));
  if (missile == Missile::Triple) shakeCamera({4.0f, 4.0f, 0.1f, 0.5f});
  if (enemy->health > 0) return;

  MoveUpwards::killConfirmed = true;
  Manager::scoreValue = saturatingAdd(Manager::scoreValue, scorePoints);
  // The atomic missile shows the special effect on a kill only; the other two launchers have
  // already shown it on the hit.
  if (missile == Missile::Atomic) SpecialAttack(hit);
  killStreak = saturatingAdd(killStreak, 1);
  dead = true;
  // The side is where the launcher points, not where the enemy stands. A side's run of misses ends
  // with a kill there; a hit that leaves the enemy alive doesn't reset it.
  if (LeftSide) {
    missedLeftShots = 0;
    LeftShotHit = true;
    LeftEnemyCount += 1;
  } else if (RightSide) {
    missedRightShots = 0;
    RightShotHit = true;
    RightEnemyCount += 1;
  }
}

void Shoot::bossHit(const engine::RayHit& hit, engine::Object& target, Missile missile) {
  BossAI* boss = target.getComponent<BossAI>();
  // From any other floor the shot has no effect and doesn't count as a miss either.
  if (lastFloor != MoveUpwards::FloorNum) return;  // a boss is only hurt from the boss floor

  const bool triple = missile == Missile::Triple;
  const Shake leftShake = missile == Missile::Atomic ? Shake{3.0f, 3.0f, 0.1f, 1.0f}
                          : triple                   ? Shake{4.0f, 4.0f, 0.1f, 0.5f}
                                                     : Shake{6.0f, 6.0f, 0.1f, 1.2f};
  const Shake rightShake = triple ? Shake{4.0f, 4.0f, 0.2f, 0.5f} : leftShake;
  // The launcher's side and the boss's name must agree. The side flags exclude each other, so at
  // most one of these two calls runs.
  if (LeftSide && sameName(target, bossLeft) && boss) bossBlock(hit, *boss, missile, leftShake);
  if (RightSide && sameName(target, bossRight) && boss) bossBlock(hit, *boss, missile, rightShake);
}

void Shoot::bossBlock(const engine::RayHit& hit, BossAI& boss, Missile missile, Shake shake) {
  InstantiateImpactEffectEnemy(hit);
  InstatiateExplosion(hit);
  playOneShot(missile == Missile::Atomic ? hitSoundOther : hitSoundEnemy);
  shakeCamera(shake);
  // A defeated boss still shows the impact, but a further hit must not score the kill again.
  if (boss.bossHealth < 1) return;
  // The missile kind isn't passed on, so the launcher makes no difference to the damage call.
  boss.ApplyBossDamage();
  if (boss.bossHealth <= 0) {
    // Bosses have a flag of their own; killConfirmed stays untouched, so this kill doesn't trigger
    // the streak banner.
    MoveUpwards::bossKillConfirmed = true;
    Manager::scoreValue = saturatingAdd(Manager::scoreValue, scorePoints);
    killStreak = saturatingAdd(killStreak, 1);
  }
}

void Shoot::miss(const engine::RayHit& hit, Missile missile) {
  InstantiateImpactEffectOther(hit);
  InstatiateExplosion(hit);
  playerMissedShot = true;
  switch (missile) {
    case Missile::Atomic:
      shakeCamera({1.0f, 1.0f, 0.08f, 2.0f});
      break;
    case Missile::SuperSonic:
      shakeCamera({6.0f, 6.0f, 0.1f, 1.2f});
      break;
    // Of the triple's missiles only the first gets here, as resolveHit stops the other two.
    default:
      shakeCamera({2.0f, 2.0f, 0.13f, 0.5f});
      break;
  }
  if (lastFloor == MoveUpwards::FloorNum) playerMissedLastShots = true;
  valueForStars += 1;
  // Reads the points per kill again, so a value saved since the scene started takes effect from
  // here on.
  ManageScorePoints();
  countUp("totalMisses");
  // Ending the streak also brings the swing back to normal speed at the next update.
  killStreak = 0;
  if (LeftSide) {
    missedLeftShots += 1;
  } else if (RightSide) {
    missedRightShots += 1;
  }
  playOneShot(hitSoundOther);
}

// ----- effects -----

void Shoot::spawnEffect(const engine::Template* blueprint, const engine::RayHit& hit, bool alongNormal, float seconds) {
  if (!blueprint) return;
  const glm::quat rotation = alongNormal ? forwardAlong(hit.normal) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  engine::Object& effect = world().spawn(*blueprint, hit.point, rotation);
  world().destroy(effect, seconds);
}

void Shoot::InstantiateImpactEffectEnemy(const engine::RayHit& hitInfo) {
  spawnEffect(IMPACT_EFFECT(), hitInfo, true, kImpactLifetime);
}

void Shoot::InstatiateExplosion(const engine::RayHit& hitInfo) {
  spawnEffect(explosionToUse(), hitInfo, true, kImpactLifetime);
}

void Shoot::InstantiateImpactEffectOther(const engine::RayHit& hitInfo) {
  spawnEffect(impactEffectOther, hitInfo, true, kImpactLifetime);
}

// One saved value names the colour, so at most one of the five checks spawns something, and none
// does for an unknown value.
void Shoot::SpecialAttack(const engine::RayHit& hit) {
  CheckIfRed(hit);
  CheckIfGreen(hit);
  CheckIfBlue(hit);
  CheckIfPurple(hit);
  CheckIfGolden(hit);
}

void Shoot::CheckIfRed(const engine::RayHit& hit) {
  if (setImpactEffect_Color() == "RED") SpawnRedEffect(hit);
}
void Shoot::CheckIfGreen(const engine::RayHit& hit) {
  if (setImpactEffect_Color() == "GREEN") SpawnGreenEffect(hit);
}
void Shoot::CheckIfBlue(const engine::RayHit& hit) {
  if (setImpactEffect_Color() == "BLUE") SpawnBlueEffect(hit);
}
void Shoot::CheckIfPurple(const engine::RayHit& hit) {
  if (setImpactEffect_Color() == "PURPLE") SpawnPurpleEffect(hit);
}
void Shoot::CheckIfGolden(const engine::RayHit& hit) {
  if (setImpactEffect_Color() == "GOLDEN") SpawnGoldenEffect(hit);
}

void Shoot::SpawnRedEffect(const engine::RayHit& hit) {
  if (RippleEffectScript* effects = ripple.get())
    spawnEffect(effects->SkullExplosion_WhiteRed, hit, false, kSpecialLifetime);
}
void Shoot::SpawnGreenEffect(const engine::RayHit& hit) {
  if (RippleEffectScript* effects = ripple.get()) spawnEffect(effects->Virus_GreenDeath, hit, false, kSpecialLifetime);
}
void Shoot::SpawnBlueEffect(const engine::RayHit& hit) {
  if (RippleEffectScript* effects = ripple.get())
    spawnEffect(effects->ElectricEffect_Blue, hit, false, kSpecialLifetime);
}
void Shoot::SpawnPurpleEffect(const engine::RayHit& hit) {
  if (RippleEffectScript* effects = ripple.get())
    spawnEffect(effects->SkullEffect_Purple, hit, false, kSpecialLifetime);
}
void Shoot::SpawnGoldenEffect(const engine::RayHit& hit) {
  if (RippleEffectScript* effects = ripple.get()) spawnEffect(effects->MagicHit_Golden, hit, false, kSpecialLifetime);
}

// Blue and purple have clips of their own, held by the ripple component; without that component
// they fall silent rather than use hitSoundEnemy. Red, green, golden and unknown colours share
// hitSoundEnemy.
std::string Shoot::EffectSoundHit() {
  const std::string name = setImpactEffect_Color();
  RippleEffectScript* effects = ripple.get();
  if (name == "BLUE") return effects ? effects->electricSpark_Blue : std::string();
  if (name == "PURPLE") return effects ? effects->spellSound_Purple : std::string();
  return hitSoundEnemy;
}

const engine::Template* Shoot::IMPACT_EFFECT() {
  const std::string name = setImpactEffect_Color();
  // No final else: an unknown name falls through and returns the template chosen last, or nullptr
  // if there has been none.
  if (name == "RED")
    color_effect_to_use = impactEffectEnemy_Red;
  else if (name == "GREEN")
    color_effect_to_use = impactEffectEnemy_Green;
  else if (name == "BLUE")
    color_effect_to_use = impactEffectEnemy_Blue;
  else if (name == "PURPLE")
    color_effect_to_use = impactEffectEnemy_Purple;
  else if (name == "GOLDEN")
    color_effect_to_use = impactEffectEnemy_Golden;
  return color_effect_to_use;
}

const engine::Template* Shoot::explosionToUse() {
  // Goes by the saved index, not by missileLauncherToUse, which is chosen at creation. For index 2
  // without a ripple component there is no explosion; the common one doesn't step in.
  if (storedInt("currentWeaponIndex", 0) == 2) {
    RippleEffectScript* effects = ripple.get();
    return effects ? effects->superSonic_EffectBoom : nullptr;
  }
  return impactEffectExplosion;
}

// The numbering must stay in step with SetLaserBeaam, and the names with kOutlineColours and the
// comparisons in this file, or beam, outline and effects would show different colours.
std::string Shoot::setImpactEffect_Color() {
  switch (storedInt("CurrentLaser", 0)) {
    case 0:
      return "RED";
    case 1:
      return "GREEN";
    case 2:
      return "BLUE";
    case 3:
      return "PURPLE";
    case 4:
      return "GOLDEN";
    default:
      return "";
  }
}

}  // namespace game
