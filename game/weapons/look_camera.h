#pragma once

#include "engine/core/component.h"

namespace game {

/// A free-look camera: with the right mouse button held, the mouse turns it
/// (yaw about its local y, pitch kept short of straight up and down); the U
/// key lifts it to a fixed lookout.
class LookCamera : public engine::Component {
 public:
  /// "Mouse X" and "Mouse Y": one unit of the axis per this many pixels of
  /// mouse movement, so a sensitivity of 5 turns half a degree per pixel.
  static constexpr float kAxisPerPixel = 0.1f;
  static constexpr float kPitchLimit = 89.5f;

  float mouseSensitivityX = 5.0f;
  float mouseSensitivityY = 5.0f;
  /// Degrees, within ±kPitchLimit.
  float pitch = 0.0f;

  void onStart() override;
  void onUpdate() override;
};

}  // namespace game
