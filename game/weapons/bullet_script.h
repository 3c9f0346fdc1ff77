#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/template_library.h"

namespace game {

/// A bullet that looks ahead along its forward axis every frame: on a wall
/// ("LevelPart") it leaves a decal, on a dummy ("Dummie") blood; it is gone
/// once its ray meets anything, and 0.1 s after it began in any case.
class BulletScript : public engine::Component {
 public:
  static constexpr float kLifetime = 0.1f;

  /// Scene units.
  float maxDistance = 1000000.0f;
  /// Nothing is left behind while this is empty.
  const engine::Template* decalHitWall = nullptr;
  /// Distance of the decal from the wall, scene units.
  float floatInfrontOfWall = 0.0f;
  const engine::Template* bloodEffect = nullptr;
  /// Layers the ray passes through (bit i for layer i).
  std::uint32_t ignoreLayer = 0;

  void onUpdate() override;
};

}  // namespace game
