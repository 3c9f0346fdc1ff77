// Launchers and missiles: from an accepted tap to the ray hit that
// shoot_hits.cpp resolves.

#include <algorithm>
#include <glm/glm.hpp>
#include <optional>

#include "engine/core/world.h"
#include "engine/fx/camera.h"
#include "engine/fx/camera_shaker.h"
#include "engine/services/saved_state.h"
#include "game/audio/side_pan.h"
#include "game/state/stored_values.h"
#include "game/weapons/ripple_effect_script.h"
#include "game/weapons/shoot.h"

namespace game {

using engine::SavedState;

namespace {

constexpr float kTripleSpacing = 0.1f;  // seconds between the triple's missiles
constexpr float kBeamLifetime = 2.0f;
constexpr float kSwingPause = 1.0f;

// Points a kill scores with each launcher, created with its default on first use.
void loadPoints(const char* key, int defaultPoints, int& points) {
  if (!SavedState::HasKey(key)) SavedState::SetInt(key, defaultPoints);
  points = storedInt(key, defaultPoints);
}

}  // namespace

// Picks the firing path by comparing the chosen launcher with the three launcher models by object
// address, so a launcher that is none of them fires nothing. The triple path is a routine because
// its shots are spread over time; the other two fire within this call.
void Shoot::Shootas() {
  // An unset launcher matches no model, even a model the scene left empty:
  // a saved index out of range must fire nothing.
  engine::Object* launcher = missileLauncherToUse.get();
  if (!launcher) return;
  if (launcher == atomicMissileLauncher.get()) {
    FireAtomicCanonBlast(gunEndPoint);
  } else if (launcher == tripleThreadMissileLauncher.get()) {
    startRoutine(TripleShot());
  } else if (launcher == superSonicMissileLauncher.get()) {
    FireSuperSonicCanonBlast(gunEndPoint4);
  }
}

// Relative to the first missile, the others follow at 0.1 s and 0.2 s. Each casts its own ray when
// it fires, so a muzzle that has moved in between aims from its new place.
engine::Routine Shoot::TripleShot() {
  FireTripleCanonBlast(gunEndPoint1);
  co_await engine::WaitSeconds{kTripleSpacing};
  FireTripleCanonBlast1(gunEndPoint2);
  co_await engine::WaitSeconds{kTripleSpacing};
  FireTripleCanonBlast2(gunEndPoint3);
}

void Shoot::FireAtomicCanonBlast(engine::Ref<engine::Object> endPoint) { fireMissile(endPoint, Missile::Atomic); }
void Shoot::FireTripleCanonBlast(engine::Ref<engine::Object> endPoint) { fireMissile(endPoint, Missile::Triple); }
void Shoot::FireTripleCanonBlast1(engine::Ref<engine::Object> endPoint) { fireMissile(endPoint, Missile::Triple1); }
void Shoot::FireTripleCanonBlast2(engine::Ref<engine::Object> endPoint) { fireMissile(endPoint, Missile::Triple2); }
void Shoot::FireSuperSonicCanonBlast(engine::Ref<engine::Object> endPoint) {
  fireMissile(endPoint, Missile::SuperSonic);
}

Shoot::ShotRay Shoot::shotRay(const engine::Object& muzzle) const {
  // The shot runs along the whole barrel, from its foot beside the pivot:
  // from the mouth it would start past an enemy that stands beside the
  // platform, which then no shot could reach (one left so on the top floor
  // neither moves nor attacks again, and the level never ends).
  const glm::vec3 mouth = muzzle.transform().position();
  const glm::vec3 along = muzzle.transform().forward();
  const float barrel = std::max(0.0f, glm::dot(mouth - transform().position(), along));
  return {mouth - along * barrel, along, static_cast<float>(weaponRange) + barrel};
}

void Shoot::fireMissile(const engine::Ref<engine::Object>& endPoint, Missile missile) {
  if (missile == Missile::SuperSonic)
    if (RippleEffectScript* effects = ripple.get()) playOneShot(effects->deepHIT_SuperSonic);
  playOneShot(laserSound);

  if (missile == Missile::Triple1 || missile == Missile::Triple2) shakeCamera({1.0f, 1.0f, 0.1f, 0.5f});

  engine::Object* muzzle = endPoint.get();
  if (!muzzle) return;
  const ShotRay shot = shotRay(*muzzle);
  std::optional<engine::RayHit> hit =
      engine::PhysicsWorld::of(world()).raycast(shot.origin, shot.direction, shot.length);
  if (!hit) return;

  startRoutine(InstantiateMissle(*hit, endPoint));
  resolveHit(*hit, missile);
}

// Both parameters are taken by value because the routine outlives the call that started it; a
// reference to the caller's local hit would dangle after the pause.
engine::Routine Shoot::InstantiateMissle([[maybe_unused]] engine::RayHit hitInfo,
                                         engine::Ref<engine::Object> gunEndPointPosition) {
  StopCanonAnime();
  if (engine::Object* muzzle = gunEndPointPosition.get(); muzzle && laserToUse) {
    engine::Object& beam = world().spawn(*laserToUse, muzzle->transform().position(), muzzle->transform().rotation());
    // The removal is scheduled at once, so the beam's two seconds do not depend on the one-second
    // pause below.
    world().destroy(beam, kBeamLifetime);
  }
  co_await engine::WaitSeconds{kSwingPause};
  StartCanonAnime();
}

// A weapon name outside these three leaves scorePoints at its previous value.
void Shoot::ManageScorePoints() {
  if (currentWeapon == "atomicLauncher") {
    loadPoints("atomicDamage", 10, scorePoints);
  } else if (currentWeapon == "TripleLauncher") {
    loadPoints("tripleDamage", 60, scorePoints);
  } else if (currentWeapon == "SonicLauncher") {
    loadPoints("sonicDamage", 100, scorePoints);
  }
}

// Atomic, SuperSonic and the first triple missile share hitDamagelvl1.
int Shoot::damageOf(Missile missile) const {
  switch (missile) {
    case Missile::Triple1:
      return hitDamageTripleTwo;
    case Missile::Triple2:
      return hitDamageTripleThree;
    default:
      return hitDamagelvl1;
  }
}

// Without a main camera, or with one that carries no shaker, the shake is skipped.
void Shoot::shakeCamera(Shake shake) {
  engine::Camera* camera = engine::Camera::main(world());
  if (!camera) return;
  if (auto* shaker = camera->object().getComponent<engine::CameraShaker>())
    shaker->shakeOnce(shake.magnitude, shake.roughness, shake.fadeIn, shake.fadeOut);
}

// A shot and what it hits are heard on the side the launcher points to.
void Shoot::playOneShot(const std::string& clip) {
  engine::AudioSource* source = audioSource.get();
  if (!source) return;
  source->setPan(sidePan(LeftSide ? -1 : RightSide ? 1 : 0));
  source->playOneShot(clip);
}

}  // namespace game
