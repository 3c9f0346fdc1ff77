/*
 * Sums the running shakes into one offset and one turn per step, and writes rest pose plus offset
 * to the object's transform. Each step first compares the transform with what was last written, so
 * a move made elsewhere goes into the rest pose before the new offset lands on top. Every write to
 * the transform here must therefore refresh the written copies. Live shakes fill the first count_
 * entries of a fixed array, oldest first.
 */
#include "engine/fx/camera_shaker.h"

#include <algorithm>

#include "engine/core/noise.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/fx/fx_system.h"

namespace engine {

namespace {

// Float frame steps summed up may fall a hair short of a fade time that is a
// whole number of frames; the routine scheduler allows the same slack.
constexpr double kEndSlack = 1e-6;
constexpr std::uint64_t kSerialSeedMix = 0xD1B54A32D192ED03ull;
// The noise repeats every 256 units; start each shake somewhere else on it.
constexpr float kNoisePeriod = 256.0f;

float nonNegative(float value) { return value > 0.0f ? value : 0.0f; }  // NaN too

glm::quat turnAboutViewAxis(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

/// Centred noise in about -1 to 1.
float swing(float along, float lane) { return (perlinNoise(along, lane) - 0.5f) * 2.0f; }

}  // namespace

CameraShaker::CameraShaker(CameraShakerDef def) : def_(def) {}

void CameraShaker::shakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
  // Written as a negated comparison so that a NaN magnitude is turned away too.
  if (!(magnitude > 0.0f) || !isActiveAndEnabled()) return;
  // Seeded once, at the first shake: switching the shaker off and on carries the random sequence
  // on instead of repeating it.
  if (!seeded_) {
    seeded_ = true;
    random_.reseed(def_.seed != 0 ? def_.seed : object().serial() * kSerialSeedMix);
  }
  if (count_ == kMaxShakes) {
    // Shifting everything down one place drops the oldest shake and keeps the rest in age order.
    std::move(shakes_.begin() + 1, shakes_.end(), shakes_.begin());
    --count_;
  }
  Shake& shake = shakes_[count_++];
  shake.magnitude = magnitude;
  shake.roughness = nonNegative(roughness);
  shake.fadeIn = nonNegative(fadeInTime);
  shake.fadeOut = nonNegative(fadeOutTime);
  shake.elapsed = 0.0;
  shake.tick = random_.range(0.0f, kNoisePeriod);
  for (int lane = 0; lane < 4; ++lane) shake.lanes[lane] = random_.range(0.0f, kNoisePeriod);
}

void CameraShaker::setRestPosition(const glm::vec3& position) {
  restPosition_ = position;
  Transform& own = transform();
  own.setLocalPosition(offsetApplied_ ? position + positionOffset_ : position);
  // Recorded so that the next step does not take this write for an outside move.
  writtenPosition_ = own.localPosition();
}

void CameraShaker::advance(float dt) {
  // Must come before the new sums, because it subtracts the offsets applied by the previous step.
  adoptOutsideMoves();

  glm::vec3 offset(0.0f);
  float turn = 0.0f;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    Shake shake = shakes_[i];
    shake.elapsed += static_cast<double>(dt);
    const double length = static_cast<double>(shake.fadeIn) + static_cast<double>(shake.fadeOut);
    // A shake with both fade times 0 ends here on its first step, without moving anything.
    if (shake.elapsed + kEndSlack >= length) continue;  // over: dropped

    const float elapsed = static_cast<float>(shake.elapsed);
    float strength = 0.0f;
    // With fadeIn 0.5 and fadeOut 2, strength is 0.5 at 0.25 s, 1 at 0.5 s and back to 0.5 at 1.5
    // s.
    if (elapsed < shake.fadeIn)
      strength = elapsed / shake.fadeIn;
    else if (shake.fadeOut > 0.0f)
      strength = 1.0f - (elapsed - shake.fadeIn) / shake.fadeOut;
    strength = std::clamp(strength, 0.0f, 1.0f);

    shake.tick += dt * shake.roughness * def_.noiseRate;
    const float amount = shake.magnitude * strength;
    offset += glm::vec3(swing(shake.tick, shake.lanes.x), swing(shake.tick, shake.lanes.y),
                        swing(shake.tick, shake.lanes.z)) *
              def_.positionInfluence * amount;
    turn += swing(shake.tick, shake.lanes.w) * def_.rotationInfluence * amount;
    // kept never runs ahead of i, so this overwrites only entries already read, closing the gaps
    // left by finished shakes.
    shakes_[kept++] = shake;
  }
  count_ = kept;
  positionOffset_ = count_ > 0 ? offset : glm::vec3(0.0f);
  rotationOffset_ = count_ > 0 ? turn : 0.0f;
  apply();
}

// If rest x is 3 and the offset 0.1, a script adding 2 leaves the object at 5.1, and taking off
// the offset gives a new rest of 5. The turn is undone on the right because apply multiplies it on
// the right.
void CameraShaker::adoptOutsideMoves() {
  const Transform& own = transform();
  if (own.localPosition() != writtenPosition_)
    restPosition_ = offsetApplied_ ? own.localPosition() - positionOffset_ : own.localPosition();
  if (own.localRotation() != writtenRotation_)
    restRotation_ =
        offsetApplied_ ? own.localRotation() * glm::inverse(turnAboutViewAxis(rotationOffset_)) : own.localRotation();
}

void CameraShaker::apply() {
  Transform& own = transform();
  if (count_ > 0) {
    own.setLocalPosition(restPosition_ + positionOffset_);
    own.setLocalRotation(restRotation_ * turnAboutViewAxis(rotationOffset_));
    offsetApplied_ = true;
  } else {
    // assigned, not offset by zero: at rest means exactly at rest
    own.setLocalPosition(restPosition_);
    // The turn is undone once, when the last shake has gone; after that the rotation is left
    // alone.
    if (offsetApplied_) own.setLocalRotation(restRotation_);
    offsetApplied_ = false;
  }
  writtenPosition_ = own.localPosition();
  writtenRotation_ = own.localRotation();
}

// Whatever pose the object has now becomes the rest pose, with the written copies equal to it so
// the first step sees no outside move.
void CameraShaker::onEnable() {
  const Transform& own = transform();
  restPosition_ = writtenPosition_ = own.localPosition();
  restRotation_ = writtenRotation_ = own.localRotation();
  count_ = 0;
  positionOffset_ = glm::vec3(0.0f);
  rotationOffset_ = 0.0f;
  offsetApplied_ = false;
  FxSystem::add(FxSystem::of(world()).shakers_, *this);
}

void CameraShaker::onDisable() {
  // Emptying the list first sends apply down its rest branch, which takes the offset off the
  // object.
  count_ = 0;
  positionOffset_ = glm::vec3(0.0f);
  rotationOffset_ = 0.0f;
  apply();
  if (FxSystem* fx = world().module<FxSystem>()) FxSystem::remove(fx->shakers_, *this);
}

}  // namespace engine
