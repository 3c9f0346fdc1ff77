#pragma once

#include "engine/core/world.h"
#include "game/audio/audio_manager.h"

namespace scenes::level {

/// The level's sound: the audio director with the music object tagged
/// "BGMusic" (the one object of that tag a level keeps), its jingle and
/// event-sound sources, and the lift sound of the climb.
engine::Ref<game::audioManager> buildLevelAudioWithMusic(engine::World& world);

/// Binds the director's `PlayAudio_click` to the level's buttons that have no
/// sound of their own (the pause button and panel, the game-over screen's
/// buttons); the won screen's cards and the more-lives button play theirs.
void bindLevelButtonClicks(engine::World& world, engine::Ref<game::audioManager> sounds);

}  // namespace scenes::level
