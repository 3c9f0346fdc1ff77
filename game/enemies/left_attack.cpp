/*
 * Runs the laser attack shared by both boss halves, and the left half's timing. While its request
 * flag or the other half's help flag is up, a living left half starts a combo once its timer
 * passes five seconds, and a dead one raises its own help flag instead. The combo waits a second,
 * calls FireLaser and then lowers the request. FireLaser settles the hit, damage and impact
 * effects at once and leaves only the visible beam to a routine.
 */
#include "game/enemies/left_attack.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "game/enemies/boss_ai.h"
#include "game/enemies/player_health.h"
#include "game/enemies/right_attack.h"
#include "game/run/move_upwards.h"

namespace game {

namespace {

constexpr float kLaserReach = 20.0f;

// A rotation whose forward axis (+z) points along `direction`.
glm::quat facing(const glm::vec3& direction) {
  const glm::vec3 forward = glm::normalize(direction);
  glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward);
  // A direction along world up makes the first cross product vanish, so +z stands in. For a floor
  // normal (0, 1, 0) this gives right = (-1, 0, 0), and the cross product below gives up = (0, 0,
  // 1).
  if (glm::length(right) < 1e-6f) right = glm::cross(glm::vec3(0, 0, 1), forward);
  right = glm::normalize(right);
  return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

}  // namespace

// ----- shared by both halves -----

void BossHalfAttack::onCreate() {
  if (auto* own = object().getComponent<engine::AudioSource>()) audioSource = own->refAs<engine::AudioSource>();
  if (auto* own = object().getComponent<BossAI>()) bossAI = own->refAs<BossAI>();
}

void BossHalfAttack::onStart() { startPos = transform().position(); }

bool BossHalfAttack::ownHalfDead() const {
  // Without a BossAI the half counts as alive and keeps attacking.
  const BossAI* own = bossAI.get();
  return own && own->bossHealth <= 0;
}

void BossHalfAttack::LookAtPlayer() {
  const BossAI* own = bossAI.get();
  const Shoot* fireControl = own ? own->shoot.get() : nullptr;
  // With lastFloor 10 the half starts turning at FloorNum 9.
  if (!fireControl || MoveUpwards::FloorNum < fireControl->lastFloor - 1) return;
  if (const engine::Object* target = Player.get()) transform().lookAt(target->transform().position());
}

void BossHalfAttack::FireLaser(engine::Ref<engine::Object> gunEnd) {
  if (engine::AudioSource* source = audioSource.get()) source->playOneShot(laserSound);
  const engine::Object* muzzle = gunEnd.get();
  if (!muzzle) return;  // no muzzle: nothing to aim from
  const glm::vec3 from = muzzle->transform().position();
  const glm::quat aim = muzzle->transform().rotation();
  std::optional<engine::RayHit> hit =
      engine::PhysicsWorld::of(world()).raycast(from, muzzle->transform().forward(), kLaserReach);
  // A miss ends here: the sound has played, but no beam, damage or effect follows.
  if (!hit) return;
  startRoutine(ShootLaser(from, aim));
  const engine::Object* struck = hit->objectRef.get();
  log().print("I ", object().name(), " have hitted : ", struck ? struck->name() : std::string());
  if (struck && (struck->compareTag("targetPlayer") || struck->compareTag("Platform")))
    if (PlayerHealth* hearts = PlayerHealth::instance.get()) hearts->TakeDamage(1, 1);
  const glm::quat alongNormal = facing(hit->normal);
  for (const engine::Template* blueprint : {impactEffectBoss, explosionHit}) {
    if (!blueprint) continue;
    engine::Object& effect = world().spawn(*blueprint, hit->point, alongNormal);
    world().destroy(effect, 4.0f);
  }
}

// Position and rotation are taken by value because a routine can outlive the caller's locals.
engine::Routine BossHalfAttack::ShootLaser(glm::vec3 position, glm::quat rotation) {
  if (laserBeaam) {
    engine::Object& beam = world().spawn(*laserBeaam, position, rotation);
    world().destroy(beam, 2.0f);
  }
  co_return;
}

// ----- the left half -----

void LeftAttack::onUpdate() {
  time += world().time().deltaTime;
  // The timer also runs while no flag is up, so a request after a long pause starts a combo in the
  // same frame.
  if (BossAI::canAttckLeft || RightAttack::IamDeadCanYouHelp) {
    if (ownHalfDead()) {
      IamDeadCanYouHelp = true;
    } else if (time > 5.0f) {
      // The request stays up during the combo's one-second wait, so this reset is what keeps the
      // next frames from starting further combos.
      time = 0.0f;
      RightAttack::IamDeadCanYouHelp = false;
      startRoutine(BossAttackCombo());
    }
  }
  LookAtPlayer();
}

engine::Routine LeftAttack::BossAttackCombo() {
  co_await engine::WaitSeconds{1.0f};
  FireLaser(gunEndPoint);
  BossAI::canAttckLeft = false;
}

void LeftAttack::DisableAnime() {
  if (engine::Animator* controller = anime.get()) controller->setEnabled(false);
}

bool LeftAttack::onMessage(std::string_view operation) {
  if (operation != "DisableAnime") return false;
  DisableAnime();
  return true;
}

}  // namespace game
