/*
 * Answers ray queries against the solid colliders of a world. The query turns origin and direction
 * into a finite segment in the x–y plane, brings the bodies to their objects' transforms, and lets
 * Box2D report fixtures to a callback that keeps the nearest acceptable one. The fraction kept
 * there is then scaled back into a distance. The static short form looks up the world's module and
 * forwards to the same query.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/internal/physics_impl.h"

namespace engine {

using physics_internal::FixtureLink;

namespace {

// Rays "without end" stop here, so Box2D never works with infinities.
constexpr float kLongestRay = 1.0e6f;
// A direction shorter than this in x–y points out of the plane of play.
constexpr float kLeastDirection = 1e-6f;

// Layers outside 0 to 31 count as layer 0, the default one.
std::uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 1u; }

class ClosestSolid final : public b2RayCastCallback {
 public:
  explicit ClosestSolid(std::uint32_t layerMask) : layerMask_(layerMask) {}

  // Box2D reports fixtures in no particular order, so the returned value steers the search: -1
  // passes over a fixture, while the hit's own fraction clips the ray there. Later reports are
  // therefore no farther away, and plain overwriting leaves the closest hit.
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    constexpr float kSkip = -1.0f;  // Box2D: leave this fixture out and go on
    if (fixture->IsSensor()) return kSkip;
    const auto* link = reinterpret_cast<const FixtureLink*>(fixture->GetUserData().pointer);
    Object* object = link->record->object.get();
    if (!object || (layerMask_ & layerBit(object->layer())) == 0) return kSkip;
    object_ = object;
    point_ = point;
    normal_ = normal;
    fraction_ = fraction;
    return fraction;  // only nearer fixtures from now on
  }

  Object* object() const { return object_; }
  const b2Vec2& point() const { return point_; }
  const b2Vec2& normal() const { return normal_; }
  float fraction() const { return fraction_; }

 private:
  std::uint32_t layerMask_;
  Object* object_ = nullptr;
  b2Vec2 point_{0.0f, 0.0f};
  b2Vec2 normal_{0.0f, 0.0f};
  float fraction_ = 1.0f;
};

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            std::uint32_t layerMask) {
  const glm::vec2 along{direction.x, direction.y};
  const float length = glm::length(along);
  // The comparisons are negated so that a NaN length or distance ends here too.
  if (!(length > kLeastDirection) || !(maxDistance > 0.0f) || !std::isfinite(origin.x) || !std::isfinite(origin.y))
    return std::nullopt;
  const glm::vec2 unit = along / length;
  const float reach = std::min(maxDistance, kLongestRay);

  impl_->syncTransforms();
  const b2Vec2 from(origin.x, origin.y);
  const b2Vec2 to(origin.x + unit.x * reach, origin.y + unit.y * reach);
  ClosestSolid closest(layerMask);
  impl_->simulation.RayCast(&closest, from, to);
  if (!closest.object()) return std::nullopt;

  RayHit hit;
  hit.point = {closest.point().x, closest.point().y, origin.z};
  hit.normal = {closest.normal().x, closest.normal().y, 0.0f};
  // The segment is `reach` long because `unit` has length one: with a reach of 20, a fraction of
  // 0.25 is 5 units.
  hit.distance = closest.fraction() * reach;
  hit.object = closest.object();
  hit.objectRef = closest.object()->ref();
  return hit;
}

bool Physics::raycast(World& world, glm::vec3 origin, glm::vec3 direction, float maxDistance, RayHit& hit,
                      std::uint32_t layerMask) {
  std::optional<RayHit> found = PhysicsWorld::of(world).raycast(origin, direction, maxDistance, layerMask);
  // On a miss the caller's `hit` keeps what it held before.
  if (!found) return false;
  hit = std::move(*found);
  return true;
}

}  // namespace engine
