#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"

namespace game {

/// Keeps the thickness of the shown laser beams in step with each colour's
/// saved upgrade level and bought state. A digit in a beam object's name
/// gives its colour: "1" red, "2" green, "3" blue, "4" purple, "5" golden.
class Lasers : public engine::Component {
 public:
  /// Beam length: the local z scale every level gives.
  static constexpr float kBeamDepth = 0.01f;

  /// May hold empty references (removed beams); they are skipped.
  std::vector<engine::Ref<engine::Object>> lasers;

  void ConfigureLaserScales();

  /// Local x and y scale of a beam at an upgrade level; none for a level of
  /// 0 or less (the designed scale stays).
  static std::optional<glm::vec2> BeamScale(int level, bool red);

  void onUpdate() override;
};

}  // namespace game
