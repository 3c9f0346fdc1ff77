#pragma once

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace scenes {

/// The main menu's reward corner under `canvas`: the free-gift button with
/// its countdown, alert and reward card, and the paid chest with its flying card.
void buildMainMenuGifts(engine::World& world, engine::Object& canvas);

}  // namespace scenes
