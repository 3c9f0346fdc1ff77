#include "scenes/level/level_floors.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "game/run/floor_pathway.h"
#include "game/run/set_animations_floors.h"
#include "scenes/common/world_objects.h"
#include "scenes/level/level_layout.h"

namespace scenes::level {

namespace {

/// Level1 to Level5 have stairs on their first floors: there a player still
/// learns that misses cost something, and the stairs show it on the floor
/// itself. Later levels trust the floor sections alone.
constexpr int kLastLevelWithStairs = 5;
/// Floor numbers 2 to 5 carry a flight of stairs on each side.
constexpr int kFirstStairsFloor = 2;
constexpr int kLastStairsFloor = 5;
constexpr int kStepsPerFlight = 5;
constexpr glm::vec2 kStepSize{0.3f, 0.12f};
/// The flight climbs from the floor along the outer wall, clear of the enemies' starts.
constexpr float kFlightInnerX = 4.95f;
constexpr float kStepRun = 0.2f;
constexpr float kStepRise = 0.34f;
constexpr float kUnfoldSeconds = 0.8f;
/// A fail shakes the flight this far (degrees) and lets it settle.
constexpr float kFailTilt = 9.0f;
constexpr float kFailSeconds = 0.7f;
constexpr float kStairsVolume = 0.35f;

std::string flightName(bool left, int floorNum) {
  return std::string("Stairs") + (left ? "Left" : "Right") + std::to_string(floorNum - 1);
}

engine::AnimatorDef stairsAnimations() {
  engine::AnimatorDef def;
  engine::ClipDef folded, unfold;
  for (int floorNum = kFirstStairsFloor; floorNum <= kLastStairsFloor; ++floorNum)
    for (bool left : {true, false}) {
      folded.scale(flightName(left, floorNum), {{0, {1, 0, 1}}});
      unfold.scale(flightName(left, floorNum), {{0, {1, 0, 1}}, {kUnfoldSeconds, {1, 1, 1}}});
    }
  def.state("Folded").clip(folded);
  def.state("Unfold").clip(unfold);
  def.state("Standing");
  def.transition("Folded", "Unfold").onTrigger("SecondStairs");
  def.transition("Unfold", "Standing").onClipEnd();
  for (int floorNum = kFirstStairsFloor; floorNum <= kLastStairsFloor; ++floorNum)
    for (bool left : {true, false}) {
      const std::string trigger =
          std::string("SecondAttemptFail") + (left ? "Left" : "Right") + std::to_string(floorNum - 1);
      const float away = left ? kFailTilt : -kFailTilt;  // the top of the flight leans off the wall
      def.state(trigger).clip(
          engine::ClipDef{}
              .rotationZ(flightName(left, floorNum),
                         {{0, 0.0f}, {0.12f, away}, {0.28f, -away * 0.6f}, {0.45f, away * 0.3f}, {kFailSeconds, 0.0f}})
              .event(0.0f, "PlaySound"));
      def.transitionFromAny(trigger).onTrigger(trigger);
      def.transition(trigger, "Standing").onClipEnd();
    }
  return def;
}

}  // namespace

void buildFloorPathway(engine::World& world) { world.createObject("FloorPathway").addComponent<game::FloorPathway>(); }

void buildStairs(engine::World& world, int level, glm::vec4 colour) {
  if (level > kLastLevelWithStairs) return;
  engine::Object& stairs = world.createObject("Stairs");
  for (int floorNum = kFirstStairsFloor; floorNum <= kLastStairsFloor; ++floorNum)
    for (bool left : {true, false}) {
      const float side = left ? -1.0f : 1.0f;
      // the flight's foot, where it stands on the floor, is its pivot
      engine::Object& flight =
          makeMarker(world, flightName(left, floorNum), &stairs, {side * kFlightInnerX, floorTop(floorNum), 0.0f});
      for (int step = 0; step < kStepsPerFlight; ++step)
        makeBlock(world, {.name = "Step",
                          .position = {side * kStepRun * static_cast<float>(step),
                                       kStepRise * static_cast<float>(step) + kStepSize.y / 2, 0.0f},
                          .size = kStepSize,
                          .color = colour,
                          .picture = "floor",
                          .drawOrder = 1,
                          .parent = &flight});
    }
  stairs.addComponent<engine::Animator>(stairsAnimations());
  stairs.addComponent<engine::AudioSource>(engine::AudioSourceDef{.volume = kStairsVolume});
  stairs.addComponent<game::SetAnimationsFloors>().movingPlatformClip = "movingPlatformClip";
}

}  // namespace scenes::level
