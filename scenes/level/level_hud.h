#pragma once

#include "engine/core/world.h"

namespace scenes::level {

/// The level's screen over the tower.
struct HudObjects {
  engine::Object* canvas = nullptr;
  /// The floor number; carries an animator with "floorText".
  engine::Object* floorText = nullptr;
  /// The kill-streak banner; carries an animator with "displayKillStreak".
  engine::Object* killStreakText = nullptr;
  /// The fire-readiness ring, tagged "outline".
  engine::Object* outline = nullptr;
};

/// `level` is the level shown beside the floor number.
HudObjects buildLevelHud(engine::World& world, int level);

}  // namespace scenes::level
