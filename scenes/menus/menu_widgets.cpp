/*
 * Supplies the shared pieces of menu screens: a canvas with backdrop and title, and a labelled
 * button. buildMenuCanvas returns the canvas, to which a scene can attach its own widgets, and
 * addMenuButton places a button by its centre on any parent and connects the click handler. Object
 * names derive from the caller's name with a suffix, so distinct names keep the parts distinct
 * too.
 */
#include "scenes/menus/menu_widgets.h"

#include <utility>

#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "scenes/common/palette.h"
#include "scenes/common/text_sizes.h"

namespace scenes {

namespace {

/// How far below the top of the screen a menu's title sits.
constexpr float kTitleDrop = 300;

}  // namespace

engine::Object& buildMenuCanvas(engine::World& world, const std::string& titleName, const std::string& title,
                                const std::string& subtitle) {
  engine::Object& canvas = world.createObject("MenuCanvas");
  canvas.addComponent<engine::Canvas>();
  engine::Object& backdrop = engine::createUiObject(world, "Backdrop", &canvas, engine::UiRectDef::fill());
  // The backdrop covers the whole canvas but takes no raycasts, so it never counts as the target
  // of a click.
  backdrop.addComponent<engine::Image>(engine::ImageDef{.color = palette::kSky, .raycastTarget = false});

  engine::Object& titleText = engine::createUiObject(
      world, titleName, &canvas, engine::UiRectDef::pinned({0.5f, 1}, {1000, 160}, {0, -kTitleDrop}));
  titleText.addComponent<engine::Text>(
      engine::TextDef{.text = title, .fontSize = 96, .color = palette::kAccent, .bold = true, .shrinkToFit = true});
  // An empty subtitle creates no object at all. Otherwise its box hangs from 450 to 530 below the
  // top of the screen.
  if (!subtitle.empty()) {
    engine::Object& sub =
        engine::createUiObject(world, titleName + "Subtitle", &canvas,
                               engine::UiRectDef::pinned({0.5f, 1}, {1000, 80}, {0, -kTitleDrop - 150}));
    sub.addComponent<engine::Text>(
        engine::TextDef{.text = subtitle, .fontSize = 44, .color = palette::kText, .shrinkToFit = true});
  }
  return canvas;
}

// The centre is measured from the parent's lower-left corner. A 360 by 120 button centred on (450,
// 130) is pinned at (270, 70). The returned Button lets a caller add more listeners to the same
// click.
engine::Button& addMenuButton(engine::World& world, engine::Object& parent, const std::string& name,
                              const std::string& label, glm::vec2 centre, glm::vec2 size,
                              std::function<void()> onClick) {
  engine::Object& object =
      engine::createUiObject(world, name, &parent, engine::UiRectDef::pinned({0, 0}, size, centre - size * 0.5f));
  object.addComponent<engine::Image>(engine::ImageDef{.picture = "button", .color = palette::kPanel});
  auto& button = object.addComponent<engine::Button>();
  button.onClick.add(std::move(onClick));
  // the label shrinks within a margin, never up to the button's rim
  const glm::vec2 margin = size * kLabelMargin;
  // The margin is taken off on both sides, so the label loses twice that amount in width and in
  // height.
  engine::Object& text = engine::createUiObject(world, name + "Label", &object,
                                                engine::UiRectDef::fill(margin.x, margin.y, margin.x, margin.y));
  // The label starts at size 52 and shrinks to fit, but not below kSmallestBodyText, so very long
  // labels need a larger button.
  text.addComponent<engine::Text>(engine::TextDef{.text = label,
                                                  .fontSize = 52,
                                                  .color = palette::kText,
                                                  .bold = true,
                                                  .shrinkToFit = true,
                                                  .minFontSize = kSmallestBodyText});
  return button;
}

}  // namespace scenes
