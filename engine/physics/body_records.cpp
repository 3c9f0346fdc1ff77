/*
 * Gives each object with a collider or rigid body one Box2D body, and keeps its fixtures, type and
 * mass in step with those components. Adding a component finds or creates the object's record in a
 * list sorted by serial; removing the last one destroys the body and the record. A body starts out
 * static and becomes movable only while a Rigidbody holds the record. Fixture changes make Box2D
 * recompute the mass, so adding, removing or rebuilding fixtures is followed by applying the
 * Rigidbody's mass again.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/internal/physics_impl.h"

namespace engine {

using physics_internal::BodyRecord;
using physics_internal::ColliderSlot;
using physics_internal::FixtureLink;

namespace {

// Box2D needs polygons wider than its linear slop; a collider scaled down to
// nothing keeps this much of itself.
constexpr float kLeastHalfExtent = 0.005f;
constexpr float kLeastMass = 1e-4f;
constexpr float kFriction = 0.4f;

// The pointer goes into the record's vector, so it is good only until a slot is added or erased.
ColliderSlot* findSlot(BodyRecord& record, std::uint64_t id) {
  for (ColliderSlot& slot : record.colliders)
    if (slot.id == id) return &slot;
  return nullptr;
}

// True for entries before the serial, so partition_point lands on the entry itself or on the place
// to insert it.
auto bySerial(std::uint64_t serial) {
  return [serial](const physics_internal::WatchedBody& watched) { return watched.serial < serial; };
}

}  // namespace

BodyRecord* PhysicsWorld::Impl::findRecord(std::uint64_t serial) const {
  auto found = std::partition_point(bodies.begin(), bodies.end(), bySerial(serial));
  return found != bodies.end() && found->serial == serial ? found->record.get() : nullptr;
}

BodyRecord& PhysicsWorld::Impl::recordFor(Object& object) {
  if (BodyRecord* existing = findRecord(object.serial())) return *existing;
  auto record = std::make_unique<BodyRecord>();
  record->object = object.ref();
  record->serial = object.serial();
  const Transform& transform = object.transform();
  const glm::vec3 position = transform.position();
  record->scale = transform.lossyScale();

  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(position.x, position.y);
  def.angle = physics_internal::angleAboutZ(transform.rotation());
  record->body = simulation.CreateBody(&def);

  // The record lives on the heap, so this reference outlives the move into the list and later
  // shifts of its entries.
  BodyRecord& added = *record;
  auto at = bodies.insert(std::partition_point(bodies.begin(), bodies.end(), bySerial(added.serial)),
                          physics_internal::WatchedBody{added.serial, &object, {}, 0, std::move(record)});
  // Needs the entry in place with its record, since the parents' poses are stored there; from then
  // on a sync sees the object as unmoved until a pose changes.
  physics_internal::rememberChain(*at);
  return added;
}

// Frees the record when it is empty, so callers must not touch their reference afterwards; both
// removers call this last.
void PhysicsWorld::Impl::destroyRecordIfEmpty(BodyRecord& record) {
  if (!record.colliders.empty() || record.rigidbody) return;
  simulation.DestroyBody(record.body);
  // sorted by serial, one record each: a search, not a walk over every body
  // (a scene's teardown removes them all, one by one)
  auto at = std::partition_point(bodies.begin(), bodies.end(), bySerial(record.serial));
  if (at != bodies.end() && at->serial == record.serial) bodies.erase(at);
}

void PhysicsWorld::Impl::buildFixture(BodyRecord& record, ColliderSlot& slot) {
  const Collider* collider = slot.collider.get();
  if (!collider) return;
  const glm::vec2 scale{record.scale.x, record.scale.y};
  // The signed scale moves the offset to the other side on a mirrored object: offset 1 at scale -2
  // lands at -2.
  const glm::vec2 offset = collider->offset() * scale;

  b2FixtureDef def;
  def.isSensor = collider->isTrigger();
  // triggers weigh nothing: only solid shapes shape the body's inertia
  def.density = collider->isTrigger() ? 0.0f : 1.0f;
  def.friction = kFriction;
  // On the heap, so the address given to Box2D holds when the slots move within their vector.
  slot.link = std::make_unique<FixtureLink>(FixtureLink{&record, slot.id});
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(slot.link.get());

  // Both shapes are declared outside the branches because the definition only points at one;
  // CreateFixture makes its own copy.
  b2PolygonShape box;
  b2CircleShape circle;
  if (collider->shape() == Collider::Shape::Box) {
    const glm::vec2 size = static_cast<const BoxCollider*>(collider)->size() * scale;
    box.SetAsBox(std::max(std::abs(size.x) * 0.5f, kLeastHalfExtent),
                 std::max(std::abs(size.y) * 0.5f, kLeastHalfExtent), b2Vec2(offset.x, offset.y), 0.0f);
    def.shape = &box;
  } else {
    // Radius 0.5 at scale (2, -3) gives 1.5.
    const float radius =
        static_cast<const CircleCollider*>(collider)->radius() * std::max(std::abs(scale.x), std::abs(scale.y));
    circle.m_radius = std::max(std::abs(radius), kLeastHalfExtent);
    circle.m_p.Set(offset.x, offset.y);
    def.shape = &circle;
  }
  slot.fixture = record.body->CreateFixture(&def);
}

void PhysicsWorld::Impl::destroyFixture(ColliderSlot& slot) {
  // The fixture goes before the link its user data points at.
  if (slot.fixture) slot.fixture->GetBody()->DestroyFixture(slot.fixture);
  slot.fixture = nullptr;
  slot.link.reset();
}

void PhysicsWorld::Impl::rebuildFixtures(BodyRecord& record) {
  for (ColliderSlot& slot : record.colliders) {
    destroyFixture(slot);
    buildFixture(record, slot);
  }
  applyMass(record);
}

void PhysicsWorld::Impl::applyBodySettings(BodyRecord& record) {
  const Rigidbody* rigidbody = record.rigidbody.get();
  if (!rigidbody) {
    record.body->SetType(b2_staticBody);
    return;
  }
  const b2BodyType type = rigidbody->bodyType() == BodyType::Dynamic ? b2_dynamicBody : b2_kinematicBody;
  if (record.body->GetType() != type) record.body->SetType(type);
  record.body->SetGravityScale(rigidbody->gravityScale());
  record.body->SetLinearDamping(rigidbody->def().linearDamping);
  record.body->SetAngularDamping(rigidbody->def().angularDamping);
  record.body->SetFixedRotation(rigidbody->freezeRotation());
  // Last of the settings that affect mass: changing the type or fixed rotation makes Box2D
  // recompute it from the fixtures.
  applyMass(record);
  record.body->SetAwake(true);
}

void PhysicsWorld::Impl::applyMass(BodyRecord& record) {
  const Rigidbody* rigidbody = record.rigidbody.get();
  if (!rigidbody || record.body->GetType() != b2_dynamicBody) return;
  // Box2D's own mass data (density 1) gives the centre and the inertia's
  // shape; both scale linearly to the mass the designer asked for.
  record.body->ResetMassData();
  b2MassData data;
  record.body->GetMassData(&data);
  const float mass = std::max(rigidbody->mass(), kLeastMass);
  // A solid 2 by 1 box has mass 2 at density 1, so a wanted mass of 6 triples the inertia; the
  // check avoids dividing by zero.
  if (data.mass > 0.0f) data.I *= mass / data.mass;
  data.mass = mass;
  record.body->SetMassData(&data);
}

std::uint64_t PhysicsWorld::Impl::addCollider(Collider& collider) {
  BodyRecord& record = recordFor(collider.object());
  record.colliders.push_back(ColliderSlot{nextColliderId++, collider.refAs<Collider>(), nullptr, nullptr});
  ColliderSlot& slot = record.colliders.back();
  buildFixture(record, slot);
  applyMass(record);
  return slot.id;
}

void PhysicsWorld::Impl::removeCollider(Collider& collider, std::uint64_t id) {
  BodyRecord* record = findRecord(collider.object().serial());
  if (!record) return;
  ColliderSlot* slot = findSlot(*record, id);
  if (!slot) return;
  destroyFixture(*slot);
  // The pointer difference gives the slot's index; the erase keeps the others in order.
  record->colliders.erase(record->colliders.begin() + (slot - record->colliders.data()));
  applyMass(*record);
  destroyRecordIfEmpty(*record);
}

void PhysicsWorld::Impl::colliderChanged(Collider& collider, std::uint64_t id) {
  BodyRecord* record = findRecord(collider.object().serial());
  if (!record) return;
  ColliderSlot* slot = findSlot(*record, id);
  if (!slot) return;
  destroyFixture(*slot);
  buildFixture(*record, *slot);
  applyMass(*record);
}

void PhysicsWorld::Impl::addRigidbody(Rigidbody& rigidbody) {
  BodyRecord& record = recordFor(rigidbody.object());
  // a second Rigidbody on one object is left out: the first one moves it
  if (record.rigidbody && record.rigidbody.get() != &rigidbody) return;
  record.rigidbody = rigidbody.refAs<Rigidbody>();
  applyBodySettings(record);
}

void PhysicsWorld::Impl::removeRigidbody(Rigidbody& rigidbody) {
  BodyRecord* record = findRecord(rigidbody.object().serial());
  if (!record || record->rigidbody.get() != &rigidbody) return;
  // Cleared first, so the settings below take the static branch and the record can count as empty.
  record->rigidbody = nullptr;
  applyBodySettings(*record);
  destroyRecordIfEmpty(*record);
}

void PhysicsWorld::Impl::rigidbodyChanged(Rigidbody& rigidbody) {
  BodyRecord* record = findRecord(rigidbody.object().serial());
  if (record && record->rigidbody.get() == &rigidbody) applyBodySettings(*record);
}

b2Body* PhysicsWorld::Impl::bodyOf(const Rigidbody& rigidbody) const {
  const BodyRecord* record = findRecord(rigidbody.object().serial());
  // A Rigidbody left out in favour of another on its object gets nullptr, not the other's body.
  return record && record->rigidbody.get() == &rigidbody ? record->body : nullptr;
}

Rigidbody* PhysicsWorld::Impl::rigidbodyOf(const Collider& collider) const {
  const BodyRecord* record = findRecord(collider.object().serial());
  return record ? record->rigidbody.get() : nullptr;
}

}  // namespace engine
