#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace game {

/// Wobbles its object (typically a camera) around the place it had when it
/// was switched on, with smooth noise.
class PositionNoise : public engine::Component {
 public:
  /// Work in the parent's space (true) or in scene space (false).
  bool local = false;
  /// Largest swing on each axis: the offset lies within ±power/2.
  glm::vec3 power{0.0f};
  /// How fast the noise moves.
  float speed = 1.0f;
  /// Offset into the noise; 0 is replaced by a random one at creation.
  std::int32_t seed = 0;
  /// Rest place, captured when switched on.
  glm::vec3 restPosition{0.0f};

  /// Overall strength; 0 switches the wobble off.
  float master() const { return master_; }
  void master(float strength) { master_ = strength; }

  /// The offset from the rest place at game time t, master applied.
  glm::vec3 offsetAt(double t) const;

  void onCreate() override;
  void onEnable() override;
  void onUpdate() override;

 private:
  float master_ = 1.0f;
};

}  // namespace game
