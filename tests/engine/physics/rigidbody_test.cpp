/*
 * Checks how bodies move and how their movement reaches the transforms. Typical tests add a
 * collider and a Rigidbody, run a number of frames and compare position, angle or velocity with
 * values worked out by hand; some cast rays to find where the collider is. Bodies and transforms
 * feed each other: stepping writes a body's motion to its object, and a position set by a script
 * is taken up by the body. Tables loop inside one world, so a case destroys its object before the
 * next begins.
 */
#include <cmath>
#include <string>

#include "physics_fixture.h"

namespace {

using engine::BodyType;
using engine::Object;
using engine::Rigidbody;
using engine::RigidbodyDef;
using physics_test::kFrame;
using physics_test::PhysicsTest;

// ---- gravity ------------------------------------------------------------------

TEST_F(PhysicsTest, GravityPullsDynamicBodiesByTheirScale) {
  struct Case {
    const char* label;
    RigidbodyDef def;
    glm::vec2 gravity;
    float velocityAfterOneSecond;
  };
  const Case cases[] = {
      {"default pull", {}, {0, -9.81f}, -9.81f},
      {"no pull: floats", {.gravityScale = 0}, {0, -9.81f}, 0.0f},
      {"twice the pull", {.gravityScale = 2}, {0, -9.81f}, -19.62f},
      {"negative scale: rises", {.gravityScale = -0.5f}, {0, -9.81f}, 4.905f},
      {"a stronger world pull", {}, {0, -20}, -20.0f},
      {"kinematic: gravity does not apply", {.type = BodyType::Kinematic}, {0, -9.81f}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The world outlives a single case, so gravity is set anew for each and cannot leak from the
    // row with the stronger pull.
    physics().setGravity(c.gravity);
    Object& ball = circle("ball", {3, 0, 7});
    auto& body = ball.addComponent<Rigidbody>(c.def);
    run(60);
    EXPECT_NEAR(body.velocity().y, c.velocityAfterOneSecond, 1e-3f);
    // one second of 60 semi-implicit Euler steps: v·(1 + … + 60)/3600
    EXPECT_NEAR(ball.transform().position().y, c.velocityAfterOneSecond * 1830.0f / 3600.0f, 1e-3f);
    // x and z are compared exactly: nothing pushes sideways, and z, which two-dimensional physics
    // does not know, has to keep its 7 while the body's position is written back.
    EXPECT_EQ(ball.transform().position().x, 3.0f);
    EXPECT_EQ(ball.transform().position().z, 7.0f);
    world.destroyNow(ball);
  }
}

TEST_F(PhysicsTest, AFrozenClockHoldsBodiesStill) {
  Object& ball = circle("ball", {0, 0, 0});
  auto& body = ball.addComponent<Rigidbody>();
  run(10);
  const glm::vec3 at = ball.transform().position();
  const glm::vec2 velocity = body.velocity();
  world.time().timeScale = 0.0f;
  run(10);
  EXPECT_EQ(ball.transform().position(), at);
  EXPECT_EQ(body.velocity(), velocity);
  world.time().timeScale = 1.0f;
  run(1);
  EXPECT_LT(ball.transform().position().y, at.y);
}

TEST_F(PhysicsTest, AKinematicBodyMovesByItsVelocityOnly) {
  Object& lift = box("lift", {0, 0, 2}, {.size = {3, 0.5f}});
  auto& body = lift.addComponent<Rigidbody>(RigidbodyDef{.type = BodyType::Kinematic});
  body.setVelocity({0, 1.5f});
  body.addForce({100, 0});  // forces move only dynamic bodies
  run(60);
  EXPECT_NEAR(lift.transform().position().y, 1.5f, 1e-3f);
  EXPECT_EQ(lift.transform().position().x, 0.0f);
  EXPECT_EQ(lift.transform().position().z, 2.0f);
  EXPECT_EQ(firstMet({0, 5, 0}, {0, -1, 0}), "lift");
}

// ---- collisions and shapes ----------------------------------------------------

TEST_F(PhysicsTest, ABodyComesToRestOnTheFloorByItsScaledShape) {
  struct Case {
    const char* label;
    bool isCircle;
    glm::vec2 offset;
    glm::vec3 scale;
    float restingY;  // of the object's origin
  };
  // The resting height is half the scaled height minus the offset: the unit box stops at 0.5, the
  // one set 0.5 above its origin at 0, and the circle, with radius 0.5 × 3, at 1.5. The margin
  // below admits the slight overlap Box2D allows between resting shapes.
  const Case cases[] = {
      {"unit box", false, {0, 0}, {1, 1, 1}, 0.5f},
      {"box scaled by 2", false, {0, 0}, {2, 2, 1}, 1.0f},
      {"box set above its origin", false, {0, 0.5f}, {1, 1, 1}, 0.0f},
      {"circle takes the larger scale", true, {0, 0}, {3, 1, 1}, 1.5f},
  };
  box("floor", {0, -5, 0}, {.size = {40, 10}});  // its top at y = 0
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Object& thing = place("thing", {0, 4, 0});
    thing.transform().setLocalScale(c.scale);
    if (c.isCircle)
      thing.addComponent<engine::CircleCollider>(engine::CircleColliderDef{.radius = 0.5f, .offset = c.offset});
    else
      thing.addComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = {1, 1}, .offset = c.offset});
    thing.addComponent<Rigidbody>();
    run(120);
    EXPECT_NEAR(thing.transform().position().y, c.restingY, 0.02f);
    world.destroyNow(thing);
  }
}

