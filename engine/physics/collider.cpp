/*
 * Passes a collider's changes on to the physics world. Enabling obtains an id there, disabling
 * gives it back, and setters in between have the fixture rebuilt; while the id is 0 they only
 * store the value, which the next enable picks up.
 */
#include "engine/physics/collider.h"

#include <utility>

#include "engine/physics/internal/physics_impl.h"

namespace engine {

Collider::Collider(Shape shape, glm::vec2 offset, bool isTrigger)
    : shape_(shape), offset_(offset), isTrigger_(isTrigger) {}

void Collider::setTrigger(bool isTrigger) {
  if (isTrigger_ == isTrigger) return;
  isTrigger_ = isTrigger;
  shapeChanged();
}

void Collider::setOffset(glm::vec2 offset) {
  offset_ = offset;
  shapeChanged();
}

Rigidbody* Collider::attachedRigidbody() const {
  return physicsId_ != 0 ? PhysicsInternals::of(world()).rigidbodyOf(*this) : nullptr;
}

void Collider::onEnable() { physicsId_ = PhysicsInternals::of(world()).addCollider(*this); }

void Collider::onDisable() {
  if (physicsId_ == 0) return;
  // The id is zeroed before the removal runs, so a second disable finds nothing to do.
  PhysicsInternals::of(world()).removeCollider(*this, std::exchange(physicsId_, 0));
}

void Collider::shapeChanged() {
  if (physicsId_ != 0) PhysicsInternals::of(world()).colliderChanged(*this, physicsId_);
}

BoxCollider::BoxCollider(const BoxColliderDef& def)
    : Collider(Shape::Box, def.offset, def.isTrigger), size_(def.size) {}

void BoxCollider::setSize(glm::vec2 size) {
  // Stored before the call, because the rebuild reads the size back from the collider.
  size_ = size;
  shapeChanged();
}

CircleCollider::CircleCollider(const CircleColliderDef& def)
    : Collider(Shape::Circle, def.offset, def.isTrigger), radius_(def.radius) {}

void CircleCollider::setRadius(float radius) {
  radius_ = radius;
  shapeChanged();
}

}  // namespace engine
