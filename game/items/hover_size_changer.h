#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

struct CustomTextFloatPos {
  engine::Ref<engine::Text> TheText;
  float SizeOfFont = 0.0f;
  glm::vec2 Position{0.0f};
};

struct CustomRectFloatPos {
  engine::Ref<engine::Object> TheRect;
  float SizeOfRect = 0.0f;
  glm::vec2 Position{0.0f};
};

struct CustomRectTransformPos {
  engine::Ref<engine::Object> RT;
  glm::vec2 Position{0.0f};
};

/// A designer's tool beside the rarity colours: scales and places the parts
/// of the tooltip panel from one set of factors. The game never runs it.
class HoverSizeChanger : public engine::Component {
 public:
  float TooltipXSize = 1.0f;
  float TooltipYSize = 1.0f;
  float BGXSize = 1.0f;
  float BGYSize = 1.0f;
  float FontSize = 1.0f;
  float IconSize = 1.0f;
  float BoarderThickness = 5.0f;
  float AttributeTextPos = 0.0f;
  float TypeRarityPos = 0.0f;
  float IconPos = 0.0f;
  std::int32_t TopBottomMargin = 0;
  std::int32_t RightLeftMargin = 0;
  glm::vec2 BgOriginalSize{250.0f, 230.5f};
  glm::vec2 BoarderOriginalSize{230.0f, 5.0f};
  glm::vec2 ModTextSize{223.0f, 300.0f};
  glm::vec2 BgPos{2007.0f, 110.0f};
  glm::vec2 ItemHovererPos{2007.0f, -40.0f};
  glm::vec2 ItemsTooltipPos{2132.0f, 110.0f};
  std::string BackgroundSprite;
  std::string BoarderSprite;

  /// The panel under this tool: the object whose "Background" child is the
  /// panel's background. Designers set it.
  engine::Ref<engine::Object> Panel;

  // Registered by ObjectLoader.
  engine::Ref<engine::Object> BackgroundPart;
  std::vector<CustomRectTransformPos> Boarders;  // "Boarder0" to "Boarder3"
  CustomRectTransformPos LowerPartPos;
  CustomTextFloatPos ModsText;
  CustomTextFloatPos NameTextPos;
  CustomTextFloatPos TypeTextPos;
  CustomTextFloatPos RarityTextPos;
  CustomTextFloatPos MainStatTextPos;
  CustomTextFloatPos ReqLevelTextPos;
  CustomTextFloatPos SellPriceTextPos;
  CustomRectFloatPos IconPart;
  glm::vec2 Anchor{0.0f};

  void ObjectLoader();
  void ApplyChangesToSizes();
};

}  // namespace game
