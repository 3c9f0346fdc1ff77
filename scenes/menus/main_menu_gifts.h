#pragma once

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {
class HandleMainMenu;
}

namespace scenes {

/// The main menu's reward corner under `canvas`: the free-gift button with
/// its countdown, alert and reward card, and the paid chest with its flying card,
/// all handed to `menu`, which runs the countdown and sells the chest.
void buildMainMenuGifts(engine::World& world, engine::Object& canvas, game::HandleMainMenu& menu);

}  // namespace scenes
