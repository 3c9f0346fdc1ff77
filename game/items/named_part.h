#pragma once

#include <string_view>

#include "engine/core/life.h"
#include "engine/core/world.h"

namespace game {

/// The component of type T on the active object with that name; empty when
/// the object or its component is missing.
template <typename T>
engine::Ref<T> componentOnObjectNamed(engine::World& world, std::string_view name) {
  engine::Object* found = world.find(name);
  T* component = found ? found->getComponent<T>() : nullptr;
  return component ? component->template refAs<T>() : engine::Ref<T>();
}

}  // namespace game
