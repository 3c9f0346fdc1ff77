#pragma once

#include "engine/core/world.h"

namespace scenes {

/// Build index 0: the intro, with its fighting characters, the spinning
/// missile, the information panel and the way on to the main menu.
void buildBeforeIntro(engine::World& world);
/// Build index 1: the main menu with coins and lives, the free gift, the paid
/// chest, settings, the shop categories, statistics, the extra-life video and
/// the exit dialog.
void buildMainMenu(engine::World& world);
/// Build index 28: the main menu again, its shop categories open at start.
void buildMainShop(engine::World& world);

}  // namespace scenes
