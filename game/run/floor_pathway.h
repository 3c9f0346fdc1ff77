#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

/// Shakes the floor section of a side on the player's floor once per level
/// when two or more shots in a row have missed towards that side.
class FloorPathway : public engine::Component {
 public:
  /// Every object tagged "floors", in the order the tag search returns them.
  std::vector<engine::Ref<engine::Object>> floors;
  /// Index floor number − 2 (floor numbers 2 … 47): that side's section has played.
  std::array<int, 46> attemptLeft{};
  std::array<int, 46> attemptRight{};

  void onCreate() override;
  void onLateUpdate() override;
};

}  // namespace game
