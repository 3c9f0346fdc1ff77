#pragma once

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "game/run/level_catalogue.h"
#include "scenes/level/level_look.h"

namespace scenes::level {

/// Keeps a layer of the sky (clouds, the far skyline) lagging behind the
/// camera, so it moves slower than the tower and reads as far away. It
/// sinks no deeper than `deepest` under where it was built, so it never
/// shows under the roof inside the tower, however low the camera is.
class SkyParallax : public engine::Component {
 public:
  engine::Ref<engine::Object> camera;
  /// The camera's height at which the layer stands where it was built.
  float restCameraHeight = 0.0f;
  /// The share of the camera's moves the layer follows: 0 stays with the
  /// tower, 1 with the camera.
  float follow = 0.5f;
  /// Scene units.
  float deepest = 1.0f;

  void onStart() override;
  void onLateUpdate() override;

 private:
  glm::vec3 rest_{0.0f};
};

/// The roof's parapet and what shows over it: the sky, the skyline and the clouds.
void buildSky(engine::World& world, const game::LevelRow& row, const LevelLook& look, engine::Object& camera);

}  // namespace scenes::level
