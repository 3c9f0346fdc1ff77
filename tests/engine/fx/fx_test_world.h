#pragma once

// Shared pieces of the effects tests: a quiet world at the game's frame
// step, and a glide of the shaker's rest position as the climb does it.

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/world.h"
#include "engine/fx/camera_shaker.h"

namespace fx_test {

constexpr float kDt = 1.0f / 60.0f;

inline std::unique_ptr<engine::World> quietWorld(glm::ivec2 screen = {1080, 1920}) {
  engine::World::Options options;
  options.echoLog = false;
  options.screenSize = screen;
  return std::make_unique<engine::World>(nullptr, options);
}

inline void stepFrames(engine::World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.step(kDt);
}

/// Moves a shaker's rest position to a target in a number of seconds,
/// writing once at the start and then at the end of every frame.
class RestGlide : public engine::Component {
 public:
  void begin(engine::CameraShaker& shaker, glm::vec3 end, float seconds) {
    startRoutine(glide(shaker.refAs<engine::CameraShaker>(), end, seconds));
  }

 private:
  engine::Routine glide(engine::Ref<engine::CameraShaker> shaker, glm::vec3 end, float seconds) {
    float elapsed = 0.0f;
    const glm::vec3 start = shaker->restPosition();
    while (elapsed < seconds) {
      if (!shaker) co_return;
      shaker->setRestPosition(start + (end - start) * (elapsed / seconds));
      elapsed += time().deltaTime;
      co_await engine::EndOfFrame{};
    }
    if (shaker) shaker->setRestPosition(end);
  }
};

}  // namespace fx_test
