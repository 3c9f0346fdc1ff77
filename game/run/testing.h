#pragma once

#include <array>

#include "engine/core/component.h"

namespace game {

/// Plays the lift sound once per climb step.
class Testing : public engine::Component {
 public:
  /// Index k (1 … 46): the lift sound of climb step k is requested.
  static inline std::array<bool, 47> playSoundAttempt{};
};

}  // namespace game
