#include "scenes/shops/shop_layout.h"

#include <utility>

#include "engine/ui/ui_rect.h"
#include "scenes/common/fade_panel.h"
#include "scenes/common/palette.h"
#include "scenes/common/text_sizes.h"
#include "scenes/menus/menu_widgets.h"
#include "scenes/menus/shop_sound.h"

namespace scenes::shop {

namespace {

// The back button sits in the upper-left corner on every menu screen.
constexpr glm::vec2 kBackCentre{170, 1800};
// Placed by its centre, unlike the lower-left corners used elsewhere here, so the button spans x
// 40 to 300 and y 1740 to 1860.
constexpr glm::vec2 kBackSize{260, 120};

/// Cards are opaque so nothing of the backdrop shows through their texts.
constexpr glm::vec4 kCardColour = rgb(40, 44, 78);
constexpr glm::vec4 kToggleColour = rgb(18, 20, 36);
/// The selected item's dot: a bright green that reads as "in use".
constexpr glm::vec4 kCheckColour = rgb(110, 230, 120);
/// The check mark fills this share of its toggle.
constexpr float kCheckShare = 0.6f;
/// Padlocks are drawn bright on a dark disc so they show over any picture.
constexpr glm::vec4 kPadlockColour = rgb(255, 236, 190);
// An alpha of 220 out of 255 lets a little of the locked picture show through the disc.
constexpr glm::vec4 kPadlockDisc = rgb(12, 12, 20, 220);

// A price button: the label above, the currency and the price below.
constexpr float kLabelShare = 0.55f;
// Upper limits, not fixed sizes: addText shrinks a text that is too long for its box.
constexpr int kButtonLabelFont = 44;
constexpr int kButtonPriceFont = 38;
// Serves both as the margin at the button's edges and as the gap between icon and price.
constexpr float kButtonInset = 12;

/// The count's text next to its picture takes the rest of the counter's width.
constexpr float kCounterGap = 10;
constexpr int kCounterFont = 48;

}  // namespace

ShopScreen buildShopScreen(engine::World& world, const std::string& titleName, const std::string& title) {
  ShopScreen screen;
  screen.canvas = &buildMenuCanvas(world, titleName, title);
  // Kept as a Ref because the scenes copy it into their shop component, which outlives this call.
  screen.fader = buildFadePanel(world).refAs<game::GoPlay>();
  buildShopSound(world);
  return screen;
}

engine::Button& addBackButton(engine::World& world, engine::Object& canvas, std::function<void()> onClick) {
  return addMenuButton(world, canvas, "BackButton", "Back", kBackCentre, kBackSize, std::move(onClick));
}

engine::Object& addCard(engine::World& world, engine::Object& canvas, const std::string& name, float top,
                        glm::vec2 size) {
  // Anchored to the middle of the canvas's top edge with y pointing up, so `top` is negated to
  // move down: a 220 high card with top 530 covers 530 to 750 below the edge.
  engine::Object& card =
      engine::createUiObject(world, name, &canvas, engine::UiRectDef::pinned({0.5f, 1}, size, {0, -top}));
  card.addComponent<engine::Image>(engine::ImageDef{.picture = "panel", .color = kCardColour, .raycastTarget = false});
  return card;
}

engine::Text& addText(engine::World& world, engine::Object& parent, const std::string& name, const std::string& text,
                      const TextSpot& spot) {
  engine::Object& object =
      engine::createUiObject(world, name, &parent, engine::UiRectDef::pinned({0, 0}, spot.size, spot.lowerLeft));
  return object.addComponent<engine::Text>(engine::TextDef{.text = text,
                                                           .fontSize = spot.fontSize,
                                                           .color = spot.color,
                                                           .horizontalAlign = spot.align,
                                                           .bold = spot.bold,
                                                           .shrinkToFit = true});
}

engine::Image& addPicture(engine::World& world, engine::Object& parent, const std::string& name,
                          const std::string& picture, glm::vec2 lowerLeft, glm::vec2 size, glm::vec4 tint) {
  engine::Object& object =
      engine::createUiObject(world, name, &parent, engine::UiRectDef::pinned({0, 0}, size, lowerLeft));
  return object.addComponent<engine::Image>(
      engine::ImageDef{.picture = picture, .color = tint, .raycastTarget = false});
}

engine::Object& addPadlock(engine::World& world, engine::Object& parent, const std::string& name, glm::vec2 centre,
                           glm::vec2 size) {
  // Pinning wants the lower-left corner, so half the size is taken off: centre {214, 110} with
  // size 116 starts at {156, 52}.
  engine::Object& padlock =
      engine::createUiObject(world, name, &parent, engine::UiRectDef::pinned({0, 0}, size, centre - size * 0.5f));
  padlock.addComponent<engine::Image>(
      engine::ImageDef{.picture = "circle", .color = kPadlockDisc, .raycastTarget = false});
  // The lock is a child inset by 14 on each side, 88 pixels wide on a 116 disc, so it moves and
  // hides with the disc. The returned object is the disc, and its Image is the one callers get.
  engine::Object& lock =
      engine::createUiObject(world, name + "Picture", &padlock, engine::UiRectDef::fill(14, 14, 14, 14));
  lock.addComponent<engine::Image>(
      engine::ImageDef{.picture = "padlock", .color = kPadlockColour, .raycastTarget = false});
  return padlock;
}

engine::ToggleGroup& addToggleGroup(engine::World& world, engine::Object& canvas, const std::string& name) {
  // A plain object without a rectangle is enough, since the toggles sit on their own cards and
  // join through setGroup, not by parentage.
  return world.createObject(name, &canvas).addComponent<engine::ToggleGroup>();
}

SelectToggle addSelectToggle(engine::World& world, engine::Object& parent, const std::string& name, glm::vec2 lowerLeft,
                             glm::vec2 size, engine::ToggleGroup& group, std::function<void()> onSelected) {
  engine::Object& object =
      engine::createUiObject(world, name, &parent, engine::UiRectDef::pinned({0, 0}, size, lowerLeft));
  // The raycast flag keeps its default here, while the dot on top turns it off, so a click on the
  // dot still lands on the toggle.
  object.addComponent<engine::Image>(engine::ImageDef{.picture = "button", .color = kToggleColour});
  auto& toggle = object.addComponent<engine::Toggle>();
  engine::Object& check =
      engine::createUiObject(world, name + "Check", &object, engine::UiRectDef::centered(size * kCheckShare));
  auto& checkMark = check.addComponent<engine::Image>(
      engine::ImageDef{.picture = "circle", .color = kCheckColour, .raycastTarget = false});
  toggle.setCheckmark(&checkMark);
  toggle.setGroup(&group);
  toggle.onValueChanged.add([onSelected = std::move(onSelected)](bool on) {
    // Choosing one toggle turns off another in the group, and that change to off must not count as
    // a choice. `onSelected` is called unchecked, so it must not be empty.
    if (on) onSelected();
  });
  return {&toggle, &checkMark};
}

engine::Text& addCounter(engine::World& world, engine::Object& parent, const std::string& name,
                         const std::string& picture, glm::vec4 tint, glm::vec2 lowerLeft, glm::vec2 size) {
  engine::Object& counter =
      engine::createUiObject(world, name + "Purse", &parent, engine::UiRectDef::pinned({0, 0}, size, lowerLeft));
  addPicture(world, counter, name + "Icon", picture, {0, 0}, {size.y, size.y}, tint);
  const float textLeft = size.y + kCounterGap;
  engine::Text& number = addText(world, counter, name, "0",
                                 {.lowerLeft = {textLeft, 0},
                                  .size = {size.x - textLeft, size.y},
                                  .fontSize = kCounterFont,
                                  .color = palette::kText,
                                  .bold = true});
  // a rich player's purse reads 1.2M rather than shrinking out of sight
  number.setShrinkToFit(true, kSmallestBodyText);
  number.setShortenNumbers(true);
  return number;
}

PriceButton addPriceButton(engine::World& world, engine::Object& parent, const std::string& name,
                           const std::string& label, const std::string& currency, glm::vec4 currencyTint,
                           const std::string& price, glm::vec2 lowerLeft, glm::vec2 size,
                           std::function<void()> onClick) {
  engine::Object& object =
      engine::createUiObject(world, name, &parent, engine::UiRectDef::pinned({0, 0}, size, lowerLeft));
  object.addComponent<engine::Image>(engine::ImageDef{.picture = "button", .color = palette::kPanel});
  auto& button = object.addComponent<engine::Button>();
  button.onClick.add(std::move(onClick));

  const float labelHeight = size.y * kLabelShare;
  // What the label leaves, less the bottom margin: a height of 120 gives 66 to the label and 42 to
  // the price row, which spans y 12 to 54. Much smaller buttons would leave the row no height.
  const float priceHeight = size.y - labelHeight - kButtonInset;
  addText(world, object, name + "Label", label,
          {.lowerLeft = {kButtonInset, size.y - labelHeight},
           .size = {size.x - 2 * kButtonInset, labelHeight - kButtonInset / 2},
           .fontSize = kButtonLabelFont,
           .color = palette::kText,
           .bold = true,
           .align = engine::HorizontalAlign::Center});
  // the currency's picture leads the price, both centred under the label
  const float iconSide = priceHeight;
  // Three insets are taken off: left edge, gap after the icon, right edge. A 240 by 120 button
  // leaves 240 - 36 - 42 = 162, running from x 66 to 228.
  const float priceWidth = size.x - 3 * kButtonInset - iconSide;
  addPicture(world, object, name + "Currency", currency, {kButtonInset, kButtonInset}, {iconSide, iconSide},
             currencyTint);
  engine::Text& priceText = addText(world, object, name + "Price", price,
                                    {.lowerLeft = {2 * kButtonInset + iconSide, kButtonInset},
                                     .size = {priceWidth, priceHeight},
                                     .fontSize = kButtonPriceFont,
                                     .color = palette::kAccent,
                                     .bold = true,
                                     .align = engine::HorizontalAlign::Center});
  // The price text is handed back too, so a caller can change the amount later without looking the
  // object up by name.
  return {&button, &priceText};
}

}  // namespace scenes::shop
