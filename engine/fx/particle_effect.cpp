#include "engine/fx/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/fx/fx_system.h"

namespace engine {

namespace {
// Mixed into object serials so that neighbouring objects get unrelated streams.
constexpr std::uint64_t kSerialSeedMix = 0xA24BAED4963EE407ull;
// Float frame steps summed up may fall a hair short of a time that is a whole
// number of frames; the routine scheduler allows the same slack.
constexpr double kEndSlack = 1e-6;
// A frame far longer than the cycle plays this many cycles at most.
constexpr int kMaxCyclesPerStep = 64;
}  // namespace

ParticleEffect::ParticleEffect(ParticleEffectDef def) : def_(std::move(def)) {
  def_.maxParticles = std::max(def_.maxParticles, 0);
  def_.burstCount = std::max(def_.burstCount, 0);
  particles_.reserve(static_cast<std::size_t>(def_.maxParticles));
}

void ParticleEffect::play() {
  if (emitting_) return;
  emitting_ = true;
  cycleTime_ = 0.0;
  rateCarry_ = 0.0f;
  emit(def_.burstCount);
}

void ParticleEffect::stop() { emitting_ = false; }

void ParticleEffect::clear() { particles_.clear(); }

void ParticleEffect::simulate(float dt) {
  if (dt <= 0.0f) return;  // frozen time holds every particle where it is

  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += static_cast<double>(dt);
    if (p.age + kEndSlack >= static_cast<double>(p.lifetime)) {
      // order among particles is not a drawing promise, so fill the gap from the back
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity.y -= def_.gravity * dt;
    p.position += p.velocity * dt;
    const float life = static_cast<float>(p.age) / p.lifetime;
    p.color.a = def_.fadeOut ? p.startAlpha * (1.0f - life) : p.startAlpha;
    p.size = p.startSize * (1.0f + (def_.endSizeScale - 1.0f) * life);
    ++i;
  }

  if (!emitting_) return;
  const double duration = std::max(static_cast<double>(def_.duration), 0.0);
  double remaining = static_cast<double>(dt);
  // a long frame may cross several cycle ends, each with its burst
  for (int cycles = 0; emitting_ && remaining > 0.0 && cycles < kMaxCyclesPerStep; ++cycles) {
    const double gap = duration - cycleTime_;
    const bool reachesEnd = remaining + kEndSlack >= gap;
    const double inCycle = reachesEnd ? std::max(gap, 0.0) : remaining;
    rateCarry_ += std::max(def_.emissionRate, 0.0f) * static_cast<float>(inCycle);
    const float whole = std::floor(rateCarry_);
    rateCarry_ -= whole;
    emit(static_cast<int>(whole));
    remaining -= inCycle;
    if (!reachesEnd) {
      cycleTime_ += inCycle;
    } else if (!def_.looping || duration <= 0.0) {
      emitting_ = false;
    } else {
      cycleTime_ = 0.0;
      emit(def_.burstCount);
    }
  }
}

void ParticleEffect::emit(int count) {
  if (count <= 0 || def_.lifetime <= 0.0f) return;
  if (!seeded_) {
    seeded_ = true;
    random_.reseed(def_.seed != 0 ? def_.seed : object().serial() * kSerialSeedMix);
  }
  const glm::vec3 origin = transform().position();
  const glm::vec2 direction = emitDirection();
  const float baseAngle = std::atan2(direction.y, direction.x);
  const float halfSpread = glm::radians(std::clamp(def_.spreadAngle, 0.0f, 360.0f)) * 0.5f;
  const std::size_t cap = static_cast<std::size_t>(def_.maxParticles);
  for (int n = 0; n < count && particles_.size() < cap; ++n) {
    const float angle = baseAngle + random_.range(-halfSpread, halfSpread);
    Particle& p = particles_.emplace_back();
    p.position = origin;
    p.velocity = glm::vec3(std::cos(angle), std::sin(angle), 0.0f) * def_.startSpeed;
    p.color = def_.startColor;
    p.startAlpha = def_.startColor.a;
    p.size = p.startSize = def_.startSize;
    p.age = 0.0;
    p.lifetime = def_.lifetime;
  }
}

glm::vec2 ParticleEffect::emitDirection() const {
  // Impact effects are turned to face along a surface normal, which lies in
  // the plane; an unturned effect faces into the depth and emits upwards.
  const glm::vec3 forward = transform().forward();
  if (glm::dot(glm::vec2(forward), glm::vec2(forward)) > 1e-6f) return glm::normalize(glm::vec2(forward));
  const glm::vec3 up = transform().up();
  if (glm::dot(glm::vec2(up), glm::vec2(up)) > 1e-6f) return glm::normalize(glm::vec2(up));
  return {0.0f, 1.0f};
}

void ParticleEffect::onEnable() {
  FxSystem::add(FxSystem::of(world()).effects_, *this);
  if (def_.playOnAwake) play();
}

void ParticleEffect::onDisable() {
  // a hidden effect shows nothing when it comes back but what it emits anew
  emitting_ = false;
  particles_.clear();
  if (FxSystem* fx = world().module<FxSystem>()) FxSystem::removeDrawn(fx->effects_, *this);
}

}  // namespace engine
