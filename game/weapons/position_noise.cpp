#include "game/weapons/position_noise.h"

#include "engine/core/noise.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace game {

namespace {
constexpr int kSeedLimit = 99999;
// Each axis reads its own stretch of the noise.
constexpr float kAxisShift[3] = {0.0f, 50.0f, 100.0f};
}  // namespace

void PositionNoise::onCreate() {
  if (seed == 0) seed = random().range(0, kSeedLimit);
}

void PositionNoise::onEnable() { restPosition = local ? transform().localPosition() : transform().position(); }

glm::vec3 PositionNoise::offsetAt(double t) const {
  glm::vec3 offset;
  for (int axis = 0; axis < 3; ++axis) {
    // summed in double: seeds reach 99999, where a float keeps little of t
    const double at = t * static_cast<double>(speed) + kAxisShift[axis] + static_cast<double>(seed);
    offset[axis] = power[axis] * (engine::perlinNoise(static_cast<float>(at), 0.0f) - 0.5f);
  }
  return offset * master_;
}

void PositionNoise::onUpdate() {
  if (master_ == 0.0f) return;
  const glm::vec3 place = restPosition + offsetAt(time().time);
  if (local)
    transform().setLocalPosition(place);
  else
    transform().setPosition(place);
}

}  // namespace game
