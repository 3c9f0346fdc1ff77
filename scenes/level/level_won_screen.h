#pragma once

#include "engine/core/life.h"
#include "engine/core/world.h"

namespace game {
class GoPlay;
}  // namespace game

namespace scenes::level {

/// What the results screens of a level hang on.
struct LevelResultsHooks {
  /// The level's screen.
  engine::Object* canvas = nullptr;
  /// The fireworks ride along with it.
  engine::Object* camera = nullptr;
  /// Carries the cannon's Shoot, switched off once the level is won.
  engine::Object* canon = nullptr;
  /// Tagged "Player", carrying PlayerHealth (for the extra heart).
  engine::Object* player = nullptr;
  engine::Ref<game::GoPlay> fader;
};

/// The in-level score text and the won screen with its components:
/// ScoreManager, WinLevel and Stars (which turns down the music object tagged
/// "BGMusic" that the level's audio builds first). Call inside the scene's
/// build, after the rest of the level's screen so that the won screen draws
/// over it.
void buildLevelResults(engine::World& world, const LevelResultsHooks& hooks);

}  // namespace scenes::level
