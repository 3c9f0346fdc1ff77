#pragma once

#include <glm/glm.hpp>

#include "scenes/common/palette.h"

namespace scenes::level {

/// The colours one group of three levels is drawn in (assets/pictures/README.md
/// lists them by name). Only the look changes from group to group: the
/// tower's size, the enemies and their rules are the same in every level.
struct LevelLook {
  const char* name;
  /// The tower's outer walls, roof and the ground's tiles ("tower", "roof").
  glm::vec4 wall;
  /// The floors enemies stand on, the stairs, the boss ledges ("floor").
  glm::vec4 floor;
  /// Seen through the open tower between the floors: the camera's background.
  glm::vec4 inside;
  /// The sky over the roof ("skyGlow"): its lower rim; the top darkens from it.
  glm::vec4 sky;
  /// The clouds drifting over the roof ("cloud").
  glm::vec4 cloud;
  /// The ordinary enemies ("enemy"); a hit flashes them red whatever this is.
  glm::vec4 enemy;
  /// The distant towers on the horizon ("skyline").
  glm::vec4 skyline;
};

/// One look per group of three levels, Level1-3 first. Each has a sky of
/// its own hour and weather and an enemy colour that reads against its inside.
inline constexpr LevelLook kLevelLooks[] = {
    {"Cactus dusk", rgb(150, 120, 170), rgb(168, 128, 100), rgb(28, 32, 58), rgb(255, 150, 110),
     rgb(255, 214, 200, 200), rgb(92, 178, 84), rgb(70, 52, 92)},
    {"Desert noon", rgb(214, 170, 110), rgb(196, 140, 84), rgb(58, 42, 34), rgb(140, 200, 255), rgb(255, 255, 255, 220),
     rgb(170, 196, 60), rgb(120, 150, 190)},
    {"Frost night", rgb(150, 190, 225), rgb(200, 225, 245), rgb(18, 36, 60), rgb(90, 150, 220), rgb(210, 235, 255, 190),
     rgb(80, 210, 220), rgb(30, 60, 100)},
    {"Jungle rain", rgb(110, 160, 100), rgb(130, 100, 70), rgb(18, 44, 34), rgb(120, 200, 150), rgb(200, 230, 210, 180),
     rgb(200, 120, 220), rgb(30, 80, 60)},
    {"Ember forge", rgb(120, 96, 96), rgb(110, 80, 70), rgb(44, 18, 20), rgb(255, 110, 60), rgb(255, 170, 120, 170),
     rgb(255, 150, 50), rgb(90, 30, 30)},
    {"Neon city", rgb(120, 130, 170), rgb(150, 150, 190), rgb(20, 16, 44), rgb(220, 80, 220), rgb(255, 170, 255, 170),
     rgb(255, 90, 150), rgb(60, 30, 110)},
    {"Golden storm", rgb(220, 190, 110), rgb(190, 150, 80), rgb(32, 30, 30), rgb(255, 210, 110),
     rgb(180, 180, 200, 210), rgb(235, 235, 245), rgb(60, 56, 70)},
};

inline constexpr int kLevelsPerLook = 3;

/// The look of a level (1 to 21; others take the nearest group).
constexpr const LevelLook& levelLook(int level) {
  constexpr int kLooks = static_cast<int>(sizeof(kLevelLooks) / sizeof(kLevelLooks[0]));
  int group = (level - 1) / kLevelsPerLook;
  group = group < 0 ? 0 : (group >= kLooks ? kLooks - 1 : group);
  return kLevelLooks[group];
}

}  // namespace scenes::level
