#pragma once

#include "engine/core/world.h"

namespace scenes {

/// Builds the scene of level 1 … 21: the tower, the platform with the
/// cannon, the enemies (and the boss on boss levels) and the level's screen.
void buildLevel(engine::World& world, int level);

}  // namespace scenes
