/*
 * Keeps a drawable shape on the effects system's list while it is enabled, and works out its size
 * under the object's scale.
 */
#include "engine/fx/shape_renderer.h"

#include <cmath>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/fx/fx_system.h"

namespace engine {

ShapeRenderer::ShapeRenderer(ShapeRendererDef def)
    : shape_(def.shape),
      size_(def.size),
      cornerRadius_(def.cornerRadius),
      picture_(std::move(def.picture)),
      drawOrder_(def.drawOrder),
      visible_(def.visible),
      facesCamera_(def.facesCamera) {
  setColor(def.color);
}

glm::vec2 ShapeRenderer::worldSize() const {
  const glm::vec3 scale = transform().lossyScale();
  // Size 2 by 1 at scale (-3, 1) gives 6 by 1: mirroring an object must not give a negative width.
  return {size_.x * std::abs(scale.x), size_.y * std::abs(scale.y)};
}

void ShapeRenderer::onEnable() { FxSystem::add(FxSystem::of(world()).shapes_, *this); }

void ShapeRenderer::onDisable() {
  if (FxSystem* fx = world().module<FxSystem>()) FxSystem::removeDrawn(fx->shapes_, *this);
}

}  // namespace engine
