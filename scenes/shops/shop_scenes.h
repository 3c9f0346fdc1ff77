#pragma once

#include "engine/core/world.h"

namespace scenes {

/// Build index 24: the five laser colours, bought and upgraded for emeralds,
/// with a test range that fires the red, green and blue beams.
void buildLaserShop(engine::World& world);
/// Build index 25: the three launchers, bought and upgraded for coins.
void buildWeaponShop(engine::World& world);
/// Build index 26: the three characters, for coins and red emeralds.
void buildCharacterShop(engine::World& world);

}  // namespace scenes
