#pragma once

#include "engine/core/world.h"

namespace scenes::level {

/// The floor sections' director: after repeated misses towards a side, the
/// section of that side on the player's floor shakes. Build it after the floors.
void buildFloorPathway(engine::World& world);

/// The stairs of floors 2 to 5 with their fail animations, in the levels
/// that have them.
void buildStairs(engine::World& world, int level);

}  // namespace scenes::level
