/*
 * Shows its object exactly when the announced mode equals its own.
 */
#include "game/weapons/camera_mode.h"

#include "engine/core/object.h"

namespace game {

void CameraMode::ChangeMode(Mode newMode) { object().setActive(newMode == mode); }

}  // namespace game
