#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

namespace engine {

/// A component's operations that buttons and animation events call by name.
template <typename Self>
using NamedOperation = std::pair<std::string_view, void (Self::*)()>;

/// Calls the operation of that name on self; false when self has none.
template <typename Self, std::size_t N>
bool callNamed(Self& self, const NamedOperation<Self> (&operations)[N], std::string_view operation) {
  for (const auto& [name, call] : operations) {
    if (name == operation) {
      (self.*call)();
      return true;
    }
  }
  return false;
}

}  // namespace engine
