#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

enum class BodyType {
  Dynamic,    // moved by gravity, forces and collisions
  Kinematic,  // moved only by its velocity and by scripts; pushes dynamic bodies
};

struct RigidbodyDef {
  BodyType type = BodyType::Dynamic;
  float mass = 1.0f;  // whatever the size of the colliders
  float gravityScale = 1.0f;
  bool freezeRotation = false;
  float linearDamping = 0.0f;    // per second
  float angularDamping = 0.05f;  // per second
};

/// Makes its object's colliders one moving body. The physics step writes the
/// body's x, y and turn about z back into the transform (z stays); a script
/// may move the transform at any time and the body follows it there. While
/// the component is switched off its colliders stand still on a static body
/// and the velocity and forces below read zero and do nothing.
class Rigidbody final : public Component {
 public:
  explicit Rigidbody(const RigidbodyDef& def = {});

  const RigidbodyDef& def() const { return def_; }
  BodyType bodyType() const { return def_.type; }
  void setBodyType(BodyType type);
  float mass() const { return def_.mass; }
  void setMass(float mass);
  float gravityScale() const { return def_.gravityScale; }
  void setGravityScale(float scale);
  bool freezeRotation() const { return def_.freezeRotation; }
  /// A frozen body keeps its turn: collisions and forces no longer rotate it.
  void setFreezeRotation(bool freeze);

  /// Units per second.
  glm::vec2 velocity() const;
  void setVelocity(glm::vec2 velocity);
  /// Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);

  /// Pushes with this force (mass × units/s²) through the next physics step.
  void addForce(glm::vec2 force);
  /// Changes the momentum at once (mass × units/s), at the centre of mass.
  void addImpulse(glm::vec2 impulse);
  /// An impulse pointing from `centre` lowered by upwardsModifier units (so
  /// the body is also thrown up) to the body's centre of mass. It is
  /// `strength` for a body at `centre` and falls off linearly with the
  /// distance from `centre` (not from the lowered point) to nothing at
  /// `radius`. Dynamic bodies only.
  void addExplosionForce(float strength, glm::vec3 centre, float radius, float upwardsModifier = 0.0f);

  void onEnable() override;
  void onDisable() override;

 private:
  void settingsChanged();

  RigidbodyDef def_;
  bool registered_ = false;
};

}  // namespace engine
