#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/items/item.h"

namespace game {

class RarityManager;
class HoverSizeChanger;

/// The item tooltip on "ItemHoverer": fills the panel for the item under
/// the pointer and places it beside the item, on the side facing the screen
/// centre. Hidden by moving it far off screen.
class HoverManager : public engine::Component {
 public:
  float FontOverHeighetRatio = 1.12f;
  /// Replaced at start from the size tool.
  float AttributeTextYOffset = -19.0f;
  float DistanceBetweenTooltipAndItem = 15.0f;
  /// Where the panel waits while hidden.
  glm::vec2 InfPos{5000.0f, 5000.0f};

  // Set by designers.
  engine::Ref<engine::Object> Father;
  engine::Ref<engine::Object> GrandFatherCanvas;
  engine::Ref<engine::Object> ChangableText;
  engine::Ref<engine::Object> Background;
  engine::Ref<engine::Object> LowerPart;

  // Found at start; each may stay empty.
  engine::Ref<RarityManager> AccRM;
  engine::Ref<HoverSizeChanger> accHSC;
  engine::Ref<engine::Text> AttributeText;
  engine::Ref<engine::Text> NameText;
  engine::Ref<engine::Text> TypeText;
  engine::Ref<engine::Text> RarityText;
  engine::Ref<engine::Image> ItemIconImg;
  engine::Ref<engine::Text> LevelReqText;
  engine::Ref<engine::Text> SellPriceText;
  engine::Ref<engine::Text> MainStatText1;
  engine::Ref<engine::Object> Boarder1;
  engine::Ref<engine::Object> Boarder2;
  glm::vec2 FirstBoarderPosition{0.0f};
  glm::vec2 SecondBoarderPosition{0.0f};
  glm::vec2 AttPos{0.0f};
  glm::vec2 BGSize{0.0f};
  int TextFont = 0;
  float TextLineSpacing = 1.0f;
  glm::vec2 BGSizeForGear{0.0f};
  glm::vec2 BGSizeForMisc{0.0f};

  glm::vec2 ItemIconSize{0.0f};
  glm::vec2 LowerPos{0.0f};

  void onStart() override;

  void CallHoverer(glm::vec2 PosOfItem, engine::Object& ItemToHover);
  void HideTooltip();
  void ItemToShow(engine::Object& itemAsGo);
  void ForceAdd();
  glm::vec2 PosForAnchor(int WhichCorner) const;
  static std::string GetAttributesInGoodTextFormat(const std::vector<ItemAttribute>& attributes);

  /// The corner (1 upper right, 2 upper left, 3 lower left, 4 lower right)
  /// of the screen quarter the item lies in, as seen from `centre`.
  static int cornerFor(glm::vec2 item, glm::vec2 centre);
};

}  // namespace game
