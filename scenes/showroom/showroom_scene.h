#pragma once

#include "engine/core/world.h"

namespace scenes {

/// The showroom (build index 29): the turret lasers, the camera and smoke
/// effects and the hand-held gun scripts, each at work on its own stand.
void buildShowroom(engine::World& world);

}  // namespace scenes
