/*
 * Keeps an object's place in the hierarchy, its active state and its components in step, and tells
 * the world when they change. setActive and setParent both finish in refreshActiveInHierarchy,
 * which combines the object's own flag with its parent's result and carries a change down to the
 * children. Components read that result through a pointer set in attach.
 */
#include "engine/core/object.h"

#include "engine/core/world.h"

namespace engine {

Object::Object(World& world, std::string name, std::uint64_t serial)
    : world_(world), name_(std::move(name)), serial_(serial), transform_(*this) {}

Object::~Object() = default;

void Object::setName(std::string name) {
  name_ = std::move(name);
  world_.noteObjectListChange();
}

void Object::setTag(std::string tag) {
  tag_ = std::move(tag);
  world_.noteObjectListChange();
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A top-level object counts as having an active parent.
  refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::refreshActiveInHierarchy(bool parentActive) {
  const bool now = activeSelf_ && parentActive && life_.alive();
  // An unchanged result ends the descent: a child that is itself switched off stays inactive when
  // its parent is hidden, so nothing below it is visited.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  world_.noteObjectListChange();
  if (now)
    world_.objectActivated(*this);
  else
    world_.objectDeactivated(*this);
  // by index: switching components on or off may add children
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActiveInHierarchy(activeInHierarchy_);
}

void Object::setParent(Object* parent, bool keepWorldPlace) {
  if (parent == parent_) return;
  for (Object* at = parent; at; at = at->parent_)
    if (at == this) return;  // would make a loop

  // Read before relinking, so that they describe the place under the old parent.
  const glm::vec3 worldPosition = transform_.position();
  const glm::quat worldRotation = transform_.rotation();
  const glm::vec3 worldScale = transform_.lossyScale();

  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  world_.noteTransformChange();

  if (keepWorldPlace) {
    transform_.setPosition(worldPosition);
    transform_.setRotation(worldRotation);
    const glm::vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
    // World scale 6 under a parent scale of 2 gives local 3; under 0 the 6 is kept.
    auto safeDivide = [](float v, float s) { return s != 0.0f ? v / s : v; };
    transform_.setLocalScale({safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                              safeDivide(worldScale.z, parentScale.z)});
  }
  // Comes last, so the world's activation calls find the object already linked and placed.
  refreshActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

Object* Object::findChild(std::string_view name) const {
  for (Object* child : children_) {
    if (child->alive() && child->name_ == name) return child;
    if (Object* deeper = child->findChild(name)) return deeper;
  }
  return nullptr;
}

Component& Object::attach(std::unique_ptr<Component> component) {
  Component& attached = *component;
  attached.object_ = this;
  // Points into this object, which owns the component and cannot be copied or moved.
  attached.objectActive_ = &activeInHierarchy_;
  components_.push_back(std::move(component));
  world_.componentAttached(attached);
  return attached;
}

bool Object::sendMessage(std::string_view operation) {
  bool handled = false;
  // by index: an operation may add components
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (components_[i]->alive() && components_[i]->onMessage(operation)) handled = true;
  return handled;
}

}  // namespace engine
