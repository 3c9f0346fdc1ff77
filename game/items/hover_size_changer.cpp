/*
 * Finds the tooltip's child objects under Panel and lays them out from fixed reference positions.
 * ApplyChangesToSizes begins with ObjectLoader, which fills the refs that are still empty and
 * refreshes Anchor, then works out sizes and places from the stored references and the factors.
 * Since it starts from those references and not from where the parts now stand, a repeated call
 * doesn't pile one scaling on another. The helpers that move, resize or set a picture do nothing
 * for a null object, so a panel lacking some parts still gets the rest laid out.
 */
#include "game/items/hover_size_changer.h"

#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"

namespace game {

namespace {

// An empty parent searches from root itself. Otherwise the search stays inside the named holder,
// and a missing holder gives null.
engine::Object* under(const engine::Object* root, std::string_view parent, std::string_view name) {
  if (!root) return nullptr;
  if (parent.empty()) return root->findChild(name);
  engine::Object* holder = root->findChild(parent);
  return holder ? holder->findChild(name) : nullptr;
}

void registerRect(CustomRectTransformPos& part, const engine::Object* root, std::string_view parent,
                  std::string_view name, glm::vec2 reference) {
  // A part already found keeps its ref, so later calls skip the search.
  if (part.RT) return;
  if (engine::Object* found = under(root, parent, name)) part = {found->ref(), reference};
}

void registerText(CustomTextFloatPos& part, const engine::Object* root, std::string_view parent, std::string_view name,
                  glm::vec2 reference, float font) {
  if (part.TheText) return;
  // A child without a Text component leaves the part empty, so the next call tries again.
  if (engine::Object* found = under(root, parent, name))
    if (auto* text = found->getComponent<engine::Text>()) part = {text->refAs<engine::Text>(), font, reference};
}

void moveTo(engine::Object* object, glm::vec2 at) {
  if (object) object->transform().setPosition({at.x, at.y, object->transform().position().z});
}

void resize(engine::Object* object, glm::vec2 size) {
  if (auto* rect = object ? object->getComponent<engine::UiRect>() : nullptr) rect->setSize(size);
}

void picture(engine::Object* object, const std::string& name) {
  if (auto* image = object ? object->getComponent<engine::Image>() : nullptr) image->setPicture(name);
}

engine::Object* of(const CustomTextFloatPos& part) { return part.TheText ? &part.TheText->object() : nullptr; }

}  // namespace

void HoverSizeChanger::ObjectLoader() {
  const engine::Object* root = Panel.get();
  if (!root) return;
  if (!BackgroundPart)
    if (engine::Object* found = root->findChild("Background")) BackgroundPart = found->ref();
  static constexpr struct {
    const char* parent;
    const char* name;
    glm::vec2 at;
  } kBoarders[] = {{"", "Boarder0", {2007, 67}},
                   {"", "Boarder1", {2007, -9}},
                   {"", "Boarder2", {2007, -51}},
                   {"LowerPart", "Boarder3", {2007, -91}}};
  // Keeps entries filled by an earlier call; only missing ones are added.
  Boarders.resize(4);
  for (std::size_t i = 0; i < 4; ++i)
    registerRect(Boarders[i], root, kBoarders[i].parent, kBoarders[i].name, kBoarders[i].at);
  registerRect(LowerPartPos, root, "", "LowerPart", {2007, -91});
  registerText(ModsText, root, "ModStartPoint", "Mods", {2007, -65}, 16);
  registerText(NameTextPos, root, "", "Name", {2007, 87.65f}, 18);
  registerText(TypeTextPos, root, "", "Type", {2067, 44.6f}, 16);
  registerText(RarityTextPos, root, "", "Rarity", {2067, 13.45f}, 16);
  registerText(MainStatTextPos, root, "GearSpecific", "MainStatText1", {2007, -30.15f}, 16);
  registerText(ReqLevelTextPos, root, "LowerPart", "ReqLevel", {2046.1f, -107.65f}, 12);
  registerText(SellPriceTextPos, root, "LowerPart", "SellPrice", {1968, -107.65f}, 12);
  if (!IconPart.TheRect)
    if (engine::Object* icon = root->findChild("Icon")) IconPart = {icon->ref(), 45, {1947, 29.55f}};
  // Taken while the parent still stands at its old place: ApplyChangesToSizes moves it to
  // ItemHovererPos only after this.
  const engine::Object* parent = BackgroundPart ? BackgroundPart->parent() : nullptr;
  Anchor = parent ? glm::vec2(parent->transform().position()) : glm::vec2(0.0f);
  picture(BackgroundPart.get(), BackgroundSprite);
  for (const CustomRectTransformPos& boarder : Boarders) picture(boarder.RT.get(), BoarderSprite);
}

void HoverSizeChanger::ApplyChangesToSizes() {
  ObjectLoader();
  if (!BackgroundPart) return;
  const glm::vec2 background{BgOriginalSize.x * TooltipXSize, BgOriginalSize.y * TooltipYSize};
  resize(BackgroundPart.get(), background);
  moveTo(BackgroundPart.get(), BgPos);
  engine::Object* parent = BackgroundPart->parent();
  moveTo(parent, ItemHovererPos);
  moveTo(parent ? parent->parent() : nullptr, ItemsTooltipPos);

  // Extra width over the unscaled background. At TooltipXSize 1.2 it is 300 - 250 = 50, which
  // takes a boarder from 230 to 280.
  const float wider = background.x - BgOriginalSize.x;
  const float ay = Anchor.y;
  // Stretches the distance from the anchor, then adds the margin. With Anchor.y at -40,
  // TooltipYSize 1.5 and no margin, 67 becomes -40 + 1.5 * 107 = 120.5.
  auto scaledY = [&](float referenceY) {
    return ay + TooltipYSize * (referenceY - ay) + static_cast<float>(TopBottomMargin);
  };
  const float sideways = static_cast<float>(RightLeftMargin);
  resize(of(ModsText), {wider + ModTextSize.x, ModTextSize.y});
  for (std::size_t i = 0; i < Boarders.size(); ++i) {
    resize(Boarders[i].RT.get(), {wider + BoarderOriginalSize.x, BoarderThickness});
    // Boarder3 is resized but not moved here, because it sits under LowerPart, which gets its own
    // move below.
    if (i < 3) moveTo(Boarders[i].RT.get(), {Boarders[i].Position.x + sideways, scaledY(Boarders[i].Position.y)});
  }
  const float lowerY = scaledY(LowerPartPos.Position.y);
  moveTo(LowerPartPos.RT.get(), {LowerPartPos.Position.x + sideways, lowerY});
  // lowerY already holds the margin, so only the row's offset from LowerPart is scaled: -107.65 +
  // 91 = -16.65, where 91 undoes LowerPart's reference y.
  const float priceY = lowerY + TooltipYSize * (-107.65f + 91.0f);
  moveTo(of(SellPriceTextPos), {1968.0f + wider / 2.0f, priceY});
  moveTo(of(ReqLevelTextPos), {2046.1f - wider / 2.0f, priceY});
  for (CustomTextFloatPos* part : {&MainStatTextPos, &NameTextPos})
    moveTo(of(*part), {part->Position.x + sideways, scaledY(part->Position.y)});
  for (CustomTextFloatPos* part : {&RarityTextPos, &TypeTextPos})
    moveTo(of(*part), {part->Position.x + TypeRarityPos, scaledY(part->Position.y)});
  if (IconPart.TheRect) {
    moveTo(IconPart.TheRect.get(), {IconPart.Position.x + IconPos, scaledY(IconPart.Position.y)});
    resize(IconPart.TheRect.get(), glm::vec2(IconPart.SizeOfRect * IconSize));
  }
  moveTo(of(ModsText), {ModsText.Position.x + sideways, ModsText.Position.y + AttributeTextPos});
  // The cast drops the fraction: a size of 18 at FontSize 1.1 gives 19.
  for (CustomTextFloatPos* part :
       {&ModsText, &NameTextPos, &TypeTextPos, &RarityTextPos, &MainStatTextPos, &ReqLevelTextPos, &SellPriceTextPos})
    if (part->TheText) part->TheText->setFontSize(static_cast<int>(part->SizeOfFont * FontSize));
  // Adds to the size set at the top, after wider was taken, so the boarders don't follow it. The
  // next call starts again from BgOriginalSize, so the addition doesn't build up.
  if (auto* rect = BackgroundPart->getComponent<engine::UiRect>())
    rect->setSize(rect->size() + glm::vec2(BGXSize, BGYSize));
}

}  // namespace game
