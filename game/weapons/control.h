#pragma once

#include "engine/core/component.h"
#include "engine/ui/ui_event.h"
#include "game/weapons/camera_mode.h"

namespace game {

/// Keys to camera modes: Escape the main view, space the orbit, 1 to 9 the
/// numbered viewpoints. The scene wires every CameraMode to the event.
class Control : public engine::Component {
 public:
  /// Raised with the new mode whenever the mode changes.
  engine::UiEvent<CameraMode::Mode> onModeChangeEvent;

  CameraMode::Mode mode() const { return mode_; }
  /// A different mode is stored and announced; the current one does nothing.
  void mode(CameraMode::Mode newMode);

  void onUpdate() override;

 private:
  CameraMode::Mode mode_ = CameraMode::Mode::main;
};

}  // namespace game
