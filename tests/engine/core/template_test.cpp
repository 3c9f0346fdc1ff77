// Spawning copies of templates.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "tests/engine/core/probe.h"

namespace core_test {
namespace {

using engine::Object;
using engine::Template;
using engine::Transform;
using engine::World;

constexpr float kDt = 0.1f;

// The tolerance allows for rounding when a place goes through a parent's turn and scale and back.
void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

/// A shell with a probe, and a trail child with a probe of its own.
Template shellTemplate(Record& record) {
  // The builder keeps a reference to the record, so the record must outlive any spawn from this
  // template. The build and built entries bracket the work, which lets a test see whether
  // component calls fall inside or after it.
  return {"Shell", [&record](World&, Object& root) {
            record.push_back("build");
            root.setTag("Missile");
            root.addComponent<Probe>(record, "S");
            World& world = root.world();
            world.createObject("Trail", &root).addComponent<Probe>(record, "T");
            record.push_back("built");
          }};
}

// The place and heading given to spawn are in world space even with a parent. The local values
// must therefore be worked out against a parent that is moved, turned by 90 degrees and scaled by
// 2.
TEST(Templates, SpawnByPathUnderAParentAtAWorldPlace) {
  Record record;
  auto world = quietWorld();
  world->templates().add("Prefabs/Shell", shellTemplate(record));
  Object& parent = world->createObject("Launcher");
  parent.transform().setPosition({10, 5, 0});
  parent.transform().setRotation(Transform::fromEuler({0, 0, 90}));
  parent.transform().setLocalScale({2, 2, 2});
  const glm::quat heading = Transform::fromEuler({0, 0, 135});

  Object* shell = world->spawn("Prefabs/Shell", {12, 5, 0}, heading, &parent);

  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->name(), "Shell");
  EXPECT_EQ(shell->tag(), "Missile");
  EXPECT_EQ(shell->parent(), &parent);
  expectNear(shell->transform().position(), {12, 5, 0});
  // two units along world +x is one unit along the parent's -y
  expectNear(shell->transform().localPosition(), {0, -1, 0});
  // A quaternion and its negative are the same turn, hence the absolute value of the dot product.
  EXPECT_NEAR(std::abs(glm::dot(shell->transform().rotation(), heading)), 1.0f, 1e-5f);
  // The parent accounts for 90 of the 135 degrees, leaving 45 for the copy.
  expectNear(shell->transform().localEulerAngles(), {0, 0, 45});
  ASSERT_NE(shell->findChild("Trail"), nullptr);
  // The builder gives Trail no offset, so it must have moved along with the shell's root.
  expectNear(shell->findChild("Trail")->transform().position(), {12, 5, 0});
}

TEST(Templates, ComponentsOfACopyAreCreatedOnceItIsBuilt) {
  Record record;
  auto world = quietWorld();
  world->templates().add("Prefabs/Shell", shellTemplate(record));

  world->spawn("Prefabs/Shell", {0, 0, 0});
  // Adding a component inside the builder does not create it yet. Once the builder returns, both
  // create calls run before the first enable, so a component being enabled can count on its
  // siblings having been created.
  EXPECT_EQ(record, (Record{"build", "built", "S.create", "T.create", "S.enable", "T.enable"}));

  record.clear();
  world->step(kDt);
  // The start calls wait for the first step, and each phase runs for the shell and its trail
  // before the next phase begins.
  EXPECT_EQ(record, (Record{"S.start", "T.start", "S.update", "T.update", "S.late", "T.late"}));
}

TEST(Templates, MissingPathGivesNothingAndALogLine) {
  auto world = quietWorld();
  EXPECT_EQ(world->spawn("Prefabs/Missing", {0, 0, 0}), nullptr);
  EXPECT_TRUE(world->log().contains("no template at 'Prefabs/Missing'"));
  // The failed spawn must not leave an empty object behind.
  EXPECT_EQ(world->objectCount(), 0u);
}

TEST(Templates, SpawnedUnderAHiddenParentWaitsForIt) {
  Record record;
  auto world = quietWorld();
  world->templates().add("Prefabs/Shell", shellTemplate(record));
  Object& rack = world->createObject("Rack");
  rack.setActive(false);

  // The quaternion is written with w first, so this is no turn at all.
  world->spawn("Prefabs/Shell", {0, 0, 0}, {1, 0, 0, 0}, &rack);
  // Under an inactive parent the copy is built, but its components are not even created.
  EXPECT_EQ(record, (Record{"build", "built"}));

  record.clear();
  rack.setActive(true);
  // Switching the rack on takes the objects one at a time, create followed by enable. This differs
  // from a spawn in plain view, where all creates come before the enables.
  EXPECT_EQ(record, (Record{"S.create", "S.enable", "T.create", "T.enable"}));
}

TEST(Templates, SpawnFromACreationStepFinishesBeforeSpawnReturns) {
  // The builder's creation steps spawn: each spawn is a build of its own
  // inside the scene's, and must not disturb the scene's pending list.
  Record record;
  engine::SceneTable scenes;
  scenes.add(0, "Armory", [&](World& world) {
    for (const char* name : {"P", "Q"}) {
      auto& spawner = world.createObject(name).addComponent<Probe>(record, name);
      // Set after addComponent, yet in time: creation calls are held back until the scene's
      // builder has returned.
      spawner.on["create"] = [](Probe& self) {
        self.world().spawn("Prefabs/Shell", {0, 0, 0});
        self.record().push_back("spawned");
      };
    }
  });
  auto world = quietWorld(&scenes);
  // Must come before the load, because the spawns happen while the load is still running.
  world->templates().add("Prefabs/Shell", shellTemplate(record));

  ASSERT_TRUE(world->loadSceneNow(0));

  // The whole life of the first shell, up to T.enable, fits between P.create and its spawned
  // entry. The scene's own list then carries on with Q, and P and Q are enabled only after both
  // have been created.
  EXPECT_EQ(record, (Record{"P.create", "build", "built", "S.create", "T.create", "S.enable", "T.enable", "spawned",
                            "Q.create", "build", "built", "S.create", "T.create", "S.enable", "T.enable", "spawned",
                            "P.enable", "Q.enable"}));
  EXPECT_EQ(world->findAllWithTag("Missile").size(), 2u);
}

}  // namespace
}  // namespace core_test
