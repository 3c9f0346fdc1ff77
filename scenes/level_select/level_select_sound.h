#pragma once

#include "engine/core/life.h"
#include "engine/core/world.h"
#include "game/audio/level_audio_manager.h"

namespace scenes {

/// The level select's music and the sources of its button and challenge-board sounds.
engine::Ref<game::LevelAudioManager> buildLevelSelectSound(engine::World& world);

}  // namespace scenes
