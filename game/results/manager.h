#pragma once

namespace game {

/// The run score. Its per-frame behaviour (score text, pop-ups, milestones)
/// arrives with the score screen; the shared values live here already.
class Manager {
 public:
  /// The run's score; 0 at the run score's scene start.
  static inline int scoreValue = 0;
  /// A counted kill waits for its points pop-up.
  static inline bool activateScorePoints = false;
};

}  // namespace game
