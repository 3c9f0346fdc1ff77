// The lift sound: one play per climb step and scene, one per frame, and the
// requests a level leaves behind for the next one.

#include "game/run/testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "game/run/move_upwards.h"
#include "tests/game/run/climb_rig.h"

namespace run_test {
namespace {

using game::Testing;

class LiftSound : public FreshRun {};

std::vector<int> raisedRequests() {
  std::vector<int> on;
  for (int k = 1; k <= 46; ++k)
    if (Testing::playSoundAttempt[static_cast<std::size_t>(k)]) on.push_back(k);
  return on;
}

TEST_F(LiftSound, PlaysOncePerClimbStepHoweverLongTheCountStays) {
  ClimbRig rig;
  rig.setup.liftSound = true;
  rig.load("Level1");
  rig.step();
  rig.killTo(2);
  ASSERT_EQ(rig.liftPlays(), 1u);
  const engine::PlayRecord& play = engine::AudioMixer::of(rig.world()).plays().back();
  EXPECT_TRUE(play.oneShot);
  EXPECT_EQ(play.source, "LiftSound");
  EXPECT_EQ(play.frame, rig.world().time().frameCount);  // in the climb frame itself

  rig.step(120);
  EXPECT_EQ(rig.liftPlays(), 1u);
  // the controller keeps asking; the played step keeps the request up
  EXPECT_EQ(raisedRequests(), std::vector<int>{1});
  EXPECT_EQ(rig.liftSound().attempt[1], 1);

  struct Case {
    int count;
    std::size_t plays;
  };
  // Level1 climbs four steps; counts 10 and 12 stay silent
  for (Case c : {Case{3, 1}, Case{4, 2}, Case{6, 3}, Case{8, 4}, Case{10, 4}, Case{12, 4}}) {
    rig.killTo(c.count);
    rig.step(5);
    EXPECT_EQ(rig.liftPlays(), c.plays) << c.count;
  }
}

TEST_F(LiftSound, RequestsLeftByTheLastLevelPlayLowestFirstOnePerFrame) {
  ClimbRig rig;
  rig.setup.liftSound = true;
  rig.load("Level1");
  rig.step();
  // each climb holds for a few frames, so the controller raises its request
  // again after the sound has played
  for (int count : {2, 4, 6, 8}) {
    rig.killTo(count);
    rig.step(3);
  }
  ASSERT_EQ(rig.liftPlays(), 4u);
  ASSERT_EQ(raisedRequests(), (std::vector<int>{1, 2, 3, 4}));

  engine::AudioMixer::of(rig.world()).clearPlays();
  rig.load("Level3");
  const std::vector<std::vector<int>> leftAfterFrame = {{2, 3, 4}, {3, 4}, {4}, {}, {}};
  for (std::size_t frame = 0; frame < leftAfterFrame.size(); ++frame) {
    rig.step();
    EXPECT_EQ(raisedRequests(), leftAfterFrame[frame]) << frame;
    EXPECT_EQ(rig.liftPlays(), std::min<std::size_t>(frame + 1, 4)) << frame;
  }

  // those four steps have had their sound in this level
  rig.killTo(8);
  rig.step(5);
  EXPECT_EQ(rig.liftPlays(), 4u);
  rig.killTo(10);
  EXPECT_EQ(rig.liftPlays(), 5u);
}

TEST_F(LiftSound, WithoutASourceTheRequestIsStillTakenDown) {
  engine::World::Options options;
  options.echoLog = false;
  engine::World world(nullptr, options);
  auto& lift = world.createObject("Lift").addComponent<Testing>();
  lift.LiftSoundClip = "liftSound";
  Testing::playSoundAttempt[5] = true;
  Testing::playSoundAttempt[2] = true;

  world.step(kDt);
  EXPECT_EQ(raisedRequests(), std::vector<int>{5});
  EXPECT_EQ(lift.attempt[2], 1);
  world.step(kDt);
  EXPECT_EQ(raisedRequests(), std::vector<int>{});
  EXPECT_EQ(lift.attempt[5], 1);
}

}  // namespace
}  // namespace run_test
