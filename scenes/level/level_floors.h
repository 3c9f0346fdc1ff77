#pragma once

#include <glm/glm.hpp>

#include "engine/core/world.h"

namespace scenes::level {

/// The floor sections' director: after repeated misses towards a side, the
/// section of that side on the player's floor shakes. Build it after the floors.
void buildFloorPathway(engine::World& world);

/// The stairs of floors 2 to 5 with their fail animations, in the levels
/// that have them, drawn in the floors' colour.
void buildStairs(engine::World& world, int level, glm::vec4 colour);

}  // namespace scenes::level
