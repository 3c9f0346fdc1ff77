#pragma once

#include "engine/core/component.h"

namespace game {

/// Carries a level's end into the lifetime statistics: when the level is
/// won or lost, the best kill streak and the high score are raised to this
/// run's if it beat them; a game over also counts a death. Once each per scene.
class LevelRecords : public engine::Component {
 public:
  /// The longest kill streak of this level so far.
  int longestStreak = 0;
  /// The records of this level's end are written.
  bool recordsWritten = false;
  /// This level's game over is counted.
  bool deathCounted = false;

  void onStart() override;
  void onUpdate() override;

 private:
  void WriteRecords();
};

}  // namespace game
