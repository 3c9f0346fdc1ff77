#pragma once

#include "engine/core/life.h"
#include "engine/core/world.h"
#include "game/audio/level_audio_manager.h"

namespace scenes {

/// The level select's "ChallangesButton", which opens the challenge board.
/// Build it among the screen's buttons, under the dialogs.
void addChallangesButton(engine::World& world, engine::Object& canvas, engine::Ref<game::LevelAudioManager> sound);

/// The challenge board on top of the level select: its dimming overlay, the
/// board with two pages of four challenges, the side bars with the coins and
/// lifetime kills, and the `Challanges` component that runs it.
void buildChallangesBoard(engine::World& world, engine::Object& canvas, engine::Ref<game::LevelAudioManager> sound);

}  // namespace scenes
