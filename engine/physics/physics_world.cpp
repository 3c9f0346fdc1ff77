#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/internal/physics_impl.h"

namespace engine {

namespace {

// Box2D stays stable with steps of a 60th of a second; a longer frame is cut
// into equal sub-steps no longer than that. The cap only bites on frames of
// over two seconds, which the loop never makes.
constexpr float kLongestSubStep = 1.0f / 60.0f;
constexpr int kMostSubSteps = 120;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

}  // namespace

bool SolidContactsOnly::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
  if (fixtureA->IsSensor() || fixtureB->IsSensor()) return false;
  return b2ContactFilter::ShouldCollide(fixtureA, fixtureB);
}

PhysicsWorld::Impl::Impl() : simulation(b2Vec2(0.0f, -9.81f)) {
  simulation.SetContactFilter(&contactFilter);
  // forces added during a frame push through all of its sub-steps
  simulation.SetAutoClearForces(false);
}

PhysicsWorld::Impl::~Impl() = default;

void PhysicsWorld::Impl::step(float deltaTime) {
  // the small slack keeps a frame of exactly 1/60 s from becoming two sub-steps
  const int count = std::clamp(static_cast<int>(std::ceil(deltaTime / kLongestSubStep - 1e-3f)), 1, kMostSubSteps);
  const float subStep = deltaTime / static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    simulation.Step(subStep, kVelocityIterations, kPositionIterations);
    scanTriggers();
  }
  // with no force added since the last clearing every body's is zero still,
  // and the walk over all bodies would only write zeros over zeros
  if (forcesApplied) simulation.ClearForces();
  forcesApplied = false;
}

PhysicsWorld& PhysicsWorld::of(World& world) {
  if (PhysicsWorld* existing = world.module<PhysicsWorld>()) return *existing;
  PhysicsWorld& added = world.addModule(std::make_unique<PhysicsWorld>());
  added.impl_->world = &world;
  return added;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

glm::vec2 PhysicsWorld::gravity() const {
  const b2Vec2 g = impl_->simulation.GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::setGravity(glm::vec2 gravity) {
  impl_->simulation.SetGravity(b2Vec2(gravity.x, gravity.y));
  // sleeping bodies would otherwise hang in the air under the new pull
  for (b2Body* body = impl_->simulation.GetBodyList(); body; body = body->GetNext())
    if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
}

void PhysicsWorld::syncTransforms() { impl_->syncTransforms(); }

void PhysicsWorld::onPhysics(World& world) {
  impl_->world = &world;
  impl_->syncTransforms();
  // a frozen clock (time scale 0) freezes the bodies and reports nothing
  const float deltaTime = world.time().deltaTime;
  if (deltaTime > 0.0f) {
    impl_->step(deltaTime);
    impl_->writeBack();
  }
  impl_->deliverEntries();
}

}  // namespace engine

// Box2D times every step and island solve for its profile, which the game
// never reads, at two clock reads each; these take the place of its own
// (the library's calls to them go through the symbol table, so the
// program's definitions are the ones used) and read no clock.
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }
