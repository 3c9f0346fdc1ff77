#pragma once

#include "game/run/level_catalogue.h"
#include "game/run/move_upwards.h"
#include "scenes/level/level_screen.h"

namespace scenes::level {

// Designer values of the level scenes. The tower stands in the x-y plane
// with its middle at x = 0: the elevator shaft in the middle, one gallery of
// floor on each side, left enemies at negative x, right ones at positive x.

/// Half the width inside the outer walls; the camera shows a little more.
inline constexpr float kTowerHalfWidth = 6.0f;
/// Half the width of the shaft the platform rides in. The floor slabs reach
/// up to it, so a shot that leaves the current floor meets a slab or a wall
/// (a miss) and can never reach an enemy of another floor.
inline constexpr float kShaftHalfWidth = 0.9f;
inline constexpr float kSlabThickness = 0.2f;
inline constexpr float kWallThickness = 0.4f;
/// Room above the top floor: the boss stands on ledges up there.
inline constexpr float kTopFloorHeadroom = 4.4f;

inline constexpr glm::vec2 kEnemySize{0.8f, 1.0f};
/// The body is narrower than the picture: an enemy that has walked right up
/// to the platform (0.4 from the middle) can attack from there, and only one
/// that walks on past the middle runs into the launcher.
inline constexpr glm::vec2 kEnemyBodySize{0.4f, 1.0f};
/// The launcher's trigger: a thin slice through the middle of the platform.
inline constexpr glm::vec2 kLauncherTriggerSize{0.1f, 1.2f};
/// Where the first enemy of a side stands. With the player where
/// kPlayerPosition puts it, 4.3 is the start from which the most floors
/// bring a living target into attack range on the second or third missed
/// shot (steps of 1.3 towards the middle: 3.0, 1.7, then 0.4). On floors
/// 1-13 (and 16, 26) only the third step reaches the range, and it ends on
/// the platform, whose launcher trigger kills an enemy that walks onto it:
/// there the target can attack only if it enters the range during that walk.
inline constexpr float kEnemyStartX = 4.3f;
/// How far outside its attack range an enemy starts, at the least.
inline constexpr float kOutOfRangeMargin = 0.05f;
/// Extra enemies of the top floor wait one behind the other, further out:
/// towards the middle the inner ones would start within attack range (on
/// Level8's floor 21 at 2.7 from the middle) and take hearts unprovoked.
/// The tower is wide enough for the third of Level8's queue (5.7).
inline constexpr float kEnemyQueueSpacing = 0.7f;

inline constexpr glm::vec2 kBossSize{1.1f, 1.5f};
inline constexpr float kBossX = 4.6f;
/// The boss ledges stand this high over the top floor, so a shot can pass
/// over the queue of enemies to the boss (or under it to the enemies).
inline constexpr float kBossLedgeHeight = 2.1f;
inline constexpr float kBossLedgeInnerX = 3.1f;

inline constexpr glm::vec2 kPlatformSize{1.7f, 0.3f};
inline constexpr float kTurretHeight = 0.35f;
inline constexpr float kTurretWidth = 0.7f;
inline constexpr float kCannonPivotHeight = 0.4f;
/// The launcher's picture, square: its hub rides on the pivot and the
/// atomic barrel's mouth lies 0.8 from it (68 of the file's 100 units), as
/// far as the shots have always started. About 50 pixels at 540 x 960.
inline constexpr float kLauncherPictureSize = 1.18f;
/// The hero beside the launcher, standing on the platform: the figures fill
/// about nine tenths of their square files, so at 540 x 960 they stand about
/// 50 pixels tall. Its middle overhangs the deck's left end a little.
inline constexpr float kHeroSize = 1.3f;
inline constexpr float kHeroX = -0.62f;

/// The swing of the launcher: a pendulum through straight up, this far to
/// each side (degrees), once every kSwingPeriod seconds. 90° points straight
/// along the floor, so each pass crosses the current floor's enemy on that
/// side for a few frames: timing the tap is the game.
inline constexpr float kSwingAmplitude = 105.0f;
inline constexpr float kSwingPeriod = 3.0f;

/// Camera: half the view's height; 9:16 makes the width a bit over the
/// tower's. No smaller: the top floors' queues of enemies reach 6.1 from the
/// middle and the boss 5.15, and the player has to see them all.
inline constexpr float kCameraSize = 11.4f;
/// Reference pixels of the screen per scene unit.
inline constexpr float kPixelsPerUnit = engine::kReferenceResolution.y / (2.0f * kCameraSize);
/// Most climb steps leave the camera this high over the slab of the floor
/// they reach (0.98 to 1.6 up to step 25, 0.68 to 0.85 after it, where the
/// climb lowers the camera more than the platform); the start matches them.
inline constexpr float kCameraRiseOverFloor = 1.3f;
inline constexpr float kCameraStartHeight = kCameraRiseOverFloor;
/// The view looks this far above the camera's place, so the floor the
/// platform stands on shows just over the firing deck (kCurrentFloorOnScreen)
/// and the tower above it fills the screen up to the HUD band, rather than the
/// ground or the cleared floors filling the lower half. The climb still moves
/// the camera itself, by the floors' heights.
inline constexpr glm::vec2 kCameraViewOffset{
    0.0f, (engine::kReferenceResolution.y / 2.0f - kCurrentFloorOnScreen) / kPixelsPerUnit - kCameraRiseOverFloor};

/// The "Player" the enemies measure their distance to: on the base, in the
/// middle. The range limits grow with the floors' heights, so the distance
/// is nearly all height and the sideways steps change it by hundredths on
/// high floors: the height 1.03 puts the most floors' limits between the
/// target's first and third step (with kEnemyStartX 4.3).
///
/// Floors on which a target is NOT first in range after its second or third
/// missed-shot step (the check is in tests/game/enemies/range_layout_test.cpp):
/// - never in range: 7 right, 23, 24, 27, 28 left, 29 right,
///   30-45, 47 (their limits fall short
///   of the height, by up to 6 units on 23 and 24);
/// - already in range after one step: 21 right;
/// - in range where it stands: 28 right, 29 left (the limit exceeds the height).
/// And on the top floor of Level3 to Level18 the enemies stand beyond the
/// next floor number's range as well (lastFloorNumberMeasured): misses bring
/// them into range only once the floor number has passed the top floor.
inline constexpr glm::vec3 kPlayerPosition{0.0f, 1.03f, 0.0f};

/// Levels whose top floor holds the two-part boss: every third level.
constexpr bool isBossLevel(int level) { return level % 3 == 0; }

/// Height of the top of floor n's slab (floor 1 is the ground).
inline float floorTop(int floor) { return floor <= 1 ? 0.0f : game::MoveUpwards::FloorHeight(floor - 1); }

/// The highest floor number under which an enemy of `floor` can be the
/// target while it lives; it has to start beyond the attack range of its own
/// floor and of every floor number up to this one.
///
/// Below the top floor that is its own floor: the floor number moves on with
/// the floor's second kill, and a shot never leaves its floor, so both of
/// the floor's enemies are dead by then.
///
/// On the top floor the floor number goes one past the top at the kill count
/// 2 x top floor, two kills after the last climb, up to the floor-number cap.
/// No enemy is named for that floor number, so the target search keeps the
/// top floor's target, now measured against the next floor's limits, which
/// reach about two units further. In Level3 to Level18 that count comes
/// before the kill limit: the top floor's other enemies live on under it (on
/// the won screen too). In Level19 to Level21 it is the kill limit itself:
/// in 19 and 20 that kill is the top floor's last enemy, and a survivor of
/// Level21 (it has the boss) meets the floor number 48, which has no limits.
/// In Level1 and Level2 the cap holds the floor number at the top floor.
inline int lastFloorNumberMeasured(const game::LevelRow& row, int floor) {
  if (floor < row.topFloor) return floor;
  int last = row.topFloor;
  // floor number n comes with the kill count 2 (n - 1)
  while (last < row.floorNumberCap && 2 * last < row.killLimit) ++last;
  return last;
}

/// Enemies on the top floor: as many as the kills that remain after the
/// last climb, so the level can be won whichever targets the player takes
/// (a boss half can only be hurt while the floor number is the top floor,
/// which it stops being two kills after the last climb in most levels).
inline int topFloorEnemies(const game::LevelRow& row) { return row.killLimit - 2 * (row.topFloor - 1); }

}  // namespace scenes::level
