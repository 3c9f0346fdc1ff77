#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace game {

/// Sits beside the kill-points pop-up's animator; the animation calls
/// "DisableGO" by name when it ends.
class ScorePopUpTxt : public engine::Component {
 public:
  /// The pop-up object to hide; may be empty.
  engine::Ref<engine::Object> parent;

  void DisableGO();

  bool onMessage(std::string_view operation) override;
};

}  // namespace game
