#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/menus/go_play.h"

// The parts the three shop screens share: the screen with its title, music
// and fade, the opaque item cards, the purse counters, the selection toggles,
// the padlocks and the buttons that carry their price. Every position is in
// reference pixels from the lower-left corner of the parent.
namespace scenes::shop {

struct ShopScreen {
  engine::Object* canvas = nullptr;
  engine::Ref<game::GoPlay> fader;
};

/// The canvas with the backdrop and the title, the fade panel and the shop's sound.
ShopScreen buildShopScreen(engine::World& world, const std::string& titleName, const std::string& title);

/// The Back button in the upper-left corner that every shop screen has.
engine::Button& addBackButton(engine::World& world, engine::Object& canvas, std::function<void()> onClick);

/// An opaque card across the screen whose top edge sits `top` pixels below
/// the top of the canvas.
engine::Object& addCard(engine::World& world, engine::Object& canvas, const std::string& name, float top,
                        glm::vec2 size);

struct TextSpot {
  glm::vec2 lowerLeft{0.0f};
  glm::vec2 size{100.0f};
  int fontSize = 40;
  glm::vec4 color{1.0f};
  bool bold = false;
  engine::HorizontalAlign align = engine::HorizontalAlign::Left;
};

/// A text that shrinks to stay inside its box.
engine::Text& addText(engine::World& world, engine::Object& parent, const std::string& name, const std::string& text,
                      const TextSpot& spot);

/// A picture that does not catch the pointer.
engine::Image& addPicture(engine::World& world, engine::Object& parent, const std::string& name,
                          const std::string& picture, glm::vec2 lowerLeft, glm::vec2 size,
                          glm::vec4 tint = glm::vec4(1.0f));

/// A padlock centred on `centre`, drawn over what lies under it.
engine::Object& addPadlock(engine::World& world, engine::Object& parent, const std::string& name, glm::vec2 centre,
                           glm::vec2 size);

struct SelectToggle {
  engine::Toggle* toggle = nullptr;
  /// The dot that shows while the toggle is on.
  engine::Image* checkMark = nullptr;
};

/// The radio group a shop's selection toggles share: one is on at a time,
/// and a click on the one that is on leaves it on.
engine::ToggleGroup& addToggleGroup(engine::World& world, engine::Object& canvas, const std::string& name);

/// A square toggle of `group` with a check mark (`<name>Check`). `onSelected`
/// runs when a click turns it on; the shop component then decides whether it stays on.
SelectToggle addSelectToggle(engine::World& world, engine::Object& parent, const std::string& name, glm::vec2 lowerLeft,
                             glm::vec2 size, engine::ToggleGroup& group, std::function<void()> onSelected);

/// A purse: the currency's picture and its count (`<name>`), beside each other.
engine::Text& addCounter(engine::World& world, engine::Object& parent, const std::string& name,
                         const std::string& picture, glm::vec4 tint, glm::vec2 lowerLeft, glm::vec2 size);

/// A button with its label on the upper half and the currency's picture with
/// the price text (`<name>Price`) on the lower half.
struct PriceButton {
  engine::Button* button = nullptr;
  engine::Text* price = nullptr;
};
PriceButton addPriceButton(engine::World& world, engine::Object& parent, const std::string& name,
                           const std::string& label, const std::string& currency, glm::vec4 currencyTint,
                           const std::string& price, glm::vec2 lowerLeft, glm::vec2 size,
                           std::function<void()> onClick);

}  // namespace scenes::shop
