#pragma once

#include <cstdint>

namespace engine {

/// The clock of one world. Game logic reads only this, never the wall clock.
struct FrameTime {
  /// Scaled seconds of this frame (step × time scale).
  float deltaTime = 0.0f;
  /// Seconds of this frame, ignoring the time scale.
  float unscaledDeltaTime = 0.0f;
  /// Scaled seconds since the world started.
  double time = 0.0;
  double unscaledTime = 0.0;
  /// 0 freezes game time, 1 is normal speed.
  float timeScale = 1.0f;
  /// Frames begun since the world started.
  std::uint64_t frameCount = 0;
};

}  // namespace engine
