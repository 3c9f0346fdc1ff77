#pragma once

// Shared pieces of the animation tests: a drawable stand-in, a component
// that records the messages animation events send, and a world stepped at
// a fixed frame step.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/graphic.h"
#include "engine/core/world.h"

namespace anim_test {

using engine::AnimatorDef;
using engine::ClipDef;

inline constexpr float kFrame = 1.0f / 60.0f;

/// Something drawn with a colour, as a UI image would be.
class TestImage : public engine::Graphic {};

/// Records each message with the frame it arrived in; an optional reaction
/// runs inside the handler, as a game component's operation would.
class MessageRecorder : public engine::Component {
 public:
  struct Received {
    std::string operation;
    std::uint64_t frame;
  };

  bool onMessage(std::string_view operation) override {
    received.push_back({std::string(operation), time().frameCount});
    if (react) react(operation);
    return true;
  }

  std::vector<std::uint64_t> framesOf(std::string_view operation) const {
    std::vector<std::uint64_t> frames;
    for (const Received& message : received)
      if (message.operation == operation) frames.push_back(message.frame);
    return frames;
  }
  std::vector<std::string> operations() const {
    std::vector<std::string> names;
    for (const Received& message : received) names.push_back(message.operation);
    return names;
  }

  std::vector<Received> received;
  std::function<void(std::string_view)> react;
};

class AnimTest : public ::testing::Test {
 protected:
  AnimTest() { world.log().setCapture(true); }

  void frames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) world.step(dt);
  }
  /// Steps until `done` holds (at most `limit` frames); returns the frame it held in, or 0.
  std::uint64_t frameWhen(const std::function<bool()>& done, int limit = 600, float dt = kFrame) {
    for (int i = 0; i < limit; ++i) {
      world.step(dt);
      if (done()) return world.time().frameCount;
    }
    return 0;
  }

  engine::World world{nullptr, engine::World::Options{.echoLog = false}};
  engine::Object& panel = world.createObject("Panel");
  MessageRecorder& messages = panel.addComponent<MessageRecorder>();
};

}  // namespace anim_test
