#pragma once

#include <array>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/fx/camera_shaker.h"
#include "game/run/level_catalogue.h"

namespace game {

class Shoot;

/// The elevator climb controller on the platform of every level: counts the
/// confirmed kills, rides everything up a floor after every second kill and
/// raises the level-won flag at the kill limit.
class MoveUpwards : public engine::Component {
 public:
  // ----- shared run flags -----
  static inline bool killConfirmed = false;
  static inline bool bossKillConfirmed = false;
  static inline bool levelCompleted = false;
  static inline int currentKills = 0;
  static inline int FloorNum = 0;

  // ----- designer-set references -----
  engine::Ref<engine::Object> turrent;
  /// The camera object; carries the camera-shake facility.
  engine::Ref<engine::Object> cam;
  engine::Ref<engine::Object> HeartPosition_Transform;
  /// The floor-number display; its object also carries the text.
  engine::Ref<engine::Animator> FloorTxt;

  // ----- state -----
  int currentValue = 0;
  /// The kill count that wins; a scene the catalogue does not name keeps its own value.
  int levelLimit = 0;
  /// Index 1 … 21: the kill-limit column of the catalogue.
  std::array<int, 22> lvlLimit = makeLimits();
  float startYpostionOfTurrent = 0.0f;
  int floorNum = 0;
  float diffCam = 0.7f;
  float diffPlatformMissile = 0.55f;
  /// Index 1 … 47: floor number n has been shown.
  std::array<int, 48> floorNumAttempt{};
  std::string currentLevel;
  engine::Ref<engine::Object> shootGO;
  engine::Ref<Shoot> shoot;

  // ----- operations -----
  void ConfirmKill();
  void ConfirmBossKill();
  void SetLevelLimit();
  void CheckFloor();
  void ManageElevatorMovement();
  engine::Routine MovePlatform(engine::Ref<engine::Object> objectToMove, glm::vec3 end, float seconds);
  engine::Routine MoveMissile(engine::Ref<engine::Object> objectToMove, glm::vec3 end, float seconds);
  engine::Routine MoveHeartPosition(engine::Ref<engine::Object> objectToMove, glm::vec3 end, float seconds);
  engine::Routine MoveCamera(engine::Ref<engine::Object> objectToMove, glm::vec3 end, float seconds);
  int ReturnNumberOfKills() const { return currentKills; }
  static void DetachFromParent(engine::Object& go);
  void SetFloorTxt(int floorNumber);
  void ManageFloorNumAnimations();

  // ----- the climb table, by step k -----
  /// Kill count of step k (1 … 47).
  static constexpr int FloorValue(int k) { return 2 * k; }
  /// Platform height of step k (1 … 46).
  static float FloorHeight(int k);
  /// Camera height of step k (1 … 46).
  static float CamHeight(int k);

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

 private:
  static constexpr std::array<int, 22> makeLimits() {
    std::array<int, 22> limits{};
    for (const LevelRow& row : kLevelCatalogue) limits[static_cast<std::size_t>(row.level)] = row.killLimit;
    return limits;
  }
  void climbStep(int k);
  /// A glide from start to end in seconds, handed to place step by step;
  /// place returns false once its target is gone, which ends the glide. The
  /// four timed moves share it.
  template <typename Place>
  engine::Routine glide(glm::vec3 start, glm::vec3 end, float seconds, Place place);
  /// The glide of an object's position.
  engine::Routine glidePosition(engine::Ref<engine::Object> objectToMove, glm::vec3 end, float seconds);

  /// The moves a climb step starts every frame (see climbStep), one queue
  /// per target: all of a target's moves that are under way step in one
  /// routine, oldest first, instead of in one routine each.
  enum Lane : std::size_t { PlatformLane, TurretLane, CameraLane, HeartLane, kLanes };
  /// A timed move between its steps.
  struct ClimbMove {
    glm::vec3 start;
    glm::vec3 end;
    float seconds;
    float elapsed;
    /// One step: where the target goes now, and whether the move goes on
    /// after it (once over, it goes to end exactly).
    bool advance(float frameStep, glm::vec3& at);
  };
  struct ClimbLane {
    std::vector<ClimbMove> moves;
    bool running = false;
    engine::Ref<engine::Object> object;        // the platform, turret and heart lanes move it
    engine::Ref<engine::CameraShaker> shaker;  // the camera lane moves its rest position
  };
  void startClimbMove(Lane lane, glm::vec3 start, glm::vec3 end, float seconds);
  /// Sets the lane's target to `at`; false once the target is gone.
  bool placeOnLane(ClimbLane& lane, const glm::vec3& at);
  engine::Routine stepClimbLane(Lane lane);
  /// One end-of-frame step of every move of the lane; `at` is the newest's
  /// place. False when the lane has none.
  static bool stepClimbMoves(ClimbLane& lane, float frameStep, glm::vec3& at);

  const LevelRow* row_ = nullptr;
  std::array<ClimbLane, kLanes> lanes_;
};

}  // namespace game
