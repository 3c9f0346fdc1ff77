#pragma once

// A hand-built world for the enemy components: enemies with their animation
// controllers and bodies, trigger volumes, a camera, and a clock whose frame
// step is a power of two so that waits land on exact frames.

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_def.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/saved_state.h"
#include "game/enemies/enemy_health_script.h"
#include "game/state/shared_run_flags.h"

namespace enemies_test {

inline constexpr float kDt = 1.0f / 32.0f;
/// Frames in one second of kDt.
inline constexpr int kSecond = 32;

/// The enemy's controller: a hit and a death state, one trigger each.
inline engine::AnimatorDef enemyAnimatorDef() {
  engine::AnimatorDef def;
  def.state("Idle");
  def.state("Hit");
  def.state("Dead");
  def.transitionFromAny("Hit").onTrigger("GetHit");
  def.transitionFromAny("Dead").onTrigger("IsDead");
  return def;
}

struct EnemyOptions {
  bool body = true;
  int health = 100;
  int maxHealth = 100;
};

class EnemiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
    world.log().setEchoToStderr(false);
    world.log().setCapture(true);
    // bodies float where they are put, so only the blasts move them
    engine::PhysicsWorld::of(world).setGravity({0.0f, 0.0f});
  }

  /// An enemy as the level scenes make it: tag "Enemy", a box collider, a
  /// dynamic body (unless left out), an animation controller and its health.
  /// Built as a scene builds it: the designer values are in place before
  /// the components' creation steps run.
  game::EnemyHealthScript& enemy(const std::string& name, glm::vec3 at = {0, 0, 0}, EnemyOptions options = {}) {
    engine::World::BuildScope build(world);
    engine::Object& object = world.createObject(name);
    object.setTag("Enemy");
    object.transform().setPosition(at);
    object.addComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = {1.0f, 1.0f}});
    if (options.body) object.addComponent<engine::Rigidbody>();
    object.addComponent<engine::Animator>(enemyAnimatorDef());
    auto& script = object.addComponent<game::EnemyHealthScript>();
    script.health = options.health;
    script.maxHealth = options.maxHealth;
    return script;
  }

  /// A static trigger volume of 2 × 2 units.
  engine::Object& volume(const std::string& name, glm::vec3 at) {
    engine::Object& object = world.createObject(name);
    object.transform().setPosition(at);
    object.addComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = {2.0f, 2.0f}, .isTrigger = true});
    return object;
  }

  static int triggers(const engine::Object& object, const char* name) {
    const auto* animator = object.getComponent<engine::Animator>();
    return animator ? animator->triggerSetCount(name) : -1;
  }

  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }

  engine::World world{nullptr, engine::World::Options{.echoLog = false}};
};

}  // namespace enemies_test
