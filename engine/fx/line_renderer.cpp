/*
 * Holds a polyline's points and style and answers position, width and colour queries from them,
 * while enabling and disabling enter it in and take it out of the world's FxSystem line list.
 */
#include "engine/fx/line_renderer.h"

#include <algorithm>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/fx/fx_system.h"

namespace engine {

LineRenderer::LineRenderer(LineRendererDef def)
    : points_(std::move(def.points)),
      useWorldSpace_(def.useWorldSpace),
      startWidth_(def.startWidth),
      endWidth_(def.endWidth),
      startColor_(def.startColor),
      endColor_(def.endColor),
      drawOrder_(def.drawOrder) {}

void LineRenderer::setPointCount(std::size_t count) {
  // Growing from 2 points to 4 puts points 2 and 3 on point 1, so the added segments have no
  // length until setPoint moves them.
  const glm::vec3 fill = points_.empty() ? glm::vec3(0.0f) : points_.back();
  points_.resize(count, fill);
}

glm::vec3 LineRenderer::worldPoint(std::size_t index) const {
  // The index is not checked: it must be below pointCount().
  const glm::vec3& point = points_[index];
  return useWorldSpace_ ? point : transform().transformPoint(point);
}

void LineRenderer::setWidths(float start, float end) {
  startWidth_ = start;
  endWidth_ = end;
}

void LineRenderer::setColors(const glm::vec4& start, const glm::vec4& end) {
  startColor_ = start;
  endColor_ = end;
}

float LineRenderer::widthAt(float fraction) const {
  // Widths 0.1 to 0.3 give 0.2 at fraction 0.5; a fraction of 1.5 counts as 1 and gives 0.3.
  const float t = std::clamp(fraction, 0.0f, 1.0f);
  return startWidth_ + (endWidth_ - startWidth_) * t;
}

glm::vec4 LineRenderer::colorAt(float fraction) const {
  const float t = std::clamp(fraction, 0.0f, 1.0f);
  return startColor_ + (endColor_ - startColor_) * t;
}

void LineRenderer::onEnable() { FxSystem::add(FxSystem::of(world()).lines_, *this); }

void LineRenderer::onDisable() {
  // Looks the system up without of(), which would add one just to leave it. The entry is only
  // emptied here, so the list keeps its length until a later prune.
  if (FxSystem* fx = world().module<FxSystem>()) FxSystem::removeDrawn(fx->lines_, *this);
}

}  // namespace engine
