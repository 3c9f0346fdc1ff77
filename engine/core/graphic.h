#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

/// Something drawn with a colour: user-interface images and texts, shape
/// and picture renderers of world objects. Animation clips drive these
/// values without knowing which kind of drawing it is.
class Graphic : public Component {
 public:
  /// Red, green, blue, alpha, each 0 to 1.
  const glm::vec4& color() const { return color_; }
  void setColor(const glm::vec4& color) { color_ = color; }
  float alpha() const { return color_.a; }
  void setAlpha(float alpha) { color_.a = alpha; }
  /// How much of the picture is drawn, kept within 0 to 1.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount) { fillAmount_ = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }

 private:
  glm::vec4 color_{1.0f};
  float fillAmount_ = 1.0f;
};

}  // namespace engine
