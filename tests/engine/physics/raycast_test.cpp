/*
 * Checks what a ray meets in the physics world and what it reports about the hit. A fixed layout
 * of boxes, a circle and a trigger serves the tests of distance, normal and reach; the others
 * build small scenes for layer masks, triggers, rays that start inside a collider, and scale. One
 * table changes transforms, parents or active states and casts again with no step between, so the
 * ray has to see the change by itself. Expected distances are worked out by hand from the collider
 * faces.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "physics_fixture.h"

namespace {

using engine::BoxColliderDef;
using engine::CircleColliderDef;
using engine::Object;
using engine::RayHit;
using physics_test::PhysicsTest;

constexpr float kTolerance = 1e-3f;

// ---- what a ray meets, where, and facing which way --------------------------

// Around the origin: two boxes in a row to the right, one to the left, a
// circle above, a box turned by 45 degrees down-left, a trigger in front of
// everything on the right.
class RayLayout : public PhysicsTest {
 protected:
  void SetUp() override {
    // This box has side 1, so its near face is at x = 4.5; the left box, with side 2, shows its
    // face at x = -6. The volume at x = 2 is a trigger, so a ray to the right has to go through
    // it.
    box("near", {5, 0, 0});
    box("far", {10, 0, 0});
    box("left", {-7, 0, 0}, {.size = {2, 2}});
    circle("up", {0, 6, 0}, {.radius = 1});
    box("turned", {-6, -6, 0}).transform().setEulerAngles({0, 0, 45});
    box("volume", {2, 0, 0}, {.isTrigger = true});
  }
};

struct RayCase {
  const char* label;
  glm::vec3 direction;
  const char* met;
  float distance;
  glm::vec2 normal;
};

TEST_F(RayLayout, MeetsTheNearestSolidColliderWithItsSurfaceNormal) {
  // A ray at 45 degrees meets the turned box square on its face: the centre is 6√2 away and the
  // face half a side nearer, about 7.985. The normal points back up and right, (0.707, 0.707).
  const float diagonal = 6.0f * std::sqrt(2.0f) - 0.5f;
  const float inv = 1.0f / std::sqrt(2.0f);
  const RayCase cases[] = {
      {"right: the nearer box, not the trigger before it", {1, 0, 0}, "near", 4.5f, {-1, 0}},
      {"left: a wider box", {-1, 0, 0}, "left", 6.0f, {1, 0}},
      {"up: a circle", {0, 1, 0}, "up", 5.0f, {0, -1}},
      {"down-left: the face of a turned box", {-1, -1, 0}, "turned", diagonal, {inv, inv}},
      {"a long direction counts only by its way", {30, 0, 0}, "near", 4.5f, {-1, 0}},
      {"a z part of the direction is left out", {1, 0, 5}, "near", 4.5f, {-1, 0}},
  };
  // The ray starts at z = 3 while the colliders' objects are at z = 0. Rays work in the xy plane,
  // so they still meet, and the hit point takes its z from the origin.
  const glm::vec3 origin{0, 0, 3};
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::optional<RayHit> hit = physics().raycast(origin, c.direction, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), c.met);
    EXPECT_EQ(hit->objectRef.get(), hit->object);
    EXPECT_NEAR(hit->distance, c.distance, kTolerance);
    // Only the xy part, brought to length 1, counts: {30, 0, 0} and {1, 0, 5} both become (1, 0).
    // Distances are therefore in world units whatever the length of the direction passed in.
    const glm::vec2 way = glm::normalize(glm::vec2(c.direction));
    EXPECT_NEAR(hit->point.x, way.x * c.distance, kTolerance);
    EXPECT_NEAR(hit->point.y, way.y * c.distance, kTolerance);
    EXPECT_EQ(hit->point.z, 3.0f);
    EXPECT_NEAR(hit->normal.x, c.normal.x, kTolerance);
    EXPECT_NEAR(hit->normal.y, c.normal.y, kTolerance);
    EXPECT_EQ(hit->normal.z, 0.0f);
  }
}

TEST_F(RayLayout, MeetsNothingOutsideItsReachOrWithoutAWayInThePlane) {
  struct Case {
    const char* label;
    glm::vec3 direction;
    float maxDistance;
    const char* met;
  };
  // The face is at 4.5, so 4.49 misses and 4.51 hits. Zero or negative reach gives no hit, and
  // neither does a direction without an xy part, which could not be normalised. An infinite reach
  // must still work.
  const Case cases[] = {
      {"just short of the face", {1, 0, 0}, 4.49f, ""},
      {"just past the face", {1, 0, 0}, 4.51f, "near"},
      {"no reach", {1, 0, 0}, 0.0f, ""},
      {"a negative reach", {1, 0, 0}, -5.0f, ""},
      {"no end", {1, 0, 0}, std::numeric_limits<float>::infinity(), "near"},
      {"straight along z", {0, 0, 1}, 100.0f, ""},
      {"no direction at all", {0, 0, 0}, 100.0f, ""},
      {"into empty space", {1, -1, 0}, 100.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(firstMet({0, 0, 0}, c.direction, c.maxDistance), c.met);
  }
}

TEST_F(RayLayout, StaticHelperFillsTheHit) {
  RayHit hit;
  ASSERT_TRUE(engine::Physics::raycast(world, {0, 0, 0}, {1, 0, 0}, 100.0f, hit));
  EXPECT_EQ(hit.object->name(), "near");
  EXPECT_FALSE(engine::Physics::raycast(world, {0, 0, 0}, {1, 0, 0}, 2.0f, hit));
}

// ---- layers and triggers -----------------------------------------------------

TEST_F(PhysicsTest, LayerMasksLeaveLayersOut) {
  struct Case {
    const char* label;
    int nearLayer;
    std::uint32_t mask;
    const char* met;
  };
  const Case cases[] = {
      {"default mask, default layer", 0, engine::kDefaultRaycastLayers, "near"},
      {"default mask passes the ignore-raycast layer", engine::kIgnoreRaycastLayer, engine::kDefaultRaycastLayers,
       "far"},
      {"a mask with that layer meets it", engine::kIgnoreRaycastLayer, engine::kAllLayers, "near"},
      {"a mask without layer 5", 5, ~(1u << 5), "far"},
      {"the highest layer", 31, 1u << 31, "near"},
      {"only the near box's layer", 7, 1u << 7, "near"},
      {"only a layer nobody is on", 0, 1u << 9, ""},
      {"an empty mask", 0, 0u, ""},
  };
  Object& nearBox = box("near", {5, 0, 0});
  box("far", {10, 0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The same two boxes serve the whole table and only the near one changes layer, so "far" as an
    // answer means the mask let the ray pass the near box.
    nearBox.setLayer(c.nearLayer);
    EXPECT_EQ(firstMet({0, 0, 0}, {1, 0, 0}, 100.0f, c.mask), c.met);
  }
}

TEST_F(PhysicsTest, TriggerVolumesAreNeverMet) {
  box("volume", {3, 0, 0}, {.size = {2, 2}, .isTrigger = true});
  circle("bubble", {6, 0, 0}, {.isTrigger = true});
  EXPECT_EQ(firstMet({0, 0, 0}, {1, 0, 0}, 100.0f, engine::kAllLayers), "");
  box("wall", {9, 0, 0});
  EXPECT_EQ(firstMet({0, 0, 0}, {1, 0, 0}, 100.0f, engine::kAllLayers), "wall");
}

TEST_F(PhysicsTest, AColliderThatBecomesATriggerIsNoLongerMet) {
  Object& wall = box("wall", {3, 0, 0});
  ASSERT_EQ(firstMet({0, 0, 0}, {1, 0, 0}), "wall");
  wall.getComponent<engine::BoxCollider>()->setTrigger(true);
  EXPECT_EQ(firstMet({0, 0, 0}, {1, 0, 0}), "");
}

// A muzzle may sit inside the launcher's own collider: the ray leaves that
// collider unmet and goes on.
TEST_F(PhysicsTest, ARayStartingInsideAColliderPassesIt) {
  // The box reaches from -1 to 1 and so contains the ray's start at x = 0.2. The ray leaves it and
  // meets the enemy's face at 5.5, which is 5.5 - 0.2 = 5.3 away.
  box("launcher", {0, 0, 0}, {.size = {2, 2}});
  circle("drum", {0.5f, 0, 0});
  box("enemy", {6, 0, 0});
  std::optional<RayHit> hit = physics().raycast({0.2f, 0, 0}, {1, 0, 0}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "enemy");
  EXPECT_NEAR(hit->distance, 5.3f, kTolerance);
}

// ---- rays see where objects are now -------------------------------------------

// Moves its object in its per-frame step.
class MoveInUpdate : public engine::Component {
 public:
  explicit MoveInUpdate(glm::vec3 to) : to_(to) {}
  void onUpdate() override { transform().setPosition(to_); }

 private:
  glm::vec3 to_;
};

// Casts a ray in its per-frame step and keeps the name of what it met.
class ShootInUpdate : public engine::Component {
 public:
  void onUpdate() override {
    auto hit = engine::PhysicsWorld::of(world()).raycast(transform().position(), {1, 0, 0}, 100.0f);
    met.push_back(hit ? hit->object->name() : "");
  }
  std::vector<std::string> met;
};

TEST_F(PhysicsTest, ARaySeesAnObjectMovedEarlierInTheSameFrame) {
  Object& enemy = box("enemy", {0, 20, 0});
  enemy.addComponent<MoveInUpdate>(glm::vec3{5, 0, 0});
  auto& shooter = place("muzzle", {0, 0, 0}).addComponent<ShootInUpdate>();  // updates after the mover
  run(1);
  EXPECT_EQ(shooter.met, std::vector<std::string>{"enemy"});
}

TEST_F(PhysicsTest, ARaySeesObjectsWhereTheirTransformsAreNow) {
  struct Case {
    const char* label;
    void (*change)(Object& target, Object& holder);
    bool met;
  };
  // the target is a unit box at x = 5 under a holder at the origin;
  // every case starts from a fresh pair and casts along +x from the origin
  const Case cases[] = {
      {"moved off the line",
       [](Object& t, Object&) {
         t.transform().setPosition({5, 3, 0});
       },
       false},
      {"its holder moved off the line",
       [](Object&, Object& h) {
         h.transform().setPosition({0, 3, 0});
       },
       false},
      {"made a thin wall across the line",
       [](Object& t, Object&) {
         t.transform().setLocalScale({0.1f, 5, 1});
         // Scaled to a height of 5 and centred at 2.4, the box reaches down to 2.4 - 2.5 = -0.1
         // and crosses the ray at y = 0. Centred at 2.6 in the next case, it ends at 0.1 and is
         // missed.
         t.transform().setPosition({5, 2.4f, 0});
       },
       true},
      {"thin, and moved just clear of the line",
       [](Object& t, Object&) {
         t.transform().setLocalScale({0.1f, 5, 1});
         t.transform().setPosition({5, 2.6f, 0});
       },
       false},
      {"rotated 90 degrees so the long side sweeps over the line",
       [](Object& t, Object&) {
         t.transform().setLocalScale({5, 0.1f, 1});
         t.transform().setPosition({5, 2.4f, 0});
         t.transform().setEulerAngles({0, 0, 90});
       },
       true},
      {"put under a holder off the line, keeping its local place",
       [](Object& t, Object&) {
         Object& elsewhere = t.world().createObject("elsewhere");
         elsewhere.transform().setPosition({0, 3, 0});
         // False keeps the local position (5, 0), so under a holder at y = 3 the box goes to (5,
         // 3) in the world.
         t.setParent(&elsewhere, false);
       },
       false},
      {"taken from under a raised holder to the top, keeping its local place",
       [](Object& t, Object& h) {
         h.transform().setPosition({0, 3, 0});
         t.transform().setLocalPosition({5, -3, 0});  // still at (5, 0) in the world
         // Synchronising here makes the physics side hold the box at (5, 0). The local position
         // does not change afterwards, so the cast must notice the move from the change of parent
         // alone.
         engine::PhysicsWorld::of(t.world()).syncTransforms();
         t.setParent(nullptr, false);  // now at (5, -3)
       },
       false},
      {"switched off", [](Object& t, Object&) { t.setActive(false); }, false},
      {"its holder switched off", [](Object&, Object& h) { h.setActive(false); }, false},
      {"its collider switched off",
       [](Object& t, Object&) { t.getComponent<engine::BoxCollider>()->setEnabled(false); }, false},
      {"removed at once", [](Object& t, Object&) { t.world().destroyNow(t); }, false},
      {"switched off and on again",
       [](Object& t, Object&) {
         t.setActive(false);
         t.setActive(true);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Object& holder = place("holder", {0, 0, 0});
    Object& target = world.createObject("target", &holder);
    target.transform().setLocalPosition({5, 0, 0});
    target.addComponent<engine::BoxCollider>();
    // This first cast proves that the target is met before the change, when the physics side
    // already knows its old place, so the second cast tests an update and not a first build.
    ASSERT_EQ(firstMet({0, 0, 0}, {1, 0, 0}), "target");
    // A change may destroy the target, after which the plain reference must not be used; the Ref
    // then yields null. It also finds a target that was moved out from under the holder, which
    // destroying the holder does not remove.
    engine::Ref<Object> targetRef = target.ref();
    c.change(target, holder);
    EXPECT_EQ(firstMet({0, 0, 0}, {1, 0, 0}), c.met ? "target" : "");
    world.destroyNow(holder);
    if (Object* left = targetRef.get()) world.destroyNow(*left);
  }
}

TEST_F(PhysicsTest, AScaledColliderGrowsWithItsObject) {
  Object& enemy = box("enemy", {5, 0, 0}, {.size = {1, 1}, .offset = {0.5f, 0}});
  enemy.transform().setLocalScale({4, 4, 1});
  // offset 0.5 × 4 = 2, half size 0.5 × 4 = 2: the face is at 5 + 2 - 2 = 5
  std::optional<RayHit> hit = physics().raycast({0, 0, 0}, {1, 0, 0}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5.0f, kTolerance);

  Object& ball = circle("ball", {0, 10, 0}, {.radius = 1});
  // The larger scale gives radius 1 × 3 = 3, so the lowest point is at 10 - 3 = 7.
  ball.transform().setLocalScale({3, 0.5f, 1});  // the larger of x and y
  hit = physics().raycast({0, 0, 0}, {0, 1, 0}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 7.0f, kTolerance);
}

}  // namespace
