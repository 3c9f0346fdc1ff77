#pragma once

#include "engine/core/life.h"
#include "engine/core/world.h"
#include "game/results/game_stats.h"

namespace scenes {

/// The main menu's statistics panel over its dimming overlay, closed at
/// start; the returned component opens it.
engine::Ref<game::gameStats> buildStatisticsPanel(engine::World& world, engine::Object& canvas);

}  // namespace scenes
