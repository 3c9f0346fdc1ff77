/*
 * Stops physics from rotating the camera at start, then turns it from mouse movement each frame
 * and applies the lookout key last.
 */
#include "game/weapons/look_camera.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/physics/rigidbody.h"

namespace game {

namespace {
constexpr glm::vec3 kLookout{0.0f, 3500.0f, 0.0f};
}

void LookCamera::onStart() {
  if (auto* body = object().getComponent<engine::Rigidbody>()) body->setFreezeRotation(true);
}

void LookCamera::onUpdate() {
  const engine::Input& in = input();
  if (in.mouseButton(engine::MouseButton::Right)) {
    const glm::vec2 axes = in.mouseDelta() * kAxisPerPixel;
    const float yaw = transform().localEulerAngles().y + axes.x * mouseSensitivityX;
    // The pitch accumulates in its field instead of being read back like the yaw, so the clamp
    // works on a signed angle: 88 plus 5 stops at 89.5.
    pitch = std::clamp(pitch + axes.y * mouseSensitivityY, -kPitchLimit, kPitchLimit);
    transform().setLocalEulerAngles({-pitch, yaw, 0.0f});
  }
  if (in.key(engine::Key::U)) transform().setLocalPosition(kLookout);
}

}  // namespace game
