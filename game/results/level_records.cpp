/*
 * Tracks the level's best kill streak each frame and, once the level ends, raises the stored
 * records and counts a loss as a death. The streak is folded in before the write, so the ending
 * frame's value still enters the record.
 */
#include "game/results/level_records.h"

#include <algorithm>

#include "engine/services/saved_state.h"
#include "game/enemies/game_over_manager.h"
#include "game/results/manager.h"
#include "game/run/move_upwards.h"
#include "game/weapons/shoot.h"

namespace game {

using engine::SavedState;

void LevelRecords::onStart() {
  longestStreak = 0;
  recordsWritten = false;
  deathCounted = false;
}

void LevelRecords::onUpdate() {
  // a miss resets the streak, so its best is kept as it grows
  longestStreak = std::max(longestStreak, Shoot::killStreak);
  const bool lost = GameOverManager::gameOver;
  if (!recordsWritten && (MoveUpwards::levelCompleted || lost)) WriteRecords();
  // Has its own flag because a win may already have written the records when a game over comes.
  if (lost && !deathCounted) {
    SavedState::SetInt("totalDeaths", SavedState::GetInt("totalDeaths", 0) + 1);
    deathCounted = true;
  }
}

void LevelRecords::WriteRecords() {
  // With 12 stored and a streak of 9, 12 is written back.
  SavedState::SetInt("bestKillStreak", std::max(SavedState::GetInt("bestKillStreak", 0), longestStreak));
  SavedState::SetInt("highScore", std::max(SavedState::GetInt("highScore", 0), Manager::scoreValue));
  recordsWritten = true;
}

}  // namespace game