TEST_F(PhysicsTest, CollidersAndTheRigidbodyMakeOneBodyWhateverTheOrder) {
  for (bool colliderFirst : {true, false}) {
    SCOPED_TRACE(colliderFirst ? "collider added first" : "rigidbody added first");
    Object& crate = place("crate", {0, 0, 0});
    Object& handle = world.createObject("handle", &crate);  // a collider of its own, no Rigidbody
    handle.transform().setLocalPosition({0, 2, 0});
    handle.addComponent<engine::BoxCollider>();
    Rigidbody* body = nullptr;
    if (colliderFirst) crate.addComponent<engine::BoxCollider>();
    body = &crate.addComponent<Rigidbody>();
    if (!colliderFirst) crate.addComponent<engine::BoxCollider>();

    EXPECT_EQ(crate.getComponent<engine::BoxCollider>()->attachedRigidbody(), body);
    EXPECT_EQ(handle.getComponent<engine::BoxCollider>()->attachedRigidbody(), nullptr);
    run(30);
    const float y = crate.transform().position().y;
    // After half a second the crate must have dropped by more than 1. At about y = -1.27 its top
    // is at -0.77 and the handle's lower side at 0.23, so the ray at y = 0 below passes between
    // them and meets nothing.
    ASSERT_LT(y, -1.0f);
    // the crate's box went down with it; the handle's static body followed its object
    EXPECT_EQ(firstMet({-5, y, 0}, {1, 0, 0}), "crate");
    EXPECT_EQ(firstMet({-5, y + 2, 0}, {1, 0, 0}), "handle");
    EXPECT_EQ(firstMet({-5, 0, 0}, {1, 0, 0}), "");
    world.destroyNow(crate);
  }
}

TEST_F(PhysicsTest, ASwitchedOffRigidbodyLeavesItsCollidersStanding) {
  Object& crate = box("crate", {0, 0, 0});
  auto& body = crate.addComponent<Rigidbody>();
  run(10);
  body.setEnabled(false);
  const float y = crate.transform().position().y;
  EXPECT_EQ(crate.getComponent<engine::BoxCollider>()->attachedRigidbody(), nullptr);
  run(10);
  EXPECT_EQ(crate.transform().position().y, y);
  EXPECT_EQ(body.velocity(), glm::vec2(0.0f));
  body.addImpulse({5, 0});  // does nothing while switched off
  EXPECT_EQ(firstMet({-5, y, 0}, {1, 0, 0}), "crate");
  body.setEnabled(true);
  run(10);
  EXPECT_LT(crate.transform().position().y, y);
  // x is still exactly 0, so the impulse given while the body was off was dropped, not kept for
  // later.
  EXPECT_EQ(crate.transform().position().x, 0.0f);
}

