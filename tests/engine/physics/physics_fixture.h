/*
 * Gives physics tests a fresh world, short calls to put objects with box or circle colliders into
 * it, and a component that logs the trigger entries its object receives. Tests place their objects
 * first, then either step the world with run or cast rays straight away through firstMet or
 * physics. The placing helpers return the created object, so a test can go on to scale it, move it
 * or add a body.
 */
#pragma once

// A world with helpers to place colliders and bodies, and a probe that
// records the trigger entries its object receives.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace physics_test {

inline constexpr float kFrame = 1.0f / 60.0f;

/// Records every onTriggerEnter: the other object's name and the frame.
class TriggerProbe : public engine::Component {
 public:
  struct Entry {
    std::string other;
    std::uint64_t frame;
    bool operator==(const Entry&) const = default;
    // Found by GoogleTest through argument-dependent lookup, so a failed comparison prints an
    // entry as name@frame, for example door@12, instead of raw bytes.
    friend void PrintTo(const Entry& entry, std::ostream* out) { *out << entry.other << "@" << entry.frame; }
  };

  void onTriggerEnter(engine::Object& other) override { entries.push_back({other.name(), time().frameCount}); }

  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const Entry& entry : entries) result.push_back(entry.other);
    return result;
  }

  std::vector<Entry> entries;
};

class PhysicsTest : public ::testing::Test {
 protected:
  engine::Object& place(const std::string& name, glm::vec3 at) {
    engine::Object& object = world.createObject(name);
    object.transform().setPosition(at);
    return object;
  }

  engine::Object& box(const std::string& name, glm::vec3 at, engine::BoxColliderDef def = {}) {
    engine::Object& object = place(name, at);
    object.addComponent<engine::BoxCollider>(def);
    return object;
  }

  engine::Object& circle(const std::string& name, glm::vec3 at, engine::CircleColliderDef def = {}) {
    engine::Object& object = place(name, at);
    object.addComponent<engine::CircleCollider>(def);
    return object;
  }

  void run(int frames, float dt = kFrame) {
    for (int i = 0; i < frames; ++i) world.step(dt);
  }

  engine::PhysicsWorld& physics() { return engine::PhysicsWorld::of(world); }

  // the name of what a ray meets first, or "" for nothing
  std::string firstMet(glm::vec3 origin, glm::vec3 direction, float maxDistance = 100.0f,
                       std::uint32_t mask = engine::kDefaultRaycastLayers) {
    auto hit = physics().raycast(origin, direction, maxDistance, mask);
    return hit ? hit->object->name() : "";
  }

  // GoogleTest builds a new fixture for each test, so objects and gravity set in one test do not
  // reach the next. Cases looped inside one test do share this world and must clean up after
  // themselves.
  engine::World world{nullptr, engine::World::Options{.echoLog = false}};
};

}  // namespace physics_test
