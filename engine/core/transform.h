#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;

/// Position, rotation (a unit quaternion) and scale of an object, relative
/// to its parent; the world values are derived through the parent chain.
/// Euler angles are in degrees, applied z first, then x, then y, and read
/// back in [0, 360).
class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  const glm::vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(const glm::vec3& p);
  const glm::quat& localRotation() const { return localRotation_; }
  void setLocalRotation(const glm::quat& q);
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalScale(const glm::vec3& s);

  glm::vec3 position() const;
  void setPosition(const glm::vec3& worldPosition);
  glm::quat rotation() const;
  void setRotation(const glm::quat& worldRotation);
  /// Product of the scales along the parent chain (exact without rotated, skewed parents).
  glm::vec3 lossyScale() const;

  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);

  glm::vec3 right() const;
  glm::vec3 up() const;
  glm::vec3 forward() const;

  void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
  /// Turns the object so that its forward axis (+z) points at the target.
  void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

  glm::vec3 transformPoint(const glm::vec3& localPoint) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& worldPoint) const;

  static glm::quat fromEuler(const glm::vec3& degrees);
  static glm::vec3 toEuler(const glm::quat& rotation);

 private:
  const Transform* parentTransform() const;
  /// Tells the world that a pose changed (physics re-reads poses only then).
  void changed();

  Object& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

}  // namespace engine
