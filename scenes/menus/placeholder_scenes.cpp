/*
 * Builds the canvas and buttons that menu screens share, and a plain shop screen put together from
 * them. The canvas comes first because the title, the subtitle and the Back button are parented to
 * it. The fade panel must exist before the Back button, whose click handler keeps a ref to the
 * panel's GoPlay and leaves the screen through it.
 */
#include "scenes/menus/placeholder_scenes.h"

#include <utility>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/shop_audio_manager.h"
#include "game/menus/go_play.h"
#include "scenes/common/fade_panel.h"
#include "scenes/common/palette.h"
#include "scenes/menus/shop_sound.h"

namespace scenes {

namespace {

// Reference pixels; around the centre below, the button spans x 40 to 300 and y 1740 to 1860.
constexpr glm::vec2 kBackButton{260, 120};
// The back button sits in the upper-left corner on every menu screen.
constexpr glm::vec2 kBackCentre{170, 1800};
// Measured down from the canvas's top edge, hence negated where used; the subtitle goes 150
// further, at -450.
constexpr float kTitleDrop = 300;

engine::Ref<game::GoPlay> fader(engine::World& world) { return buildFadePanel(world).refAs<game::GoPlay>(); }

void addBackButton(engine::World& world, engine::Object& canvas, std::function<void()> onClick) {
  addMenuButton(world, canvas, "BackButton", "Back", kBackCentre, kBackButton, std::move(onClick));
}

void buildShopLike(engine::World& world, const std::string& titleName, const std::string& title,
                   const std::string& subtitle) {
  engine::Object& canvas = buildMenuCanvas(world, titleName, title, subtitle);
  engine::Ref<game::GoPlay> goPlay = fader(world);
  buildShopSound(world);
  // The click comes long after this function has returned, so the ref is captured by value and
  // tested before use.
  addBackButton(world, canvas, [goPlay] {
    game::ShopAudioManager::playClickSound_other = true;
    if (goPlay) goPlay->ReturnToMenu();
  });
}

}  // namespace

engine::Object& buildMenuCanvas(engine::World& world, const std::string& titleName, const std::string& title,
                                const std::string& subtitle) {
  engine::Object& canvas = world.createObject("MenuCanvas");
  canvas.addComponent<engine::Canvas>();
  engine::Object& backdrop = engine::createUiObject(world, "Backdrop", &canvas, engine::UiRectDef::fill());
  backdrop.addComponent<engine::Image>(engine::ImageDef{.color = palette::kSky, .raycastTarget = false});

  engine::Object& titleText = engine::createUiObject(
      world, titleName, &canvas, engine::UiRectDef::pinned({0.5f, 1}, {1000, 160}, {0, -kTitleDrop}));
  titleText.addComponent<engine::Text>(
      engine::TextDef{.text = title, .fontSize = 96, .color = palette::kAccent, .bold = true, .shrinkToFit = true});
  // The default empty subtitle creates no object, so a lookup of the subtitle's name can find
  // nothing.
  if (!subtitle.empty()) {
    engine::Object& sub =
        engine::createUiObject(world, titleName + "Subtitle", &canvas,
                               engine::UiRectDef::pinned({0.5f, 1}, {1000, 80}, {0, -kTitleDrop - 150}));
    sub.addComponent<engine::Text>(
        engine::TextDef{.text = subtitle, .fontSize = 44, .color = palette::kText, .shrinkToFit = true});
  }
  return canvas;
}

engine::Button& addMenuButton(engine::World& world, engine::Object& parent, const std::string& name,
                              const std::string& label, glm::vec2 centre, glm::vec2 size,
                              std::function<void()> onClick) {
  // Pinning to {0, 0} takes the lower-left corner, so half the size comes off the centre: {170,
  // 1800} with size {260, 120} gives {40, 1740}.
  engine::Object& object =
      engine::createUiObject(world, name, &parent, engine::UiRectDef::pinned({0, 0}, size, centre - size * 0.5f));
  object.addComponent<engine::Image>(engine::ImageDef{.picture = "button", .color = palette::kPanel});
  auto& button = object.addComponent<engine::Button>();
  // Handlers are added, not replaced, so a caller can attach more through the returned button.
  button.onClick.add(std::move(onClick));
  engine::Object& text = engine::createUiObject(world, name + "Label", &object, engine::UiRectDef::fill());
  text.addComponent<engine::Text>(
      engine::TextDef{.text = label, .fontSize = 52, .color = palette::kText, .bold = true, .shrinkToFit = true});
  return button;
}

void buildCharacterShop(engine::World& world) {
  buildShopLike(world, "CharacterShopTitle", "Character Shop", "Soldiers for the tower");
}

}  // namespace scenes
