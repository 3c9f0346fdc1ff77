#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

/// The player's cannon: fire control, launchers and missiles, hit
/// resolution. Sits on the swinging launcher object tagged "canon".
class Shoot : public engine::Component {
 public:
  // ----- shared run flags -----
  static inline bool LeftSide = false;
  static inline bool RightSide = false;
  static inline int killStreak = 0;
  static inline int valueForStars = 0;
  static inline int missedLeftShots = 0;
  static inline int missedRightShots = 0;
  static inline bool LeftShotHit = false;
  static inline bool RightShotHit = false;
  static inline int LeftEnemyCount = 0;
  static inline int RightEnemyCount = 0;
  static inline bool playerMissedShot = false;
  static inline bool playerMissedLastShots = false;
  static inline int scorePoints = 0;
  static inline int enemiesDied = 0;
  static inline std::string currentWeapon;
  static inline bool IncreaseSpeedOfLauncher = false;
  static inline bool diffSoundEffect = false;

  /// The top floor of this level; the boss floor on boss levels.
  int lastFloor = 0;
};

}  // namespace game
