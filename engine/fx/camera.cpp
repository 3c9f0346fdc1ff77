/*
 * Converts between scene positions and screen pixels for an orthographic view, and picks the
 * camera a world is seen through. Both conversions pass through a view square of -1 to 1 on each
 * axis, scaled by halfExtent and shifted by the view offset, so a change to one must be mirrored
 * in the other. Enabled cameras sit in the effects system's list, which main searches.
 */
#include "engine/fx/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/fx/fx_system.h"

namespace engine {

Camera::Camera(CameraDef def) : size_(def.size), background_(def.background), viewOffset_(def.viewOffset) {}

Camera* Camera::main(World& world) {
  Camera* tagged = nullptr;
  Camera* first = nullptr;
  for (const Ref<Camera>& ref : FxSystem::of(world).cameras()) {
    Camera* camera = ref.get();
    if (!camera || !camera->isActiveAndEnabled()) continue;
    const std::uint64_t serial = camera->object().serial();
    // The list is in switch-on order, so the lowest serial is sought here: a camera switched off
    // and on again moves to the back but keeps its rank.
    if (!first || serial < first->object().serial()) first = camera;
    if (camera->object().compareTag("MainCamera") && (!tagged || serial < tagged->object().serial())) tagged = camera;
  }
  return tagged ? tagged : first;
}

glm::ivec2 Camera::screenSize() const { return glm::max(world().input().screenSize(), glm::ivec2(1)); }

float Camera::aspect() const {
  const glm::vec2 screen(screenSize());
  return screen.x / screen.y;
}

glm::vec2 Camera::halfExtent() const { return {size_ * aspect(), size_}; }

glm::vec2 Camera::worldToScreen(const glm::vec3& worldPoint) const {
  const glm::vec3 relative = glm::inverse(transform().rotation()) * (worldPoint - transform().position());
  const glm::vec2 view = (glm::vec2(relative) - viewOffset_) / halfExtent();  // -1 to 1 across the screen
  // With size 5 on a 1080 by 1920 screen, a point 2.5 above the centre has view y 0.5 and lands at
  // pixel y 0.75 * 1920 = 1440.
  return (view * 0.5f + 0.5f) * glm::vec2(screenSize());
}

glm::vec3 Camera::screenToWorld(const glm::vec2& pixel, float worldZ) const {
  const glm::vec2 view = pixel / glm::vec2(screenSize()) * 2.0f - 1.0f;
  const glm::quat rotation = transform().rotation();
  const glm::vec3 onCameraPlane =
      transform().position() + rotation * glm::vec3(view * halfExtent() + viewOffset_, 0.0f);
  // an orthographic view ray runs along the forward axis from that point
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  // The ray runs along the plane and never crosses it; the division below would blow up.
  if (std::abs(forward.z) < 1e-6f) return onCameraPlane;
  return onCameraPlane + forward * ((worldZ - onCameraPlane.z) / forward.z);
}

void Camera::onEnable() { FxSystem::add(FxSystem::of(world()).cameras_, *this); }

void Camera::onDisable() {
  if (FxSystem* fx = world().module<FxSystem>()) FxSystem::remove(fx->cameras_, *this);
}

}  // namespace engine
