/*
 * Fits a fixed reference area onto the screen, centres the canvas object in that area, and
 * registers the canvas with the UiSystem while it is enabled.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

CanvasMapping fitMapping(glm::vec2 referenceResolution, glm::ivec2 screenSize) {
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return {};
  const glm::vec2 screen(screenSize);
  // The smaller ratio wins: a 1080x1920 reference on a 1080x2400 screen gives min(1, 1.25) = 1 and
  // an offset of (0, 240).
  const float scale = std::max(0.0f, std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y));
  return {scale, (screen - referenceResolution * scale) * 0.5f};
}

Canvas::Canvas(const CanvasDef& def) : sortOrder_(def.sortOrder), referenceResolution_(def.referenceResolution) {}

CanvasMapping Canvas::mapping() const { return fitMapping(referenceResolution_, world().input().screenSize()); }

void Canvas::centreTransform() {
  Transform& t = transform();
  t.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.setLocalScale(glm::vec3(1.0f));
  t.setPosition({referenceResolution_.x * 0.5f, referenceResolution_.y * 0.5f, t.position().z});
}

void Canvas::onCreate() { centreTransform(); }

void Canvas::onEnable() {
  centreTransform();
  UiSystem::of(world()).add(*this);
}

void Canvas::onDisable() {
  // Looks the module up without adding one; with no UiSystem there is nothing to leave.
  if (UiSystem* ui = world().module<UiSystem>()) ui->remove(*this);
}

}  // namespace engine
