#pragma once

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {
class HandleMainMenu;
}

namespace scenes {

/// The main menu's sound under `canvas`: its music and button sounds, and
/// the sound mixer panel "SoundPanel" (hidden until opened) with the music
/// and effects mute buttons and volume sliders, handed to `menu`, which keeps
/// the mute states and saves the levels.
void buildMainMenuSound(engine::World& world, engine::Object& canvas, game::HandleMainMenu& menu);

}  // namespace scenes
