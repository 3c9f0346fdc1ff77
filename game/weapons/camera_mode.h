#pragma once

#include "engine/core/component.h"

namespace game {

/// One viewpoint of the camera-mode switch: its object is shown while the
/// switch's mode is this one and hidden otherwise.
class CameraMode : public engine::Component {
 public:
  enum class Mode : int {
    orbit = -1,
    main = 0,
    cam1 = 1,
    cam2 = 2,
    cam3 = 3,
    cam4 = 4,
    cam5 = 5,
    cam6 = 6,
    cam7 = 7,
    cam8 = 8,
    cam9 = 9,
  };

  /// The viewpoint this object stands for.
  Mode mode = Mode::main;

  /// Listener of Control's mode-change event; it is called on hidden
  /// viewpoints too, which is how they come back.
  void ChangeMode(Mode newMode);
};

}  // namespace game
