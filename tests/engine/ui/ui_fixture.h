#pragma once

// A world with one screen size, helpers that build UI objects at exact
// screen places, and a probe that records the pointer events it receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_receiver.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace ui_test {

using Events = std::vector<std::string>;

/// Takes every pointer event and writes "enter A", "exit A", "click A",
/// "secondary A", "down A", "up A".
class Probe : public engine::Component, public engine::PointerReceiver {
 public:
  explicit Probe(Events& events) : events_(events) {}
  void onPointerEnter() override { events_.push_back("enter " + object().name()); }
  void onPointerExit() override { events_.push_back("exit " + object().name()); }
  void onPointerClick(engine::PointerButton button) override {
    events_.push_back((button == engine::PointerButton::Primary ? "click " : "secondary ") + object().name());
  }
  void onPointerDown(glm::vec2) override { events_.push_back("down " + object().name()); }
  void onPointerUp(glm::vec2) override { events_.push_back("up " + object().name()); }

 private:
  Events& events_;
};

/// A plain component (no PointerReceiver) that still overrides the click.
class Listener : public engine::Component {
 public:
  explicit Listener(Events& events) : events_(events) {}
  void onPointerClick(engine::PointerButton button) override {
    events_.push_back((button == engine::PointerButton::Primary ? "heard " : "heard secondary ") + object().name());
  }

 private:
  Events& events_;
};

/// One world with the helpers; tables of cases make one per case.
class UiScene {
 public:
  explicit UiScene(glm::ivec2 screen = {1080, 1920}) : world(nullptr, options(screen)) { world.log().setCapture(true); }

  static engine::World::Options options(glm::ivec2 screen) {
    engine::World::Options o;
    o.screenSize = screen;
    o.echoLog = false;
    return o;
  }

  engine::Object& canvas(int sortOrder = 0, const std::string& name = "Canvas") {
    engine::Object& object = world.createObject(name);
    engine::CanvasDef def;
    def.sortOrder = sortOrder;
    object.addComponent<engine::Canvas>(def);
    return object;
  }

  /// An image whose lower-left corner sits at `position` in its parent's
  /// rect (on a canvas at 1080 × 1920: in screen pixels).
  engine::Object& image(const std::string& name, engine::Object& parent, glm::vec2 position, glm::vec2 size,
                        bool raycastTarget = true) {
    engine::Object& object =
        engine::createUiObject(world, name, &parent, engine::UiRectDef::pinned({0.0f, 0.0f}, size, position));
    engine::ImageDef def;
    def.raycastTarget = raycastTarget;
    object.addComponent<engine::Image>(def);
    return object;
  }

  engine::Button& button(const std::string& name, engine::Object& parent, glm::vec2 position, glm::vec2 size,
                         int& clicks) {
    engine::Button& b = image(name, parent, position, size).addComponent<engine::Button>();
    b.onClick.add([&clicks] { ++clicks; });
    return b;
  }

  void frame() { world.step(1.0f / 60.0f); }
  engine::Input& input() { return world.input(); }
  engine::UiSystem& ui() { return engine::UiSystem::of(world); }

  /// A finger down at `at` for one frame, lifted the next, then one more frame.
  void tap(glm::vec2 at) {
    input().touchDown(0, at);
    frame();
    input().touchUp(0);
    frame();
    frame();
  }

  engine::World world;
  Events events;
};

class UiFixture : public ::testing::Test, public UiScene {};

}  // namespace ui_test
