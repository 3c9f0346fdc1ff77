#pragma once

#include "engine/core/world.h"

namespace scenes::level {

/// The level's sound: the audio director with the music object tagged
/// "BGMusic" (the one object of that tag a level keeps), its jingle and
/// event-sound sources, and the lift sound of the climb.
void buildLevelAudioWithMusic(engine::World& world);

}  // namespace scenes::level
