/*
 * Fills the item tooltip and places it beside the hovered item. onStart finds the parts and
 * records the designer's layout as the base for later moves. CallHoverer then has ItemToShow write
 * the texts and choose the layout, ForceAdd stretch the panel to fit the attribute text, and
 * PosForAnchor work out the shift from the item. That order matters, because the shift depends on
 * the icon and panel sizes set on the way. HideTooltip only moves the panel away.
 */
#include "game/items/hover_manager.h"

#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"
#include "game/items/hover_size_changer.h"
#include "game/items/item_props.h"
#include "game/items/rarity_manager.h"

namespace game {

namespace {

template <typename T>
engine::Ref<T> partNamed(const engine::Object* under, std::string_view name) {
  // A null parent is allowed, so a lookup under a missing object simply gives an empty reference.
  engine::Object* child = under ? under->findChild(name) : nullptr;
  T* part = child ? child->getComponent<T>() : nullptr;
  return part ? part->template refAs<T>() : engine::Ref<T>();
}

glm::vec2 local(const engine::Object* object) {
  return object ? glm::vec2(object->transform().localPosition()) : glm::vec2(0.0f);
}

void placeLocal(engine::Object* object, glm::vec2 at) {
  // Only x and y change; the object keeps its own depth.
  if (object) object->transform().setLocalPosition({at.x, at.y, object->transform().localPosition().z});
}

glm::vec2 sizeOf(const engine::Object* object) {
  const auto* rect = object ? object->getComponent<engine::UiRect>() : nullptr;
  return rect ? rect->size() : glm::vec2(0.0f);
}

void resize(engine::Object* object, glm::vec2 size) {
  if (auto* rect = object ? object->getComponent<engine::UiRect>() : nullptr) rect->setSize(size);
}

void show(engine::Ref<engine::Text>& text, std::string value) {
  if (text) text->setText(std::move(value));
}

}  // namespace

void HoverManager::onStart() {
  if (engine::Object* keeper = world().find("_RarityManager")) {
    if (auto* colours = keeper->getComponent<RarityManager>()) AccRM = colours->refAs<RarityManager>();
    if (auto* tool = keeper->getComponent<HoverSizeChanger>()) accHSC = tool->refAs<HoverSizeChanger>();
  }
  // Without the size tool both values fall back to 1, which leaves the attribute offset at -19.
  const float tooltipYSize = accHSC ? accHSC->TooltipYSize : 1.0f;
  const float bgYSize = accHSC ? accHSC->BGYSize : 1.0f;
  AttributeTextYOffset = -19.0f * tooltipYSize;
  const float backgroundWidth = sizeOf(Background.get()).x;
  BGSizeForGear = {backgroundWidth, 193.0f * tooltipYSize + bgYSize};
  BGSizeForMisc = {backgroundWidth, 150.0f * tooltipYSize + bgYSize};

  const engine::Object* root = &object();
  if (ChangableText)
    if (auto* text = ChangableText->getComponent<engine::Text>()) AttributeText = text->refAs<engine::Text>();
  NameText = partNamed<engine::Text>(root, "Name");
  TypeText = partNamed<engine::Text>(root, "Type");
  RarityText = partNamed<engine::Text>(root, "Rarity");
  ItemIconImg = partNamed<engine::Image>(root, "Icon");
  LevelReqText = partNamed<engine::Text>(LowerPart.get(), "ReqLevel");
  SellPriceText = partNamed<engine::Text>(LowerPart.get(), "SellPrice");
  MainStatText1 = partNamed<engine::Text>(root->findChild("GearSpecific"), "MainStatText1");
  if (engine::Object* border = root->findChild("Boarder1")) Boarder1 = border->ref();
  if (engine::Object* border = root->findChild("Boarder2")) Boarder2 = border->ref();
  // These positions are read before any tooltip has moved the parts. ItemToShow goes back to them
  // for each item, so shifts don't add up from one hover to the next.
  FirstBoarderPosition = local(Boarder1.get());
  SecondBoarderPosition = local(Boarder2.get());
  AttPos = local(ChangableText.get());
  BGSize = sizeOf(Background.get());
  if (AttributeText) {
    TextFont = AttributeText->fontSize();
    TextLineSpacing = AttributeText->lineSpacing();
  }
  HideTooltip();
}

void HoverManager::ItemToShow(engine::Object& itemAsGo) {
  const auto* props = itemAsGo.getComponent<ItemProps>();
  if (!props || !props->MyItem) return;
  const Item& item = *props->MyItem;

  show(NameText, item.itemName);
  show(RarityText, std::string(nameOf(item.itemRarity)));
  // The rarity's numeric value is the index into the colour table, so the two must keep the same
  // order.
  if (AccRM && RarityText) RarityText->setColor(AccRM->ColorOfRarity[static_cast<std::size_t>(item.itemRarity)]);
  engine::Object* hoveredIcon = itemAsGo.findChild("ItemSpriteIcon");
  // PosForAnchor uses this size to keep clear of the icon; an item without an icon child counts
  // with its whole size.
  ItemIconSize = sizeOf(hoveredIcon ? hoveredIcon : &itemAsGo);
  if (ItemIconImg) ItemIconImg->setPicture(item.itemIcon);
  show(LevelReqText, "Level: " + std::to_string(item.LevelReq));

  if (item.itemType == ItemType::Misc || item.itemType == ItemType::Consumable) {
    resize(Background.get(), BGSizeForMisc);
    if (Boarder2) Boarder2->setActive(false);
    show(MainStatText1, "");
    if (ChangableText && MainStatText1)
      placeLocal(ChangableText.get(),
                 {local(ChangableText.get()).x, local(&MainStatText1->object()).y + static_cast<float>(TextFont / 2)});
    show(AttributeText, item.Description);
    show(TypeText, std::string(nameOf(item.itemType)));
    placeLocal(LowerPart.get(), FirstBoarderPosition);
  } else {
    resize(Background.get(), BGSizeForGear);
    if (Boarder2) Boarder2->setActive(true);
    placeLocal(LowerPart.get(), SecondBoarderPosition);
    placeLocal(ChangableText.get(), AttPos);
    show(TypeText, std::string(nameOf(item.gearMainType)));
    // Stays empty for a stat outside the three cases, which blanks the line instead of showing a
    // bare number.
    std::string mainStat;
    switch (item.mainStat.TheStat) {
      case MainStat::Attack:
        mainStat = "Attack: ";
        break;
      case MainStat::Magic:
        mainStat = "Magic: ";
        break;
      case MainStat::Defence:
        mainStat = "Defence: ";
        break;
    }
    show(MainStatText1, mainStat.empty() ? "" : mainStat + std::to_string(item.mainStat.TheValue));
    show(AttributeText, GetAttributesInGoodTextFormat(item.Attributes));
  }

  if (props->MyHome == ItemHome::PlayerBuyTab)
    show(SellPriceText, "Buy: " + std::to_string(item.BuyPrice));
  else
    show(SellPriceText, "Sell: " + std::to_string(item.SellPrice));

  // Read after the branches above have placed the lower part, since ForceAdd measures its shift
  // from here.
  LowerPos = local(LowerPart.get());
  ForceAdd();
}

void HoverManager::ForceAdd() {
  // texts lay themselves out when drawn: nothing to bring up to date here
  if (!AttributeText || AttributeText->text().empty()) {
    resize(Background.get(), BGSize);
    placeLocal(LowerPart.get(), LowerPos);
    return;
  }
  const float lines = static_cast<float>(AttributeText->lineCount());
  const float extra = TextLineSpacing * FontOverHeighetRatio * lines * static_cast<float>(TextFont);
  // The panel grows by as much as the lower part sinks. With font size 10, spacing 1, ratio 1.12
  // and three lines, extra is 33.6; an offset of -19 makes both changes 52.6.
  resize(Background.get(), {BGSize.x, BGSize.y + extra - AttributeTextYOffset});
  placeLocal(LowerPart.get(), {LowerPos.x, LowerPos.y - extra + AttributeTextYOffset});
}

int HoverManager::cornerFor(glm::vec2 item, glm::vec2 centre) {
  // Ties count as right and upper, so an item exactly at the centre gives 1. With the centre at
  // (400, 300), an item at (100, 50) gives 3.
  if (item.x >= centre.x) return item.y >= centre.y ? 1 : 4;
  return item.y < centre.y ? 3 : 2;
}

void HoverManager::CallHoverer(glm::vec2 PosOfItem, engine::Object& ItemToHover) {
  // Has to run before PosForAnchor, which reads the icon and background sizes it sets.
  ItemToShow(ItemToHover);
  if (!Father) return;
  const glm::vec2 centre = GrandFatherCanvas ? glm::vec2(GrandFatherCanvas->transform().position()) : glm::vec2(0.0f);
  const glm::vec2 at = PosOfItem + PosForAnchor(cornerFor(PosOfItem, centre));
  Father->transform().setPosition({at.x, at.y, Father->transform().position().z});
}

glm::vec2 HoverManager::PosForAnchor(int WhichCorner) const {
  const glm::vec2 size = sizeOf(Background.get());
  const float fatherX = Father ? Father->transform().position().x : 0.0f;
  const float backgroundX = Background ? Background->transform().position().x : 0.0f;
  // This shift puts the background's right edge on the item's x, taking its position as its
  // middle; adding size.x puts the left edge there instead.
  const float base = fatherX - backgroundX - size.x / 2.0f;
  const glm::vec2 s = ItemIconSize;
  const float g = DistanceBetweenTooltipAndItem;
  switch (WhichCorner) {
    case 1:
      // Corner 1 places the panel left of and below the item. With Father and background at the
      // same x, width 200, a 40 by 40 icon and a gap of 15, the shift is (-135, -35).
      return {base - s.x / 2.0f - g, -s.y / 2.0f - g};
    case 2:
      return {base + size.x + s.x / 2.0f + g, -s.y / 2.0f - g};
    case 3:
      // Corner 3 places it right of and above the item. With the same numbers and a height of 150
      // the shift is (135, 185); the full height is added because Father's y is treated as the
      // panel's top edge.
      return {base + size.x + s.x / 2.0f + g, size.y + s.y / 2.0f + g};
    case 4:
      return {base - s.x / 2.0f - g, size.y + s.y / 2.0f + g};
    default:
      return {0.0f, 0.0f};
  }
}

void HoverManager::HideTooltip() {
  if (Father) Father->transform().setPosition({InfPos.x, InfPos.y, Father->transform().position().z});
}

std::string HoverManager::GetAttributesInGoodTextFormat(const std::vector<ItemAttribute>& attributes) {
  static constexpr std::string_view kPlaceholder = "#VALUE#";
  std::string lines;
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    // The break goes between entries and not after the last, so ForceAdd doesn't count an extra
    // line.
    if (i > 0) lines += '\n';
    std::string line = attributes[i].MyAttribute ? attributes[i].MyAttribute->AttributeDisplay : std::string();
    const std::string value = std::to_string(attributes[i].Value);
    // Replaces each placeholder, so "+#VALUE# Strength" with 5 becomes "+5 Strength". The search
    // resumes behind the inserted number and never scans it again.
    for (std::size_t at = line.find(kPlaceholder); at != std::string::npos;
         at = line.find(kPlaceholder, at + value.size()))
      line.replace(at, kPlaceholder.size(), value);
    lines += line;
  }
  return lines;
}

}  // namespace game
