#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/transform.h"

namespace engine {

class World;

/// A scene object: name, tag, layer, active flag, a place in the hierarchy,
/// a transform and components. The world owns it; keep a Ref<Object>, never
/// a raw pointer, beyond the current call.
class Object {
 public:
  Object(World& world, std::string name, std::uint64_t serial);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  /// Physics layer, 0 to 31.
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }
  /// Creation order within the world; find results follow it.
  std::uint64_t serial() const { return serial_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides the object and its children: components are switched on
  /// or off, and routines of a hidden object end.
  void setActive(bool active);

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  /// Moves the object under a new parent (nullptr: to the top). With
  /// keepWorldPlace the object stays where it is on screen.
  void setParent(Object* parent, bool keepWorldPlace = true);
  /// The first child with this name, searched depth-first.
  Object* findChild(std::string_view name) const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return world_; }

  /// Adds a component. In a scene builder or template its creation step
  /// runs when the build is over; elsewhere at once.
  template <typename T, typename... Args>
  T& addComponent(Args&&... args);
  template <typename T>
  T* getComponent() const;
  template <typename T>
  std::vector<T*> getComponents() const;
  /// Searches this object, then its children depth-first.
  template <typename T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  /// Searches this object, then its parents.
  template <typename T>
  T* getComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Calls the named operation on every component of the object that has it.
  /// Returns whether one did.
  bool sendMessage(std::string_view operation);

  Ref<Object> ref() { return Ref<Object>(this, life_.block()); }
  bool alive() const { return life_.alive(); }
  /// Removal is due at the end of the frame.
  bool removalPending() const { return removalPending_; }

 private:
  friend class World;

  Component& attach(std::unique_ptr<Component> component);
  void refreshActiveInHierarchy(bool parentActive);

  World& world_;
  Life life_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  std::uint64_t serial_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool removalPending_ = false;
  bool keptAlive_ = false;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <typename T, typename... Args>
T& Object::addComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& added = *component;
  attach(std::move(component));
  return added;
}

namespace object_internal {

// A final type has no kinds of its own: the component is one exactly when its
// type is. Comparing the type records is much cheaper than a cast's walk up
// the bases, and lookups of the user interface's rects run every frame.
template <typename T>
T* componentAs(Component* component) {
  if constexpr (std::is_final_v<T>)
    return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
  else
    return dynamic_cast<T*>(component);
}

}  // namespace object_internal

template <typename T>
T* Object::getComponent() const {
  for (const auto& component : components_)
    if (component->alive())
      if (auto* found = object_internal::componentAs<T>(component.get())) return found;
  return nullptr;
}

template <typename T>
std::vector<T*> Object::getComponents() const {
  std::vector<T*> found;
  for (const auto& component : components_)
    if (component->alive())
      if (auto* typed = dynamic_cast<T*>(component.get())) found.push_back(typed);
  return found;
}

template <typename T>
T* Object::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* own = getComponent<T>()) return own;
  for (const Object* child : children_)
    if (T* found = child->getComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <typename T>
std::vector<T*> Object::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !activeInHierarchy_) return found;
  for (T* own : getComponents<T>()) found.push_back(own);
  for (const Object* child : children_)
    for (T* inChild : child->getComponentsInChildren<T>(includeInactive)) found.push_back(inChild);
  return found;
}

template <typename T>
T* Object::getComponentInParent() const {
  for (const Object* at = this; at; at = at->parent_)
    if (T* found = at->getComponent<T>()) return found;
  return nullptr;
}

template <typename T>
Ref<T> Component::refAs() {
  return Ref<T>(dynamic_cast<T*>(this), life_.block());
}

}  // namespace engine
