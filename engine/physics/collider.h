#pragma once

// The shapes that bodies are made of. Sizes and offsets are in the object's
// own units: its lossy scale applies (a circle takes the larger of x and y).

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class Rigidbody;

struct BoxColliderDef {
  glm::vec2 size{1.0f, 1.0f};
  glm::vec2 offset{0.0f, 0.0f};  // of the box centre from the object's origin
  bool isTrigger = false;
};

struct CircleColliderDef {
  float radius = 0.5f;
  glm::vec2 offset{0.0f, 0.0f};
  bool isTrigger = false;
};

/// A shape of the object's body: the Rigidbody on the same object, or else a
/// static body of its own that follows the object's transform. A trigger
/// stops nothing and is never met by rays; it reports every collider that
/// starts to overlap it through onTriggerEnter, to both objects.
class Collider : public Component {
 public:
  enum class Shape { Box, Circle };

  Shape shape() const { return shape_; }
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool isTrigger);
  glm::vec2 offset() const { return offset_; }
  void setOffset(glm::vec2 offset);
  /// The rigid body this collider moves with; nullptr on a static body.
  Rigidbody* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;

 protected:
  Collider(Shape shape, glm::vec2 offset, bool isTrigger);
  void shapeChanged();

 private:
  Shape shape_;
  glm::vec2 offset_;
  bool isTrigger_;
  std::uint64_t physicsId_ = 0;  // 0 while not part of the physics world
};

class BoxCollider final : public Collider {
 public:
  explicit BoxCollider(const BoxColliderDef& def = {});

  glm::vec2 size() const { return size_; }
  void setSize(glm::vec2 size);

 private:
  glm::vec2 size_;
};

class CircleCollider final : public Collider {
 public:
  explicit CircleCollider(const CircleColliderDef& def = {});

  float radius() const { return radius_; }
  void setRadius(float radius);

 private:
  float radius_;
};

}  // namespace engine
