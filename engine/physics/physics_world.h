#pragma once

// The physics of a world: bodies in the x–y plane (z is only drawing
// depth), one scene unit to the metre, ray queries and trigger volumes.

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "engine/core/life.h"
#include "engine/core/module.h"

namespace engine {

class Object;
class World;

/// Layer masks: bit i stands for layer i.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
/// Every layer but "ignore raycast".
inline constexpr std::uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

/// What a ray met first.
struct RayHit {
  glm::vec3 point{0.0f};     // on the surface; z is the ray origin's z
  glm::vec3 normal{0.0f};    // unit, in the x–y plane, pointing out of the surface hit
  float distance = 0.0f;     // scene units from the origin
  Object* object = nullptr;  // valid for the current call only; keep objectRef instead
  Ref<Object> objectRef;
};

/// The world's physics module. Colliders and rigid bodies join it by
/// themselves when they are switched on. At frame step 3 it brings bodies to
/// where scripts put their objects, steps the simulation by the frame's
/// scaled time (not at all while time is frozen), writes moving bodies back
/// into their transforms, then reports trigger entries: once per new overlap
/// of a trigger with another collider, whatever moved either of them, to the
/// switched-on components of both objects. An object that is removed or
/// switched off before its turn hears nothing.
class PhysicsWorld final : public Module {
 public:
  /// The world's physics, added on first use.
  static PhysicsWorld& of(World& world);

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Units per second squared; (0, -9.81) unless set.
  glm::vec2 gravity() const;
  void setGravity(glm::vec2 gravity);

  /// The first solid collider (never a trigger) on a layer of the mask that
  /// the ray meets within maxDistance. The direction counts only by its x–y
  /// part (none: no hit). A ray that starts inside a collider does not meet
  /// that collider; it goes on to whatever lies beyond. Bodies are first
  /// brought to where their objects are now.
  std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                std::uint32_t layerMask = kDefaultRaycastLayers);

  /// Brings every body to where its object's transform is now. Each query
  /// and each step does this first; call it only to be explicit.
  void syncTransforms();

  void onPhysics(World& world) override;

 private:
  friend struct PhysicsInternals;  // colliders and rigid bodies reach the simulation through it
  struct Impl;

  std::unique_ptr<Impl> impl_;
};

/// Short forms for game code.
class Physics {
 public:
  /// Like PhysicsWorld::raycast; fills `hit` and returns true when the ray met something.
  static bool raycast(World& world, glm::vec3 origin, glm::vec3 direction, float maxDistance, RayHit& hit,
                      std::uint32_t layerMask = kDefaultRaycastLayers);
};

}  // namespace engine
