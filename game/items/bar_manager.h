#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/text.h"

namespace game {

/// A value bar: a filled image over a background, with an optional text of
/// the value over the maximum or of the percentage.
class BarManager : public engine::Component {
 public:
  engine::Ref<engine::Image> BarImage;
  engine::Ref<engine::Image> BarBackground;
  engine::Ref<engine::Outline> BarOutline;
  engine::Ref<engine::Text> BarText;

  glm::vec4 BarColor{1.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 BackgroundColor{0.5f, 0.5f, 0.5f, 1.0f};
  glm::vec4 OutlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 TextColor{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec2 BarSize{100.0f, 100.0f};
  float OutlineSize = 0.0f;
  std::int32_t TextFontSize = 0;

  bool IsShowText = false;
  /// Decimals of the percentage text.
  std::int32_t PercentageRoundingToNearest = 0;

  /// Finds "TheBar", "BarBG" and "BarText" among the children.
  void GetChildren();
  /// Applies the colours and sizes above (a designer's tool).
  void ChangeLookOfTheBar();
  void ChangeBarSize(float CurrentValue, float MaxValue, bool IsPrecentage);
};

/// The bar's text for a value already kept within 0 and the maximum.
std::string barText(float value, float maxValue, bool asPercentage, int decimals);

}  // namespace game
