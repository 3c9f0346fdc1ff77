#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

struct OutlineDef {
  glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
  /// How far the outline reaches out from the graphic, in reference units.
  glm::vec2 effectDistance{1.0f, -1.0f};
};

/// An outline drawn around the Text or Image on the same object.
class Outline final : public Component {
 public:
  explicit Outline(const OutlineDef& def = {}) : effectColor_(def.effectColor), effectDistance_(def.effectDistance) {}

  const glm::vec4& effectColor() const { return effectColor_; }
  void setEffectColor(const glm::vec4& color) { effectColor_ = color; }
  glm::vec2 effectDistance() const { return effectDistance_; }
  void setEffectDistance(glm::vec2 distance) { effectDistance_ = distance; }

 private:
  glm::vec4 effectColor_;
  glm::vec2 effectDistance_;
};

}  // namespace engine
