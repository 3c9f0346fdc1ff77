#include "scenes/showroom/showroom_props.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/anim/animator_def.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/fx/shape_renderer.h"
#include "engine/physics/collider.h"
#include "engine/services/saved_state.h"
#include "game/enemies/enemy_attck.h"
#include "game/enemies/enemy_health_script.h"
#include "game/enemies/player_health.h"
#include "game/state/stored_values.h"
#include "game/weapons/ammo_manager_script.h"
#include "game/weapons/bullet_script.h"
#include "game/weapons/gun.h"
#include "scenes/common/palette.h"
#include "scenes/common/world_objects.h"

namespace scenes::showroom {

namespace {

constexpr const char* kHeartsKey = "playerHealth";
constexpr glm::vec2 kWalkerSize{1.1f, 1.6f};
constexpr glm::vec2 kBulletSize{0.25f, 0.12f};

// The clips colour a child called "Look", the name sendOne gives the enemy's block, so the two
// must change together. Hit ends on the normal colour, so going back to Idle shows no jump. Dead
// can be entered from any state and has no transition out.
engine::AnimatorDef walkerAnimations() {
  engine::AnimatorDef def;
  def.state("Idle");
  def.state("Hit").clip(engine::ClipDef{}.color("Look", {{0, {1, 0.4f, 0.4f, 1}}, {0.25f, palette::kEnemy}}));
  def.state("Dead").clip(engine::ClipDef{}.color("Look", {{0, palette::kEnemy}, {0.8f, {0.3f, 0.3f, 0.3f, 1}}}));
  def.transition("Idle", "Hit").onTrigger("GetHit");
  def.transition("Hit", "Idle").onClipEnd();
  def.transitionFromAny("Dead").onTrigger("IsDead");
  return def;
}

}  // namespace

// travelled_ counts along the whole round trip and is folded back past the far end: with a length
// of 5.2, a travelled_ of 7 gives along = 10.4 - 7 = 3.4, on the way back. The early return also
// keeps a zero length out of fmod and the division.
void Shuttle::onUpdate() {
  const float length = glm::distance(from, to);
  if (length <= 0.0f || speed <= 0.0f) return;
  travelled_ = std::fmod(travelled_ + speed * time().deltaTime, 2.0f * length);
  const float along = travelled_ <= length ? travelled_ : 2.0f * length - travelled_;
  transform().setPosition(from + (to - from) * (along / length));
}

void GunRange::onUpdate() {
  clock_ += time().deltaTime;
  // The clock is not reset by the returns below, so the first shot after a reload comes as soon as
  // the gun is enabled and loaded.
  if (clock_ < interval) return;
  const engine::Object* holder = gun.get();
  const game::Gun* marker = holder ? holder->getComponent<game::Gun>() : nullptr;
  // a gun switched off is being reloaded
  if (!marker || !marker->enabled()) return;
  // Taken by reference, so the decrement lowers the manager's own count.
  int& magazine = game::AmmoManagerScript::bulletToggelBool ? game::AmmoManagerScript::CurrentBulletsInMag
                                                            : game::AmmoManagerScript::CurrentExplosiveBulletsInMag;
  if (magazine <= 0) return;
  --magazine;
  clock_ = 0.0f;
  fire();
}

void GunRange::fire() {
  const engine::Object* from = muzzle.get();
  if (!from) return;
  const float tilt = random().range(-spread, spread);
  // Multiplied on the right, the tilt turns the shot about the muzzle's own x axis, wherever the
  // gun points.
  const glm::quat turn = from->transform().rotation() * engine::Transform::fromEuler({tilt, 0.0f, 0.0f});
  engine::Object& bullet = world().createObject("Bullet");
  bullet.transform().setPosition(from->transform().position());
  bullet.transform().setRotation(turn);
  // drawn flat in the picture whatever way it flies
  engine::Object& look = makeBlock(
      world(),
      {.name = "BulletLook", .size = kBulletSize, .color = palette::kAccent, .drawOrder = 12, .parent = &bullet});
  look.transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  auto& script = bullet.addComponent<game::BulletScript>();
  script.decalHitWall = decal;
  script.bloodEffect = blood;
  script.floatInfrontOfWall = 0.05f;
}

// Walking sets x alone and hands y back unchanged, so a fall goes on. An enemy without EnemyAttck
// is treated like one whose behaviour is switched off.
void Walk::onUpdate() {
  const auto* behaviour = object().getComponent<game::EnemyAttck>();
  auto* body = object().getComponent<engine::Rigidbody>();
  if (!body) return;
  if (behaviour && behaviour->enabled()) {
    body->setVelocity({velocity, body->velocity().y});
  } else if (!stopped_) {
    // a blasted enemy stops where it is; the blast alone moves it from then on
    body->setVelocity({0.0f, 0.0f});
    stopped_ = true;
  }
}

// The first enemy leaves at once instead of after a full interval.
void WalkerGate::onStart() { sendOne(); }

void WalkerGate::onUpdate() {
  clock_ += time().deltaTime;
  if (clock_ < interval) return;
  clock_ = 0.0f;
  sendOne();
}

void WalkerGate::sendOne() {
  engine::World::BuildScope build(world());
  engine::Object& enemy = world().createObject("Walker" + std::to_string(++sent_));
  enemy.setTag("Enemy");
  enemy.transform().setPosition(transform().position());
  enemy.addComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = kWalkerSize});
  enemy.addComponent<engine::Rigidbody>(engine::RigidbodyDef{.freezeRotation = true});
  makeBlock(world(), {.name = "Look",
                      .size = kWalkerSize,
                      .color = palette::kEnemy,
                      .picture = "enemy",
                      .drawOrder = 3,
                      .parent = &enemy});
  enemy.addComponent<engine::Animator>(walkerAnimations());
  enemy.addComponent<game::EnemyHealthScript>();
  enemy.addComponent<game::EnemyAttck>();
  enemy.addComponent<Walk>().velocity = velocity;
}

void KeepStoredHearts::onCreate() { hearts_ = game::storedHearts(); }

void KeepStoredHearts::onDestroy() { engine::SavedState::SetInt(kHeartsKey, hearts_); }

}  // namespace scenes::showroom
