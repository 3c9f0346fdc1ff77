#pragma once

// A bare world for the showroom components: no gravity, the log captured, a
// fresh store and fresh shared flags, and a frame step that adds up to whole
// seconds exactly. Objects are built as a scene builds them (designer values
// in place before the creation steps run).

#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/services/saved_state.h"
#include "game/state/shared_run_flags.h"
#include "game/weapons/turn_along.h"

namespace showroom_test {

inline constexpr float kStep = 1.0f / 64.0f;
inline constexpr int kSecond = 64;

class ShowroomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
    world.log().setEchoToStderr(false);
    world.log().setCapture(true);
    engine::PhysicsWorld::of(world).setGravity({0.0f, 0.0f});
    for (const char* name : {"beam", "impact", "decal", "blood", "blast"})
      world.templates().add(
          name, engine::Template{name, [](engine::World&, engine::Object& root) { root.setTag("effect"); }});
  }

  /// Builds inside one build scope, so creation steps run when fill returns.
  void build(const std::function<void()>& fill) {
    engine::World::BuildScope scope(world);
    fill();
  }

  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.step(kStep);
  }

  const engine::Template* blueprint(const char* name) { return world.templates().load(name); }

  /// A muzzle at a place, its forward axis along a direction in the x–y plane.
  engine::Object& muzzle(const std::string& name, glm::vec3 at, glm::vec3 aim = {1, 0, 0}) {
    engine::Object& object = world.createObject(name);
    object.transform().setPosition(at);
    object.transform().setRotation(game::turnForwardAlong(aim));
    return object;
  }

  /// A solid 1 × 1 box.
  engine::Object& box(const std::string& name, glm::vec3 at, const std::string& tag = "Untagged") {
    engine::World::BuildScope scope(world);
    engine::Object& object = world.createObject(name);
    object.setTag(tag);
    object.transform().setPosition(at);
    object.addComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = {1.0f, 1.0f}});
    return object;
  }

  /// Copies of the effect templates alive and not about to go, by name.
  std::vector<engine::Object*> live(const std::string& name) const {
    std::vector<engine::Object*> found;
    for (engine::Object* copy : world.findAllWithTag("effect"))
      if (!copy->removalPending() && copy->name() == name) found.push_back(copy);
    return found;
  }

  engine::World world;
};

inline bool near(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance)));
}

}  // namespace showroom_test
