#pragma once

#include "engine/core/world.h"

namespace scenes::level {

/// The run score's and the streaks' displays of a level, in the band below
/// the tower: the streak meter, the "x2" indicator, the kill-points pop-ups,
/// the challenge banner with its fireworks; and the appearance effect.
/// The top-left corner beside the floor badge stays free for the score text.
void buildLevelScoreHud(engine::World& world, engine::Object& canvas, engine::Object& camera);

}  // namespace scenes::level
