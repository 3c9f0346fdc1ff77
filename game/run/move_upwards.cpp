#include "game/run/move_upwards.h"

#include "engine/core/world.h"
#include "engine/fx/camera_shaker.h"
#include "engine/services/saved_state.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/results/manager.h"
#include "game/run/testing.h"
#include "game/state/stored_values.h"
#include "game/weapons/shoot.h"

namespace game {

using engine::SavedState;

namespace {

// Step 0 is the start, so the tables hold 47 entries; CheckFloor goes one step further, to 47, for
// the floor number alone.
constexpr int kClimbSteps = 46;
constexpr int kLoweringFromStep = 26;  // from this step on, everything rides a little lower

// Heights in scene units; the steps are not evenly spaced and each value is exact.
constexpr std::array<float, kClimbSteps + 1> kFloorHeight{
    0.0f,   1.93f,  3.9f,   5.82f,  7.81f,  9.89f,  11.9f,  13.87f, 15.91f, 17.9f,  19.9f,  21.9f,
    23.87f, 25.76f, 27.87f, 29.89f, 31.83f, 33.88f, 35.79f, 37.8f,  39.79f, 41.86f, 43.67f, 45.6f,
    47.6f,  49.69f, 51.72f, 53.7f,  55.81f, 57.75f, 59.75f, 61.8f,  63.76f, 65.8f,  67.68f, 69.7f,
    71.65f, 73.75f, 75.8f,  77.78f, 79.82f, 81.76f, 83.8f,  85.78f, 87.8f,  89.75f, 91.77f};

constexpr std::array<float, kClimbSteps + 1> kCamHeight{
    0.0f,  3.0f,  4.88f, 6.99f, 9.12f, 11.3f, 13.2f, 15.2f, 17.2f, 19.2f, 21.2f, 23.2f, 25.2f, 27.2f, 29.2f, 31.2f,
    33.2f, 35.2f, 37.2f, 39.2f, 41.2f, 43.2f, 45.2f, 47.2f, 49.2f, 51.2f, 53.2f, 55.2f, 57.2f, 59.2f, 61.2f, 63.2f,
    65.2f, 67.2f, 69.2f, 71.2f, 73.2f, 75.2f, 77.2f, 79.2f, 81.2f, 83.2f, 85.2f, 87.2f, 89.2f, 91.2f, 93.2f};

// Not glm::mix: a*(1-t) + b*t misses a when a == b by a rounding step, and
// with a new move starting from the last frame's place every frame the
// sideways coordinates the climb keeps would creep away.
glm::vec3 lerpKeepingEqualAxes(const glm::vec3& start, const glm::vec3& end, float fraction) {
  return start + (end - start) * fraction;
}

}  // namespace

float MoveUpwards::FloorHeight(int k) { return kFloorHeight.at(static_cast<std::size_t>(k)); }
float MoveUpwards::CamHeight(int k) { return kCamHeight.at(static_cast<std::size_t>(k)); }

void MoveUpwards::onCreate() {
  SetLevelLimit();
  currentValue = 0;
  currentKills = 0;
  if (engine::Object* turret = turrent.get()) startYpostionOfTurrent = turret->transform().position().y;
  FloorNum = 1;
  levelCompleted = false;
  currentLevel = world().sceneName();
  if (engine::Object* canon = world().findWithTag("canon")) shootGO = canon->ref();
  // a lane holds a move for each frame of its longest one (1.8 s), so that a climb allocates nothing
  constexpr std::size_t kMovesReserved = 128;
  for (ClimbLane& lane : lanes_) lane.moves.reserve(kMovesReserved);
}

void MoveUpwards::onStart() {
  SetFloorTxt(FloorNum);
  Shoot::LeftEnemyCount = 0;
  Shoot::RightEnemyCount = 0;
  if (engine::Object* canon = shootGO.get())
    if (Shoot* found = canon->getComponent<Shoot>()) shoot = found->refAs<Shoot>();
}

void MoveUpwards::onUpdate() {
  ConfirmKill();
  ConfirmBossKill();
  // The copy must follow both confirmations and precede CheckFloor, which reads currentKills;
  // otherwise the floor number would lag a frame behind the count.
  currentKills = currentValue;
  CheckFloor();
  floorNum = FloorNum;
  log().print("floor num: ", floorNum, "  currentValue: ", currentValue);
  // This holds on every frame while the count stays even, so the same step runs again each frame
  // and starts new glides from the current places to the same heights.
  if (currentValue % 2 == 0 && currentValue != 0) ManageElevatorMovement();
  if (levelLimit == currentKills) {
    log().write("Level Completed --> true");
    levelCompleted = true;
  }
  if (Shoot* cannon = shoot.get(); cannon && cannon->lastFloor >= FloorNum) ManageFloorNumAnimations();
}

void MoveUpwards::SetLevelLimit() {
  row_ = findLevelRow(world().sceneName());
  // Without a row levelLimit keeps its value, and the null row_ also lifts both floor caps.
  if (row_) levelLimit = lvlLimit[static_cast<std::size_t>(row_->level)];
  log().print(levelLimit, "   limit");
}

void MoveUpwards::ConfirmKill() {
  if (!killConfirmed) return;
  currentValue += 1;
  log().write("kill confirmed");
  Manager::activateScorePoints = true;
  killConfirmed = false;
  addToStored("totalKills", 1);
}

// A boss kill advances the climb like any other, but leaves the stored total and the score flag
// alone.
void MoveUpwards::ConfirmBossKill() {
  if (!bossKillConfirmed) return;
  currentValue += 1;
  bossKillConfirmed = false;
}

void MoveUpwards::CheckFloor() {
  for (int k = 1; k <= kClimbSteps + 1; ++k) {
    // In Level3, with a cap of 10, 18 kills match k = 9 and set floor number 10; 20 kills would
    // give 11, so the number stays.
    const bool underCap = !row_ || k + 1 <= row_->floorNumberCap;
    if (currentKills == FloorValue(k) && underCap) FloorNum = k + 1;
  }
}

void MoveUpwards::ManageElevatorMovement() {
  const int k = currentValue / 2;
  // Level3 has top floor 9, so 16 kills (k = 8) still climb and 18 do not, although the floor
  // number moves on to 10.
  const bool belowTop = !row_ || k + 1 <= row_->topFloor;
  if (k >= 1 && k <= kClimbSteps && belowTop) climbStep(k);
}

void MoveUpwards::climbStep(int k) {
  if (k == 1) log().write("First sound attempt for elevator");
  Shoot::LeftEnemyCount = 0;
  Shoot::RightEnemyCount = 0;
  Testing::playSoundAttempt[static_cast<std::size_t>(k)] = true;
  audioManager::PlatformHasArrived[static_cast<std::size_t>(k == 1 ? 0 : k - 1)] = true;

  const float lowering = k >= kLoweringFromStep ? 1.0f : 0.0f;
  const float platformHeight = FloorHeight(k) - lowering * diffPlatformMissile;
  auto atHeight = [](const engine::Object& object, float height) {
    glm::vec3 position = object.transform().position();
    return glm::vec3(position.x, height, position.z);
  };
  // Four new moves start in every frame of an even count, all aiming at
  // the same targets; a target's moves step in one routine (see stepClimbLane).
  lanes_[PlatformLane].object = object().ref();
  startClimbMove(PlatformLane, object().transform().position(), atHeight(object(), platformHeight), 1.0f);
  if (engine::Object* turret = turrent.get()) {
    lanes_[TurretLane].object = turrent;
    startClimbMove(TurretLane, turret->transform().position(),
                   atHeight(*turret, platformHeight + startYpostionOfTurrent), 1.0f);
  }
  if (engine::Object* camera = cam.get()) {
    // x and z come from the rest position, not the shaken camera: a climb
    // during a shake would otherwise keep the shake's sideways offset for good
    if (auto* shaker = camera->getComponent<engine::CameraShaker>()) {
      const glm::vec3 rest = shaker->restPosition();
      lanes_[CameraLane].shaker = shaker->refAs<engine::CameraShaker>();
      startClimbMove(CameraLane, rest, glm::vec3(rest.x, CamHeight(k) - lowering * diffCam, rest.z), 1.8f);
    }
  }
  if (engine::Object* heart = HeartPosition_Transform.get()) {
    lanes_[HeartLane].object = HeartPosition_Transform;
    startClimbMove(HeartLane, heart->transform().position(), atHeight(*heart, platformHeight), 1.0f);
  }
}

bool MoveUpwards::ClimbMove::advance(float frameStep, glm::vec3& at) {
  if (!(elapsed < seconds)) {
    at = end;
    return false;
  }
  at = lerpKeepingEqualAxes(start, end, elapsed / seconds);
  elapsed += frameStep;
  return true;
}

bool MoveUpwards::placeOnLane(ClimbLane& lane, const glm::vec3& at) {
  if (lane.shaker) {
    engine::CameraShaker* shaker = lane.shaker.get();
    if (shaker) shaker->setRestPosition(at);
    return shaker != nullptr;
  }
  engine::Object* moved = lane.object.get();
  if (moved) moved->transform().setPosition(at);
  return moved != nullptr;
}

void MoveUpwards::startClimbMove(Lane lane, glm::vec3 start, glm::vec3 end, float seconds) {
  ClimbLane& queue = lanes_[lane];
  // the first step runs at once, at fraction 0, as in every timed move
  ClimbMove move{start, end, seconds, 0.0f};
  glm::vec3 at;
  const bool goesOn = move.advance(time().deltaTime, at);
  if (!placeOnLane(queue, at) || !goesOn) return;
  queue.moves.push_back(move);
  if (queue.running) return;
  queue.running = true;
  startRoutine(stepClimbLane(lane));
}

bool MoveUpwards::stepClimbMoves(ClimbLane& lane, float frameStep, glm::vec3& at) {
  std::vector<ClimbMove>& moves = lane.moves;
  const std::size_t count = moves.size();
  if (count == 0) return false;
  std::size_t kept = 0;
  // ClimbMove::advance for each, written out so that an entry is read whole
  // before its elapsed time is written (the other order stalls on every entry)
  for (std::size_t i = 0; i < count; ++i) {
    const ClimbMove& move = moves[i];
    const float elapsed = move.elapsed;
    const bool newest = i + 1 == count;
    if (!(elapsed < move.seconds)) {
      if (newest) at = move.end;
      continue;
    }
    if (newest) at = lerpKeepingEqualAxes(move.start, move.end, elapsed / move.seconds);
    if (kept != i) moves[kept] = move;
    moves[kept++].elapsed = elapsed + frameStep;
  }
  moves.resize(kept);
  return true;
}

// The later steps of a lane's moves at the ends of frames, oldest first, as
// their own routines would take them. Every step of a target sets the same
// position or rest position from values of its own and nothing reads it in
// between, so only the newest move's place is written: it is the one that
// would have been written last.
engine::Routine MoveUpwards::stepClimbLane(Lane lane) {
  // however the routine ends (a hidden platform ends it too), its moves end with it
  struct Ending {
    engine::Ref<MoveUpwards> self;
    Lane lane;
    ~Ending() {
      if (MoveUpwards* owner = self.get()) {
        owner->lanes_[lane].moves.clear();
        owner->lanes_[lane].running = false;
      }
    }
  };
  const Ending ending{refAs<MoveUpwards>(), lane};
  ClimbLane& queue = lanes_[lane];
  while (!queue.moves.empty()) {
    co_await engine::EndOfFrame{};
    glm::vec3 at;
    const bool stepped = stepClimbMoves(queue, time().deltaTime, at);
    // the target is gone: every move of it ends
    if (stepped && !placeOnLane(queue, at)) co_return;
  }
}

template <typename Place>
engine::Routine MoveUpwards::glide(glm::vec3 start, glm::vec3 end, float seconds, Place place) {
  // the first step runs at once, at fraction 0; the others at the ends of frames
  ClimbMove move{start, end, seconds, 0.0f};
  glm::vec3 at;
  while (move.advance(time().deltaTime, at)) {
    if (!place(at)) co_return;
    co_await engine::EndOfFrame{};
  }
  place(at);
}

engine::Routine MoveUpwards::glidePosition(engine::Ref<engine::Object> objectToMove, glm::vec3 end, float seconds) {
  engine::Object* target = objectToMove.get();
  if (!target) return {};
  // The lambda holds the reference, not the pointer, and looks the object up on each step, since
  // it may be gone between frames.
  return glide(target->transform().position(), end, seconds, [objectToMove](glm::vec3 at) {
    engine::Object* moved = objectToMove.get();
    if (moved) moved->transform().setPosition(at);
    return moved != nullptr;
  });
}

engine::Routine MoveUpwards::MovePlatform(engine::Ref<engine::Object> objectToMove, glm::vec3 end, float seconds) {
  return glidePosition(std::move(objectToMove), end, seconds);
}

engine::Routine MoveUpwards::MoveMissile(engine::Ref<engine::Object> objectToMove, glm::vec3 end, float seconds) {
  return glidePosition(std::move(objectToMove), end, seconds);
}

engine::Routine MoveUpwards::MoveHeartPosition(engine::Ref<engine::Object> objectToMove, glm::vec3 end, float seconds) {
  return glidePosition(std::move(objectToMove), end, seconds);
}

engine::Routine MoveUpwards::MoveCamera(engine::Ref<engine::Object> objectToMove, glm::vec3 end, float seconds) {
  engine::Object* camera = objectToMove.get();
  engine::CameraShaker* shaker = camera ? camera->getComponent<engine::CameraShaker>() : nullptr;
  // Only the shaker's rest position is moved, so a camera without a shaker gets an empty routine
  // and stays put.
  if (!shaker) return {};
  return glide(shaker->restPosition(), end, seconds, [shakerRef = shaker->refAs<engine::CameraShaker>()](glm::vec3 at) {
    engine::CameraShaker* moved = shakerRef.get();
    if (moved) moved->setRestPosition(at);
    return moved != nullptr;
  });
}

void MoveUpwards::DetachFromParent(engine::Object& go) { go.setParent(nullptr, true); }

void MoveUpwards::SetFloorTxt(int floorNumber) {
  engine::Animator* display = FloorTxt.get();
  if (!display) return;
  if (auto* text = display->object().getComponent<engine::Text>()) text->setText(engine::toText(floorNumber));
  display->setTrigger("floorText");
}

void MoveUpwards::ManageFloorNumAnimations() {
  const int n = FloorNum;
  // The counter has slots up to 47, so floor number 48, which Level21 reaches at 94 kills, is not
  // displayed.
  if (n < 1 || n > 47) return;
  int& shown = floorNumAttempt[static_cast<std::size_t>(n)];
  if (shown != 0) return;
  SetFloorTxt(n);
  shown += 1;
}

}  // namespace game