TEST_F(PhysicsTest, AScriptMayMoveADynamicBodyWhichGoesOnFromThere) {
  Object& ball = circle("ball", {0, 0, 0});
  auto& body = ball.addComponent<Rigidbody>();
  body.setVelocity({2, 0});
  run(30);
  ball.transform().setPosition({10, 10, 0});
  run(1);
  const glm::vec3 at = ball.transform().position();
  // One frame at 2 units per second adds 0.033 to x. In y the fall speed gained over 31 frames,
  // about 5.07, takes off 0.084, which stays above 9.9: the body kept its velocity when it was
  // moved.
  EXPECT_NEAR(at.x, 10.0f + 2.0f * kFrame, 1e-4f);
  EXPECT_LT(at.y, 10.0f);
  EXPECT_GT(at.y, 9.9f);
  EXPECT_NEAR(body.velocity().x, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, ASleepingBodyLiftedByAScriptFallsAgain) {
  box("floor", {0, -5, 0}, {.size = {40, 10}});
  Object& crate = box("crate", {0, 0.5f, 0});
  auto& body = crate.addComponent<Rigidbody>();
  run(120);
  ASSERT_EQ(body.velocity(), glm::vec2(0.0f));  // asleep: Box2D zeroes its velocity
  // Box2D does not move a sleeping body, so changing the object's position has to wake it. Falling
  // for half a second then covers about 1.27, from 5 to 3.73.
  crate.transform().setPosition({0, 5, 0});
  run(30);
  EXPECT_LT(crate.transform().position().y, 4.0f);
}

// ---- rotation -------------------------------------------------------------------

// A crate dropped with most of its width past the corner of a ledge tips over
// the corner unless its rotation is frozen.
TEST_F(PhysicsTest, FrozenRotationStaysWhenACrateLandsOnACorner) {
  struct Case {
    const char* label;
    bool freezeInDef;
    bool freezeLater;
    bool turns;
  };
  const Case cases[] = {
      {"free", false, false, true},
      {"frozen from the start", true, false, false},
      {"frozen by the scene-start step", false, true, false},
  };
  box("ledge", {0, -1, 0}, {.size = {2, 1}});  // its top right corner at (1, -0.5)
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // One unit wide and centred at 1.3, the crate covers x from 0.8 to 1.8, so only 0.2 of it
    // lands on the ledge, whose corner is at 1. It starts 0.2 above the ledge top.
    Object& crate = box("crate", {1.3f, 0.2f, 0});
    auto& body = crate.addComponent<Rigidbody>(RigidbodyDef{.freezeRotation = c.freezeInDef});
    if (c.freezeLater) body.setFreezeRotation(true);
    run(60);
    const float turn = crate.transform().eulerAngles().z;
    if (c.turns) {
      // A clockwise tip of 20 degrees may read as 340, so the smaller of both ways round is taken
      // as the real turn.
      EXPECT_GT(std::min(turn, 360.0f - turn), 10.0f);
    } else {
      EXPECT_EQ(turn, 0.0f);
      EXPECT_EQ(body.angularVelocity(), 0.0f);
    }
    world.destroyNow(crate);
  }
}

TEST_F(PhysicsTest, FreezingASpinningBodyStopsItsTurn) {
  Object& wheel = circle("wheel", {0, 0, 0});
  auto& body = wheel.addComponent<Rigidbody>(RigidbodyDef{.gravityScale = 0, .angularDamping = 0});
  body.setAngularVelocity(90);
  run(30);
  const float turned = wheel.transform().eulerAngles().z;
  EXPECT_NEAR(turned, 45.0f, 0.5f);
  body.setFreezeRotation(true);
  body.setAngularVelocity(90);  // a frozen body takes no spin
  run(30);
  // Freezing keeps the angle reached so far; it does not turn the body back to zero.
  EXPECT_EQ(wheel.transform().eulerAngles().z, turned);
  EXPECT_EQ(body.angularVelocity(), 0.0f);
}

// ---- forces ---------------------------------------------------------------------

