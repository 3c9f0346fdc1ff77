/*
 * Stores an object's pose relative to its parent and works out world values on demand by recursing
 * up the parent chain, with no cache to invalidate. World position and rotation setters turn their
 * argument into local terms and go through the local setters, which skip equal values and
 * otherwise notify the world. Point conversion applies scale, then rotation, then translation at
 * each level, and the inverse undoes them in reverse. fromEuler and toEuler share one axis order
 * and must be altered together.
 */
#include "engine/core/transform.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// fmod keeps the sign of its input: 450 gives 90, while -90 stays -90 and becomes 270 here.
float wrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // fmod can leave 360 after rounding a tiny negative angle up
  if (wrapped >= 360.0f) wrapped -= 360.0f;
  return wrapped;
}

}  // namespace

void Transform::changed() { owner_.world().noteTransformChange(); }

// Writing the value a transform already has is not a change: scripts that
// set a pose every frame should not make the physics re-read every pose.
void Transform::setLocalPosition(const glm::vec3& p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  changed();
}

void Transform::setLocalRotation(const glm::quat& q) {
  // Compared after normalizing, since the stored value is a unit quaternion; q and -q count as
  // different although they turn alike.
  const glm::quat normalized = glm::normalize(q);
  if (normalized == localRotation_) return;
  localRotation_ = normalized;
  changed();
}

void Transform::setLocalScale(const glm::vec3& s) {
  if (s == localScale_) return;
  localScale_ = s;
  changed();
}

const Transform* Transform::parentTransform() const {
  const Object* parent = owner_.parent();
  return parent ? &parent->transform() : nullptr;
}

glm::vec3 Transform::position() const {
  const Transform* parent = parentTransform();
  return parent ? parent->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const glm::vec3& worldPosition) {
  const Transform* parent = parentTransform();
  setLocalPosition(parent ? parent->inverseTransformPoint(worldPosition) : worldPosition);
}

glm::quat Transform::rotation() const {
  const Transform* parent = parentTransform();
  return parent ? parent->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const glm::quat& worldRotation) {
  const Transform* parent = parentTransform();
  // World rotation is parent * local, so the parent's inverse has to stand on the left.
  setLocalRotation(parent ? glm::inverse(parent->rotation()) * worldRotation : worldRotation);
}

glm::vec3 Transform::lossyScale() const {
  const Transform* parent = parentTransform();
  return parent ? parent->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::localEulerAngles() const { return toEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { localRotation_ = fromEuler(degrees); }
glm::vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(fromEuler(degrees)); }

glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }

void Transform::lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  glm::vec3 direction = worldTarget - position();
  if (glm::length(direction) < 1e-6f) return;
  glm::vec3 forwardAxis = glm::normalize(direction);
  glm::vec3 rightAxis = glm::cross(worldUp, forwardAxis);
  if (glm::length(rightAxis) < 1e-6f) {
    // looking straight along the up hint: any right axis will do
    rightAxis = glm::cross(glm::vec3(0, 0, 1), forwardAxis);
    if (glm::length(rightAxis) < 1e-6f) rightAxis = glm::vec3(1, 0, 0);
  }
  rightAxis = glm::normalize(rightAxis);
  glm::vec3 upAxis = glm::cross(forwardAxis, rightAxis);
  // The columns are where x, y and z end up. The cross products above keep them right-handed: up
  // (0,1,0) with forward (0,0,1) gives right (1,0,0).
  setRotation(glm::quat_cast(glm::mat3(rightAxis, upAxis, forwardAxis)));
}

glm::vec3 Transform::transformPoint(const glm::vec3& localPoint) const {
  // With local scale 2, no rotation and local position (1,0,0), the point (1,0,0) becomes (3,0,0)
  // in the parent's space.
  glm::vec3 point = localRotation_ * (localScale_ * localPoint) + localPosition_;
  const Transform* parent = parentTransform();
  return parent ? parent->transformPoint(point) : point;
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& worldPoint) const {
  const Transform* parent = parentTransform();
  glm::vec3 point = parent ? parent->inverseTransformPoint(worldPoint) : worldPoint;
  glm::vec3 unrotated = glm::inverse(localRotation_) * (point - localPosition_);
  // A zero scale flattens its axis, so the coordinate can't be recovered; 0 avoids an infinity or
  // NaN.
  auto safeDivide = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
  return {safeDivide(unrotated.x, localScale_.x), safeDivide(unrotated.y, localScale_.y),
          safeDivide(unrotated.z, localScale_.z)};
}

glm::quat Transform::fromEuler(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::toEuler(const glm::quat& rotation) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
  auto at = [&m](int row, int column) { return m[column][row]; };
  // This element is -sin(x). Rounding can push it just past 1, where asin would return NaN.
  float sinX = glm::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y = 0.0f;
  float z = 0.0f;
  // Near 90 degrees of x (from about 89.2) the atan2 arguments shrink towards zero, and y and z
  // turn about the same axis.
  if (std::abs(sinX) < 0.9999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // gimbal lock: fold all of the turn into y
    y = std::atan2(-at(2, 0), at(0, 0));
  }
  glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
  // asin limits x to -90..90, so angles may come back in another form: (100, 0, 0) reads as about
  // (80, 180, 180).
  return {wrapDegrees(degrees.x), wrapDegrees(degrees.y), wrapDegrees(degrees.z)};
}

}  // namespace engine
