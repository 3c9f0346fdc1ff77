#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/gtc/constants.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/internal/physics_impl.h"

namespace engine {

using physics_internal::BodyRecord;

namespace {

// Turns closer than this count as none: atan2 and quaternion round trips
// leave a little noise that must not teleport a body.
constexpr float kTurnTolerance = 1e-6f;

// The shortest signed turn from one angle to another, in (-pi, pi].
float turnBetween(float from, float to) { return std::remainder(to - from, 2.0f * glm::pi<float>()); }

}  // namespace

namespace physics_internal {

float angleAboutZ(const glm::quat& rotation) {
  const glm::vec3 xAxis = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
  return std::atan2(xAxis.y, xAxis.x);
}

void rememberChain(WatchedBody& watched) {
  auto pose = [](const Transform& t) { return LocalPose{t.localPosition(), t.localRotation(), t.localScale()}; };
  watched.own = pose(watched.object->transform());
  std::vector<LocalPose>& parents = watched.record->parents;
  parents.clear();
  for (const Object* at = watched.object->parent(); at; at = at->parent()) parents.push_back(pose(at->transform()));
  watched.parentLevels = parents.size();
}

}  // namespace physics_internal

namespace {

// Bit for bit: unchanged bits are an unchanged pose, and folding the words
// with xor and or is a dozen instructions and one branch where float
// compares would be twenty branches. Every query runs it for every body.
// (A -0 that became +0 only costs one needless look at the pose.)
template <typename T>
std::uint64_t bitsApart(const T& a, const T& b) {
  static_assert(sizeof(T) == 12 || sizeof(T) == 16);
  std::uint64_t headA, headB, tailA = 0, tailB = 0;
  std::memcpy(&headA, &a, 8);
  std::memcpy(&headB, &b, 8);
  std::memcpy(&tailA, reinterpret_cast<const char*>(&a) + 8, sizeof(T) - 8);
  std::memcpy(&tailB, reinterpret_cast<const char*>(&b) + 8, sizeof(T) - 8);
  return (headA ^ headB) | (tailA ^ tailB);
}

[[gnu::always_inline]] inline bool samePose(const Transform& transform, const physics_internal::LocalPose& was) {
  return (bitsApart(transform.localPosition(), was.position) | bitsApart(transform.localRotation(), was.rotation) |
          bitsApart(transform.localScale(), was.scale)) == 0;
}

// Every query runs this over every body, so the common case (a top-level
// object that did not move) reads the flat entry and the object's transform
// and nothing else.
bool unchangedSinceSync(const physics_internal::WatchedBody& watched) {
  if (!samePose(watched.object->transform(), watched.own)) return false;
  const Object* parent = watched.object->parent();
  if (!parent) return watched.parentLevels == 0;
  const std::vector<physics_internal::LocalPose>& parents = watched.record->parents;
  std::size_t level = 0;
  for (const Object* at = parent; at; at = at->parent(), ++level)
    if (level == parents.size() || !samePose(at->transform(), parents[level])) return false;
  return level == parents.size();
}

}  // namespace

void PhysicsWorld::Impl::syncTransforms() {
  if (world && world->transformChanges() == syncedAtChange) return;
  for (auto& watched : bodies) {
    if (unchangedSinceSync(watched)) continue;
    physics_internal::rememberChain(watched);
    BodyRecord& record = *watched.record;
    const Object* object = watched.object;

    const Transform& transform = object->transform();
    const glm::vec3 scale = transform.lossyScale();
    if (scale != record.scale) {
      record.scale = scale;
      rebuildFixtures(record);
    }
    const glm::vec3 position = transform.position();
    const b2Vec2 bodyPosition = record.body->GetPosition();
    const float bodyAngle = record.body->GetAngle();
    // the body keeps its own unwrapped angle unless the transform really turned
    const float turn = turnBetween(bodyAngle, physics_internal::angleAboutZ(transform.rotation()));
    const bool moved = position.x != bodyPosition.x || position.y != bodyPosition.y;
    const bool turned = std::abs(turn) > kTurnTolerance;
    if (!moved && !turned) continue;
    record.body->SetTransform(b2Vec2(position.x, position.y), turned ? bodyAngle + turn : bodyAngle);
    // a sleeping body would neither fall from its new place nor trip a trigger there
    if (record.body->GetType() != b2_staticBody) record.body->SetAwake(true);
  }
  if (world) syncedAtChange = world->transformChanges();
}

void PhysicsWorld::Impl::writeBack() {
  for (auto& watched : bodies) {
    BodyRecord& record = *watched.record;
    if (record.body->GetType() == b2_staticBody || !record.body->IsAwake()) continue;
    Object* object = record.object.get();
    if (!object) continue;
    Transform& transform = object->transform();
    const b2Vec2 bodyPosition = record.body->GetPosition();
    const glm::vec3 position = transform.position();
    if (position.x != bodyPosition.x || position.y != bodyPosition.y)
      transform.setPosition({bodyPosition.x, bodyPosition.y, position.z});
    // turn about z only, so a tilt the designer gave the object stays
    const glm::quat rotation = transform.rotation();
    const float turn = turnBetween(physics_internal::angleAboutZ(rotation), record.body->GetAngle());
    if (std::abs(turn) > kTurnTolerance)
      transform.setRotation(glm::angleAxis(turn, glm::vec3(0.0f, 0.0f, 1.0f)) * rotation);
    physics_internal::rememberChain(watched);
  }
}

}  // namespace engine