TEST_F(PhysicsTest, ForcesAndImpulsesChangeTheVelocityByTheMass) {
  struct Case {
    const char* label;
    bool impulse;
    float amount;
    float mass;
    float frame;
    float velocity;  // along x after the frame
  };
  // An impulse changes the velocity by amount / mass, a force by amount × time / mass: 6 / 60 =
  // 0.1 on mass 1 and 0.025 on mass 4. A frame of 1/30 s must give 0.2; a force applied in only
  // the first of its sub-steps would give 0.1.
  const Case cases[] = {
      {"impulse on mass 1", true, 3, 1, kFrame, 3.0f},
      {"impulse on mass 2", true, 3, 2, kFrame, 1.5f},
      {"force for one 60th", false, 6, 1, kFrame, 0.1f},
      {"force on mass 4", false, 6, 4, kFrame, 0.025f},
      // longer frames are stepped in pieces: the force must push through all of them
      {"force through a frame of two sub-steps", false, 6, 1, 1.0f / 30.0f, 0.2f},
      {"force through a frame of three sub-steps", false, 6, 1, 1.0f / 20.0f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Object& puck = circle("puck", {0, 0, 0});
    auto& body = puck.addComponent<Rigidbody>(RigidbodyDef{.gravityScale = 0});
    body.setMass(c.mass);
    if (c.impulse)
      body.addImpulse({c.amount, 0});
    else
      body.addForce({c.amount, 0});
    run(1, c.frame);
    EXPECT_NEAR(body.velocity().x, c.velocity, 1e-5f);
    run(1, c.frame);  // a force lasts one step only
    EXPECT_NEAR(body.velocity().x, c.velocity, 1e-5f);
    world.destroyNow(puck);
  }
}

TEST_F(PhysicsTest, AnExplosionThrowsBodiesAwayAndUpFadingWithDistance) {
  constexpr float kStrength = 10;
  constexpr float kRadius = 5;
  // Lowering the centre by 2 changes only the direction, which becomes (3, 2). The strength still
  // fades by the true distance 3, giving 10 × (1 - 3/5) = 4, spread along that direction as about
  // (3.33, 2.22).
  const float k = 4.0f / std::sqrt(13.0f);  // 4 along (3, 2)
  struct Case {
    const char* label;
    glm::vec2 at;
    float upwards;
    RigidbodyDef def;
    glm::vec2 velocity;
  };
  // Without lowering, the velocity is strength × (1 - distance / radius) / mass: 10 × 0.8 = 8 at
  // distance 1, and 4 / 2 = 2 for mass 2 at distance 3. At or beyond the radius nothing happens,
  // and on the centre, where no direction leads away, the push goes straight up.
  const Case cases[] = {
      {"near: strong", {1, 0}, 0, {}, {8, 0}},
      {"farther: weaker", {3, 0}, 0, {}, {4, 0}},
      {"on the other side", {-2, 0}, 0, {}, {-6, 0}},
      {"above", {0, 4}, 0, {}, {0, 2}},
      {"a lowered centre throws up as well", {3, 0}, 2, {}, {3 * k, 2 * k}},
      {"right on the centre: straight up", {0, 0}, 3, {}, {0, 10}},
      {"on the centre with no lowering: still up", {0, 0}, 0, {}, {0, 10}},
      {"heavier: slower", {3, 0}, 0, {.mass = 2}, {2, 0}},
      {"at the radius: nothing", {5, 0}, 0, {}, {0, 0}},
      {"beyond the radius: nothing", {8, 0}, 3, {}, {0, 0}},
      {"kinematic: nothing", {1, 0}, 0, {.type = BodyType::Kinematic}, {0, 0}},
  };
  // Copied rather than referenced, because the table is const and each case has its gravity
  // switched off.
  for (Case c : cases) {
    SCOPED_TRACE(c.label);
    c.def.gravityScale = 0;
    Object& enemy = circle("enemy", {c.at.x, c.at.y, 0});
    auto& body = enemy.addComponent<Rigidbody>(c.def);
    // the centre's z is drawing depth only
    body.addExplosionForce(kStrength, {0, 0, -4}, kRadius, c.upwards);
    // No frame runs before these checks, so the blast has to change the velocity at once.
    EXPECT_NEAR(body.velocity().x, c.velocity.x, 1e-4f);
    EXPECT_NEAR(body.velocity().y, c.velocity.y, 1e-4f);
    world.destroyNow(enemy);
  }
}

}  // namespace
