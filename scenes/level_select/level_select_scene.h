#pragma once

#include "engine/core/world.h"

namespace scenes {

/// Build index 23: the 21 level buttons with their padlocks, the
/// progress-reset dialog and a way back to the main menu.
void buildLevelSelect(engine::World& world);

}  // namespace scenes
