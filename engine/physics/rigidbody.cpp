/*
 * Passes a component's settings and commands on to the Box2D body that the physics world keeps for
 * it. Settings are stored in def_ first and then announced, so a change made while unregistered is
 * still kept here. Velocities, forces and impulses are not stored: they go straight to the body,
 * and with no body reads give zero and writes are dropped. onEnable and onDisable open and close
 * that path through registered_.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/physics/internal/physics_impl.h"

namespace engine {

namespace {

b2Vec2 toBox2d(glm::vec2 v) { return {v.x, v.y}; }

}  // namespace

Rigidbody::Rigidbody(const RigidbodyDef& def) : def_(def) {}

void Rigidbody::onEnable() {
  registered_ = true;
  PhysicsInternals::of(world()).addRigidbody(*this);
}

void Rigidbody::onDisable() {
  // Without a matching onEnable there is nothing to take out, so a repeated call ends here.
  if (!registered_) return;
  registered_ = false;
  PhysicsInternals::of(world()).removeRigidbody(*this);
}

void Rigidbody::settingsChanged() {
  if (registered_) PhysicsInternals::of(world()).rigidbodyChanged(*this);
}

void Rigidbody::setBodyType(BodyType type) {
  def_.type = type;
  settingsChanged();
}

void Rigidbody::setMass(float mass) {
  def_.mass = mass;
  settingsChanged();
}

void Rigidbody::setGravityScale(float scale) {
  def_.gravityScale = scale;
  settingsChanged();
}

void Rigidbody::setFreezeRotation(bool freeze) {
  def_.freezeRotation = freeze;
  settingsChanged();
}

namespace {

b2Body* bodyOf(const Rigidbody& rigidbody, bool registered) {
  return registered ? PhysicsInternals::of(rigidbody.world()).bodyOf(rigidbody) : nullptr;
}

}  // namespace

glm::vec2 Rigidbody::velocity() const {
  const b2Body* body = bodyOf(*this, registered_);
  if (!body) return glm::vec2(0.0f);
  const b2Vec2 v = body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody::setVelocity(glm::vec2 velocity) {
  if (b2Body* body = bodyOf(*this, registered_)) body->SetLinearVelocity(toBox2d(velocity));
}

float Rigidbody::angularVelocity() const {
  const b2Body* body = bodyOf(*this, registered_);
  return body ? glm::degrees(body->GetAngularVelocity()) : 0.0f;
}

void Rigidbody::setAngularVelocity(float degreesPerSecond) {
  // Box2D would keep turning a fixed-rotation body that was given a spin
  if (def_.freezeRotation) return;
  if (b2Body* body = bodyOf(*this, registered_)) body->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void Rigidbody::addForce(glm::vec2 force) {
  if (b2Body* body = bodyOf(*this, registered_)) {
    body->ApplyForceToCenter(toBox2d(force), true);
    // Box2D's own clearing is switched off, so step() clears forces only when this flag is set;
    // without it the push would carry on into later frames.
    PhysicsInternals::of(world()).forcesApplied = true;
  }
}

void Rigidbody::addImpulse(glm::vec2 impulse) {
  if (b2Body* body = bodyOf(*this, registered_)) body->ApplyLinearImpulseToCenter(toBox2d(impulse), true);
}

void Rigidbody::addExplosionForce(float strength, glm::vec3 centre, float radius, float upwardsModifier) {
  b2Body* body = bodyOf(*this, registered_);
  if (!body || body->GetType() != b2_dynamicBody || !(radius > 0.0f)) return;
  const b2Vec2 mass = body->GetWorldCenter();
  const glm::vec2 at{mass.x, mass.y};
  const float distance = glm::length(at - glm::vec2(centre.x, centre.y));
  // Beyond the radius the factor below would turn negative and pull the body inwards.
  if (distance >= radius) return;
  const glm::vec2 away = at - glm::vec2(centre.x, centre.y - upwardsModifier);
  const float awayLength = glm::length(away);
  // a body right on the (lowered) centre has no "away": it goes up
  const glm::vec2 direction = awayLength > 1e-6f ? away / awayLength : glm::vec2(0.0f, 1.0f);
  // With strength 10, radius 4, centre (0, 0), upwardsModifier 2 and a body at (2, 0), distance 2
  // halves the strength to 5, away is (2, 2), and the impulse is about (3.5, 3.5).
  body->ApplyLinearImpulseToCenter(toBox2d(direction * (strength * (1.0f - distance / radius))), true);
}

}  // namespace engine
