#pragma once

#include "game/run/level_catalogue.h"
#include "game/run/move_upwards.h"

namespace scenes::level {

// Designer values of the level scenes. The tower stands in the x-y plane
// with its middle at x = 0: the elevator shaft in the middle, one gallery of
// floor on each side, left enemies at negative x, right ones at positive x.

/// Half the width inside the outer walls; the camera shows a little more.
inline constexpr float kTowerHalfWidth = 5.0f;
/// Half the width of the shaft the platform rides in. The floor slabs reach
/// up to it, so a shot that leaves the current floor meets a slab or a wall
/// (a miss) and can never reach an enemy of another floor.
inline constexpr float kShaftHalfWidth = 0.9f;
inline constexpr float kSlabThickness = 0.2f;
inline constexpr float kWallThickness = 0.4f;
/// Room above the top floor: the boss stands on ledges up there.
inline constexpr float kTopFloorHeadroom = 4.4f;

inline constexpr glm::vec2 kEnemySize{0.8f, 1.0f};
/// Where the first enemy of a side stands: far enough out that two missed
/// shots (1.3 units each) bring it to the middle.
inline constexpr float kEnemyStartX = 2.9f;
/// Extra enemies of the top floor wait one behind the other.
inline constexpr float kEnemyQueueSpacing = 0.8f;

inline constexpr glm::vec2 kBossSize{1.1f, 1.5f};
inline constexpr float kBossX = 4.0f;
/// The boss ledges stand this high over the top floor, so a shot can pass
/// over the queue of enemies to the boss (or under it to the enemies).
inline constexpr float kBossLedgeHeight = 2.1f;
inline constexpr float kBossLedgeInnerX = 3.1f;

inline constexpr glm::vec2 kPlatformSize{1.7f, 0.3f};
inline constexpr float kTurretHeight = 0.35f;
inline constexpr float kCannonPivotHeight = 0.4f;
inline constexpr float kBarrelLength = 0.8f;

/// The swing of the launcher: a pendulum through straight up, this far to
/// each side (degrees), once every kSwingPeriod seconds. 90° points straight
/// along the floor, so each pass crosses the current floor's enemy on that
/// side for a few frames: timing the tap is the game.
inline constexpr float kSwingAmplitude = 105.0f;
inline constexpr float kSwingPeriod = 3.0f;

/// Camera: half the view's height; 9:16 makes the width a bit over the tower's.
inline constexpr float kCameraSize = 9.4f;
inline constexpr float kCameraStartHeight = 1.0f;

/// The "Player" the enemies measure their distance to: on the base, in the middle.
inline constexpr glm::vec3 kPlayerPosition{0.0f, 1.1f, 0.0f};

/// Levels whose top floor holds the two-part boss: every third level.
constexpr bool isBossLevel(int level) { return level % 3 == 0; }

/// Height of the top of floor n's slab (floor 1 is the ground).
inline float floorTop(int floor) { return floor <= 1 ? 0.0f : game::MoveUpwards::FloorHeight(floor - 1); }

/// Enemies on the top floor: as many as the kills that remain after the
/// last climb, so the level can be won whichever targets the player takes
/// (a boss half can only be hurt while the floor number is the top floor,
/// which it stops being two kills after the last climb in most levels).
inline int topFloorEnemies(const game::LevelRow& row) { return row.killLimit - 2 * (row.topFloor - 1); }

}  // namespace scenes::level
