#pragma once

// The physics module's insides. Box2D appears here and in the module's .cpp
// files only; nothing outside engine/physics includes this header.

#include <box2d/box2d.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/life.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace physics_internal {

struct BodyRecord;

/// What a fixture's user data points at. Owned by the body record and freed
/// together with the fixture, so Box2D never holds a stale one.
struct FixtureLink {
  BodyRecord* record;
  std::uint64_t colliderId;
};

struct ColliderSlot {
  std::uint64_t id;
  Ref<Collider> collider;
  b2Fixture* fixture = nullptr;
  std::unique_ptr<FixtureLink> link;
};

/// One level of an object's transform chain as it was at the last sync.
struct LocalPose {
  glm::vec3 position;
  glm::quat rotation;
  glm::vec3 scale;
};

/// The one body of an object: its Rigidbody's, or a static one for its colliders.
struct BodyRecord {
  Ref<Object> object;
  std::uint64_t serial = 0;
  b2Body* body = nullptr;
  Ref<Rigidbody> rigidbody;             // empty: a static body
  std::vector<ColliderSlot> colliders;  // in the order they were switched on

  std::vector<LocalPose> parents;  // their local values at the last sync, nearest first
  glm::vec3 scale{1.0f};           // lossy scale the fixtures were built for
};

/// An entry of the list that every query walks to find moved objects.
/// Everything the common answer ("not moved") needs sits here in one flat
/// array: the object's local values at the last sync and how many parents
/// it had. While they and the parents' values are unchanged, so is the
/// world pose, and the sync passes on without working it out.
struct WatchedBody {
  std::uint64_t serial;
  // Valid as long as the entry: the entry goes when the object's last
  // collider or rigid body is switched off, and removal switches them off first.
  const Object* object;
  LocalPose own;
  std::size_t parentLevels;
  std::unique_ptr<BodyRecord> record;
};

/// A trigger overlap that began during this frame's step.
struct TriggerEntry {
  Ref<Object> trigger;
  Ref<Object> other;
};

/// Overlapping pair of colliders, lower id first.
using ColliderPair = std::pair<std::uint64_t, std::uint64_t>;

/// A trigger overlap found by a scan; `order` keeps the finding order
/// through the sort.
struct TriggerOverlap {
  ColliderPair pair;
  std::size_t order;
  const BodyRecord* trigger;
  const BodyRecord* other;
};

/// Turn of a rotation about z: the angle of its rotated x axis in the x–y plane.
float angleAboutZ(const glm::quat& rotation);

void rememberChain(WatchedBody& watched);

}  // namespace physics_internal

/// Stops Box2D from making contacts for triggers: their overlaps are found
/// by the trigger scan for every kind of body alike.
class SolidContactsOnly final : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

struct PhysicsWorld::Impl {
  Impl();
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // ----- bodies and fixtures (body_records.cpp) -----
  /// Returns the collider's id in the physics world.
  std::uint64_t addCollider(Collider& collider);
  void removeCollider(Collider& collider, std::uint64_t id);
  /// Builds the collider's fixture again after a change of shape or kind.
  void colliderChanged(Collider& collider, std::uint64_t id);
  void addRigidbody(Rigidbody& rigidbody);
  void removeRigidbody(Rigidbody& rigidbody);
  void rigidbodyChanged(Rigidbody& rigidbody);
  /// The moving body of a switched-on Rigidbody; nullptr otherwise.
  b2Body* bodyOf(const Rigidbody& rigidbody) const;
  Rigidbody* rigidbodyOf(const Collider& collider) const;
  void rebuildFixtures(physics_internal::BodyRecord& record);

  /// One frame of the simulation in sub-steps, scanning the triggers after each.
  void step(float deltaTime);

  // ----- transforms (body_sync.cpp) -----
  void syncTransforms();
  void writeBack();

  // ----- triggers (trigger_scan.cpp) -----
  void scanTriggers();
  void deliverEntries();

  SolidContactsOnly contactFilter;
  b2World simulation;
  /// The world whose transforms the bodies follow, and its change count at
  /// the last sync: with no change since, a sync has nothing to do.
  const World* world = nullptr;
  std::uint64_t syncedAtChange = ~std::uint64_t{0};
  std::uint64_t nextColliderId = 1;
  /// A force was added to a body since the forces were last cleared.
  bool forcesApplied = false;
  // sorted by object serial, so every walk over the bodies goes in creation order
  std::vector<physics_internal::WatchedBody> bodies;
  // after the last sub-step, sorted; built afresh by every scan, and ids are
  // never used twice, so a removed collider needs no clearing out
  std::vector<physics_internal::ColliderPair> overlaps;
  std::vector<physics_internal::TriggerEntry> entries;  // this frame's, in the order found
  // scratch lists of the trigger scan, kept so that a steady frame allocates nothing
  std::vector<physics_internal::TriggerOverlap> scanFound;
  std::vector<b2Fixture*> scanCandidates;
  std::vector<physics_internal::ColliderPair> scanNow;

 private:
  physics_internal::BodyRecord* findRecord(std::uint64_t serial) const;
  physics_internal::BodyRecord& recordFor(Object& object);
  void destroyRecordIfEmpty(physics_internal::BodyRecord& record);
  void buildFixture(physics_internal::BodyRecord& record, physics_internal::ColliderSlot& slot);
  void destroyFixture(physics_internal::ColliderSlot& slot);
  void applyBodySettings(physics_internal::BodyRecord& record);
  void applyMass(physics_internal::BodyRecord& record);
};

/// The way in from colliders and rigid bodies.
struct PhysicsInternals {
  static PhysicsWorld::Impl& of(World& world) { return *PhysicsWorld::of(world).impl_; }
};

}  // namespace engine
