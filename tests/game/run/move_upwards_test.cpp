// The climb controller: the kill limit, counting kills, floor numbers, climb
// steps and their glides, the requests it raises, the floor-number display
// and the debug log it writes.

#include "game/run/move_upwards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/saved_state.h"
#include "game/audio/audio_manager.h"
#include "game/results/manager.h"
#include "game/weapons/shoot.h"
#include "tests/game/run/climb_rig.h"

namespace run_test {
namespace {

using engine::SavedState;
using game::MoveUpwards;
using game::Shoot;
using Lines = std::vector<std::string>;

class ClimbController : public FreshRun {};

/// Raises a kill in its own per-frame step, like the hit resolution does.
class KillRaiser : public engine::Component {
 public:
  bool armed = false;
  void onUpdate() override {
    // Raises once per arming and then falls silent, so a test can tell one raise from a repeating
    // one.
    if (!armed) return;
    MoveUpwards::killConfirmed = true;
    armed = false;
  }
};

// A catalogue row beats the stored limit, so the stored 100 does not show in a catalogued level. A
// nonzero lvl1Limit overrides the row in Level1 only: 14 gives 14 there, while Level3 keeps its
// 20. A scene without a row falls back to the stored value, even when that is 0.
TEST_F(ClimbController, TakesTheLimitOfItsLevelOrKeepsTheSceneValue) {
  struct Case {
    std::string_view scene;
    int lvl1Limit;  // 0: the controller's own
    int storedLimit;
    int limit;
    const char* line;
  };
  const Case cases[] = {
      {"Level1", 0, 100, 12, "12   limit"},  {"Level8", 0, 100, 46, "46   limit"},
      {"Level21", 0, 100, 94, "94   limit"}, {"Level1", 14, 100, 14, "14   limit"},
      {"Level3", 14, 100, 20, "20   limit"}, {kUnknownScene, 0, 30, 30, "30   limit"},
      {kUnknownScene, 0, 0, 0, "0   limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scene << " lvl1Limit " << c.lvl1Limit << " stored " << c.storedLimit);
    // The run flags are static and outlive the rig, so each case starts by resetting them instead
    // of inheriting the last one's.
    game::resetSharedRunFlags();
    ClimbRig rig;
    rig.setup.lvl1Limit = c.lvl1Limit;
    rig.setup.storedLimit = c.storedLimit;
    rig.load(c.scene);
    EXPECT_EQ(rig.log().captured(), Lines{c.line});
    EXPECT_EQ(rig.climb().levelLimit, c.limit);

    // a limit of 0 is met by the count the level starts with
    rig.step();
    const bool wonAtOnce = c.limit == 0;
    EXPECT_EQ(MoveUpwards::levelCompleted, wonAtOnce);
    EXPECT_EQ(rig.log().count("Level Completed --> true"), wonAtOnce ? 1u : 0u);
  }
}

// The floor number is count / 2 + 1 until the level's cap stops it, and the heights follow step
// count / 2 until the top floor is reached. In Level3, count 16 gives floor 9, count 18 gives
// floor 10 with the platform still at 15.91, and count 20 keeps 10 and wins. Level1 is capped at
// its top floor, so count 10 stays at 5 instead of giving 6.
TEST_F(ClimbController, FloorNumberAndHeightsFollowTheKillCount) {
  struct Checkpoint {
    int count;
    int floor;
    float platform;  // the heart rides at the same height, the turret 0.8 above
    float camera;
    bool won;
  };
  struct Run {
    std::string_view scene;
    std::vector<Checkpoint> points;
  };
  const Run runs[] = {
      {"Level1",
       {{2, 2, 1.93f, 3.0f, false},
        {4, 3, 3.9f, 4.88f, false},
        {6, 4, 5.82f, 6.99f, false},
        {8, 5, 7.81f, 9.12f, false},
        {10, 5, 7.81f, 9.12f, false},
        {12, 5, 7.81f, 9.12f, true}}},
      // the floor number goes one past the top floor, the elevator does not
      {"Level3", {{16, 9, 15.91f, 17.2f, false}, {18, 10, 15.91f, 17.2f, false}, {20, 10, 15.91f, 17.2f, true}}},
      {"Level8",
       {{38, 20, 37.8f, 39.2f, false},
        {40, 21, 39.79f, 41.2f, false},
        {42, 22, 39.79f, 41.2f, false},
        {46, 22, 39.79f, 41.2f, true}}},
      // from step 26 on everything rides lower: 51.72 - 0.55 and 53.2 - 0.7
      {"Level11", {{50, 26, 49.69f, 51.2f, false}, {52, 27, 51.17f, 52.5f, false}}},
      {"Level21", {{92, 47, 91.22f, 92.5f, false}, {94, 48, 91.22f, 92.5f, true}}},
      {kUnknownScene, {{92, 47, 91.22f, 92.5f, false}, {94, 48, 91.22f, 92.5f, false}, {96, 48, 91.22f, 92.5f, false}}},
  };
  for (const Run& run : runs) {
    game::resetSharedRunFlags();
    ClimbRig rig;
    rig.load(run.scene);
    rig.step();
    // Counts must rise within a run because its points share one rig, and the check below adds one
    // more kill: count 2 is left at 3 before killTo(4).
    for (const Checkpoint& p : run.points) {
      SCOPED_TRACE(testing::Message() << run.scene << " count " << p.count);
      rig.killTo(p.count);
      EXPECT_EQ(MoveUpwards::FloorNum, p.floor);
      EXPECT_EQ(MoveUpwards::levelCompleted, p.won);
      // While the count stays even new glides start every frame; once it is
      // odd the last ones land (the camera's take 1.8 s).
      rig.kill();
      rig.step(120);
      // The extra kill makes the count odd and the halving hides it: 17 / 2 + 1 is still 9.
      EXPECT_EQ(MoveUpwards::FloorNum, p.floor);

      const glm::vec3 platform = rig.position("Platform");
      EXPECT_FLOAT_EQ(platform.y, p.platform);
      EXPECT_EQ(platform.x, kPlatformStart.x);
      EXPECT_EQ(platform.z, kPlatformStart.z);
      const glm::vec3 turret = rig.position("Turret");
      EXPECT_FLOAT_EQ(turret.y, p.platform + kTurretStart.y);
      EXPECT_EQ(turret.x, kTurretStart.x);
      EXPECT_EQ(turret.z, kTurretStart.z);
      const glm::vec3 heart = rig.position("Heart");
      EXPECT_FLOAT_EQ(heart.y, p.platform);
      EXPECT_EQ(heart.x, kHeartStart.x);
      EXPECT_EQ(heart.z, kHeartStart.z);
      const glm::vec3 rest = rig.shaker().restPosition();
      EXPECT_FLOAT_EQ(rest.y, p.camera);
      EXPECT_EQ(rest.x, kCameraStart.x);
      EXPECT_EQ(rest.z, kCameraStart.z);
      // With no shake running the camera stands exactly on the shaker's rest position, so a climb
      // has to move both.
      EXPECT_EQ(rig.position("Main Camera"), rest);
    }
  }
}

// Starting moves in a single frame isolates one glide per object, so its path can be checked
// sample by sample. With the even count held, newer glides would overlap it.
TEST_F(ClimbController, AClimbGlidesInAStraightLineAndLandsExactlyOnTheTarget) {
  ClimbRig rig;
  rig.load("Level1");
  rig.step();
  rig.kill();

  // one frame at count 2 starts one move per object; the next kill stops new ones
  std::vector<glm::vec3> platform, turret, heart, camera;
  auto record = [&] {
    platform.push_back(rig.position("Platform"));
    turret.push_back(rig.position("Turret"));
    heart.push_back(rig.position("Heart"));
    camera.push_back(rig.position("Main Camera"));
  };
  // Sample 0 is the frame whose kill makes the count 2, sample 1 the one that makes it 3, and 118
  // more frames bring the total to 120, past the end of the camera's glide.
  rig.kill();
  record();
  rig.kill();
  record();
  for (int i = 0; i < 118; ++i) {
    rig.step();
    record();
  }

  // The first step sets the start at once and counts the frame, so the end
  // of the climb frame already stands at one frame's share of the way.
  for (std::size_t n = 0; n < 58; ++n) {
    SCOPED_TRACE(n);
    // Platform, turret and heart take one second, so the elapsed time is itself the share: sample
    // 0 stands at kDt, sample 29 at 30 * kDt. The camera's time is divided by 1.8 because its
    // glide takes 1.8 s.
    const float share = static_cast<float>(n + 1) * kDt;
    EXPECT_NEAR(platform[n].y, kPlatformStart.y + (1.93f - kPlatformStart.y) * share, 1e-4f);
    EXPECT_NEAR(turret[n].y, kTurretStart.y + (2.73f - kTurretStart.y) * share, 1e-4f);
    EXPECT_NEAR(heart[n].y, kHeartStart.y + (1.93f - kHeartStart.y) * share, 1e-4f);
    EXPECT_EQ(platform[n].x, kPlatformStart.x);
    EXPECT_EQ(heart[n].z, kHeartStart.z);
  }
  // This loop stops at 105 and the landed check starts at 108, so the exact landing frame is not
  // pinned. The platform's checks leave the same kind of gap between 58 and 60.
  for (std::size_t n = 0; n < 105; ++n) {
    SCOPED_TRACE(n);
    EXPECT_NEAR(camera[n].y, kCameraStart.y + (3.0f - kCameraStart.y) * static_cast<float>(n + 1) * kDt / 1.8f, 1e-4f);
  }
  for (std::size_t n = 60; n < platform.size(); ++n) {
    SCOPED_TRACE(n);
    // The landed height must equal the target exactly, not merely come close through summed time
    // steps. Only the turret's comparison leaves room for rounding.
    EXPECT_EQ(platform[n].y, 1.93f);
    EXPECT_EQ(heart[n].y, 1.93f);
    EXPECT_FLOAT_EQ(turret[n].y, 2.73f);
  }
  for (std::size_t n = 108; n < camera.size(); ++n) EXPECT_EQ(camera[n].y, 3.0f) << n;
}

// While the count stays at 2 a fresh glide starts in each frame on top of those still running.
// Whichever of them writes last, the platform may neither step back nor pass 1.93.
TEST_F(ClimbController, MovesStartedInEveryFrameOfAnEvenCountEndOnTheirCommonTarget) {
  ClimbRig rig;
  rig.load("Level1");
  rig.step();
  rig.killTo(2);
  float previous = rig.position("Platform").y;
  // Thirty frames end before the first one-second glide lands, so the overlap is checked while it
  // lasts.
  for (int i = 0; i < 30; ++i) {
    rig.step();
    const float y = rig.position("Platform").y;
    EXPECT_GE(y, previous) << i;
    EXPECT_LE(y, 1.93f) << i;
    previous = y;
  }
  // Count 3 starts nothing new, so the last platform and heart glides land within the next 60
  // frames. The camera needs the 50 after that: 110 in all, against the 108 its glide takes.
  rig.kill();
  rig.step(60);
  EXPECT_EQ(rig.position("Platform").y, 1.93f);
  EXPECT_EQ(rig.position("Heart").y, 1.93f);
  rig.step(50);
  EXPECT_EQ(rig.shaker().restPosition().y, 3.0f);

  // moves towards the next floor start while those towards this one still run
  rig.kill();  // 4
  rig.step(10);
  rig.kill();  // 5
  rig.kill();  // 6
  rig.step(5);
  rig.kill();  // 7
  rig.step(120);
  // Count 6 is step 3, so 5.82 wins although glides towards 3.9 were still under way when its own
  // began. The older ones started earlier and take equally long, so they also finish earlier.
  EXPECT_EQ(rig.position("Platform").y, 5.82f);
  EXPECT_EQ(rig.position("Heart").y, 5.82f);
  EXPECT_EQ(rig.shaker().restPosition().y, 6.99f);
  EXPECT_EQ(rig.position("Platform").x, kPlatformStart.x);
}

/// Starts, in its own per-frame step, the four timed moves of climb step 1
/// one by one through the controller's own routines.
class ClimbMovesByHand : public engine::Component {
 public:
  bool armed = false;
  void onUpdate() override {
    if (!armed) return;
    MoveUpwards& climb = *world().find("Platform")->getComponent<MoveUpwards>();
    auto atHeight = [](engine::Object& object, float height) {
      const glm::vec3 at = object.transform().position();
      return glm::vec3(at.x, height, at.z);
    };
    climb.startRoutine(climb.MovePlatform(climb.object().ref(), atHeight(climb.object(), 1.93f), 1.0f));
    climb.startRoutine(climb.MoveMissile(climb.turrent, atHeight(*climb.turrent.get(), 2.73f), 1.0f));
    const glm::vec3 rest = climb.cam.get()->getComponent<engine::CameraShaker>()->restPosition();
    climb.startRoutine(climb.MoveCamera(climb.cam, glm::vec3(rest.x, 3.0f, rest.z), 1.8f));
    climb.startRoutine(climb.MoveHeartPosition(climb.HeartPosition_Transform,
                                               atHeight(*climb.HeartPosition_Transform.get(), 1.93f), 1.0f));
  }
};

TEST_F(ClimbController, MovesStartedEveryFrameLandWhereTheSameTimedMovesStartedOneByOneWould) {
  // The climb steps all moves of a target in one routine; the places must be
  // those of the timed moves run each on its own, bit for bit, while moves of
  // several frames overlap, as they end one after another, and after.
  struct Frame {
    bool climbing;
    glm::vec3 platform, turret, heart, rest;
  };
  std::vector<Frame> frames;
  {
    ClimbRig rig;
    rig.load("Level1");
    rig.step();
    auto record = [&] {
      const int count = rig.climb().currentValue;
      frames.push_back({count % 2 == 0 && count != 0, rig.position("Platform"), rig.position("Turret"),
                        rig.position("Heart"), rig.shaker().restPosition()});
    };
    for (int kills = 0; kills < 2; ++kills) {
      rig.kill();
      record();
    }
    for (int i = 0; i < 24; ++i) {
      rig.step();
      record();
    }
    rig.kill();
    record();
    for (int i = 0; i < 120; ++i) {
      rig.step();
      record();
    }
  }
  ASSERT_TRUE(frames[1].climbing);
  ASSERT_FALSE(frames.back().climbing);

  game::resetSharedRunFlags();
  ClimbRig rig;
  rig.load("Level1");
  rig.step();
  auto& byHand = rig.world().createObject("ByHand").addComponent<ClimbMovesByHand>();
  for (std::size_t n = 0; n < frames.size(); ++n) {
    SCOPED_TRACE(n);
    byHand.armed = frames[n].climbing;
    rig.step();
    EXPECT_EQ(rig.position("Platform"), frames[n].platform);
    EXPECT_EQ(rig.position("Turret"), frames[n].turret);
    EXPECT_EQ(rig.position("Heart"), frames[n].heart);
    EXPECT_EQ(rig.shaker().restPosition(), frames[n].rest);
  }
  EXPECT_EQ(rig.position("Platform").y, 1.93f);
}

// A glide that began from the shaken camera position would bake the sideways offset into the rest
// position. Here the rest keeps its x while the shake swings the camera around it.
TEST_F(ClimbController, AClimbDuringAShakeMovesTheRestPositionAndKeepsItsSidewaysPlace) {
  ClimbRig rig;
  rig.load("Level1");
  rig.step();
  rig.shaker().shakeOnce(4.0f, 4.0f, 0.1f, 1.0f);
  rig.step(3);
  ASSERT_NE(rig.position("Main Camera").x, kCameraStart.x) << "the shake should have moved the camera sideways";

  rig.kill();
  rig.kill();  // 2: the climb starts while the camera stands off its rest
  for (int i = 0; i < 20; ++i) {
    rig.step();
    EXPECT_EQ(rig.shaker().restPosition().x, kCameraStart.x) << i;
  }
  rig.kill();
  // 150 frames outlast both the shake and the camera's glide, so the camera has to stand exactly
  // on the new rest with no offset left.
  rig.step(150);
  EXPECT_EQ(rig.shaker().shakeCount(), 0u);
  EXPECT_EQ(rig.position("Main Camera"), glm::vec3(kCameraStart.x, 3.0f, kCameraStart.z));
}

TEST_F(ClimbController, EveryFrameOfAClimbStepRaisesItsLiftAndArrivalRequests) {
  // Both flag sets are wiped before a step, so whatever is up afterwards was raised by that frame
  // alone.
  auto clear = [] {
    game::Testing::playSoundAttempt = {};
    game::audioManager::PlatformHasArrived = {};
  };
  // Returns the indices of all raised flags, so comparing the list also catches an unexpected
  // extra request.
  auto raised = [](const auto& flags) {
    std::vector<int> on;
    for (std::size_t i = 0; i < flags.size(); ++i)
      if (flags[i]) on.push_back(static_cast<int>(i));
    return on;
  };
  using Raised = std::vector<int>;

  {
    ClimbRig rig;
    rig.load(kUnknownScene);  // climbs all 46 steps
    rig.step();
    // Step k is reached at count 2 * k and raises lift request k and arrival request k - 1. Count
    // 6 is step 3, with playSoundAttempt[3] and PlatformHasArrived[2].
    for (int k = 1; k <= 46; ++k) {
      SCOPED_TRACE(k);
      rig.killTo(2 * k);
      // The second frame at the same count shows that the requests are raised again, not just once
      // on arrival at the step.
      for (int frame = 0; frame < 2; ++frame) {
        clear();
        rig.step();
        EXPECT_EQ(raised(game::Testing::playSoundAttempt), Raised{k});
        // PlatformHasArrived for step 1, PlatformHasArrived(k - 1) after it
        EXPECT_EQ(raised(game::audioManager::PlatformHasArrived), Raised{k - 1});
      }
      // The odd count 2 * k + 1 lies between two steps and must request nothing.
      rig.kill();
      clear();
      rig.step();
      EXPECT_EQ(raised(game::Testing::playSoundAttempt), Raised{});
      EXPECT_EQ(raised(game::audioManager::PlatformHasArrived), Raised{});
    }
  }

  // a count above the top floor's climb requests nothing
  game::resetSharedRunFlags();
  ClimbRig rig;
  rig.load("Level1");
  rig.step();
  rig.killTo(10);
  clear();
  rig.step();
  EXPECT_EQ(raised(game::Testing::playSoundAttempt), Raised{});
  EXPECT_EQ(raised(game::audioManager::PlatformHasArrived), Raised{});
}

TEST_F(ClimbController, SideCountersAreZeroedAtSceneStartAndInEveryClimbFrame) {
  ClimbRig rig;
  // Filled before the load, so the zeros after the first step come from scene start: count 0 is no
  // climb frame.
  Shoot::LeftEnemyCount = 5;
  Shoot::RightEnemyCount = 6;
  rig.load("Level1");
  rig.step();
  EXPECT_EQ(Shoot::LeftEnemyCount, 0);
  EXPECT_EQ(Shoot::RightEnemyCount, 0);

  struct Case {
    int count;
    bool zeroed;
  };
  // count 10 in Level1 would lead above the top floor: no climb, no zeroing
  for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, false}, Case{8, true}, Case{9, false},
                 Case{10, false}}) {
    SCOPED_TRACE(c.count);
    rig.killTo(c.count);
    // Refilled after killTo because climb frames on the way there have zeroed both counters. The
    // one step that follows is then the only frame that can change them.
    Shoot::LeftEnemyCount = 5;
    Shoot::RightEnemyCount = 6;
    rig.step();
    EXPECT_EQ(Shoot::LeftEnemyCount, c.zeroed ? 0 : 5);
    EXPECT_EQ(Shoot::RightEnemyCount, c.zeroed ? 0 : 6);
  }
}

// A kill and a boss defeat are separate flags, each worth one count per frame, so both together
// give 2. Only the kill adds to totalKills (40 to 41), logs a line and asks for the score pop-up.
TEST_F(ClimbController, CountsOneKillOrBossDefeatPerRequestAndFrame) {
  struct Case {
    const char* what;
    bool kill;
    bool boss;
    int count;
    int totalKills;
    std::size_t lines;
    bool popUp;
  };
  const Case cases[] = {
      {"a kill", true, false, 1, 41, 1, true},
      {"a boss defeat", false, true, 1, 40, 0, false},
      {"a kill and a boss defeat", true, true, 2, 41, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::resetSharedRunFlags();
    // The saved values outlive a rig too, so each case opens a new store and starts again from 40.
    SavedState::OpenInMemory();
    SavedState::SetInt("totalKills", 40);
    ClimbRig rig;
    rig.load("Level3");
    rig.step();
    rig.log().clearCaptured();
    MoveUpwards::killConfirmed = c.kill;
    MoveUpwards::bossKillConfirmed = c.boss;
    rig.step();
    EXPECT_EQ(rig.climb().currentValue, c.count);
    EXPECT_EQ(SavedState::GetInt("totalKills"), c.totalKills);
    EXPECT_EQ(rig.log().count("kill confirmed"), c.lines);
    EXPECT_EQ(game::Manager::activateScorePoints, c.popUp);
    EXPECT_FALSE(MoveUpwards::killConfirmed);
    EXPECT_FALSE(MoveUpwards::bossKillConfirmed);
  }
}

// A raised kill is a flag and not a counter, so a second raise before the controller reads it
// changes nothing.
TEST_F(ClimbController, TwoKillsRaisedInOneFrameCountAsOne) {
  SavedState::SetInt("totalKills", 7);
  ClimbRig rig;
  rig.load("Level1");
  rig.step();
  // created after the controller, so they raise after it has run this frame
  auto& first = rig.world().createObject("Hit A").addComponent<KillRaiser>();
  auto& second = rig.world().createObject("Hit B").addComponent<KillRaiser>();
  rig.step();  // their scene start
  first.armed = second.armed = true;
  rig.step();
  // The controller ran before the raisers in this frame, so the kill is still pending. The next
  // step counts it and lowers the flag, and the one after shows that it is not counted again.
  EXPECT_EQ(rig.climb().currentValue, 0);
  EXPECT_TRUE(MoveUpwards::killConfirmed);
  rig.step();
  EXPECT_EQ(rig.climb().currentValue, 1);
  rig.step();
  EXPECT_EQ(rig.climb().currentValue, 1);
  EXPECT_EQ(rig.log().count("kill confirmed"), 1u);
  EXPECT_EQ(SavedState::GetInt("totalKills"), 8);
}

TEST_F(ClimbController, BossDefeatsClimbLikeKillsButStayOutOfTheLifetimeCount) {
  ClimbRig rig;
  rig.load("Level1");
  rig.step();
  for (int i = 0; i < 2; ++i) {
    MoveUpwards::bossKillConfirmed = true;
    rig.step();
  }
  EXPECT_EQ(rig.climb().currentValue, 2);
  EXPECT_EQ(MoveUpwards::FloorNum, 2);
  EXPECT_EQ(rig.log().count("First sound attempt for elevator"), 1u);
  EXPECT_EQ(rig.log().count("kill confirmed"), 0u);
  EXPECT_FALSE(game::Manager::activateScorePoints);
  // A boss defeat must not write the lifetime count at all, so the key does not exist even with
  // the value 0.
  EXPECT_FALSE(SavedState::HasKey("totalKills"));
  // The third defeat makes the count odd, so no new glide starts and 70 frames are enough for the
  // last one-second glide to land.
  MoveUpwards::bossKillConfirmed = true;
  rig.step(70);
  EXPECT_EQ(rig.climb().currentValue, 3);
  EXPECT_EQ(rig.position("Platform").y, 1.93f);
}

// Loading resets the floor number and the won flag but leaves a pending kill alone. The last level
// counted three kills and the left-over one makes totalKills 4, while the new level's own count
// starts at 0 and reaches 1.
TEST_F(ClimbController, AKillLeftOverFromTheLastLevelCountsInTheFirstFrameOfTheNext) {
  ClimbRig rig;
  rig.load("Level1");
  rig.killTo(3);
  MoveUpwards::levelCompleted = true;
  MoveUpwards::killConfirmed = true;  // raised after the level's last counted frame
  rig.load("Level3");
  EXPECT_EQ(MoveUpwards::FloorNum, 1);
  EXPECT_FALSE(MoveUpwards::levelCompleted);
  rig.step();
  EXPECT_EQ(rig.climb().currentValue, 1);
  EXPECT_EQ(SavedState::GetInt("totalKills"), 4);
  EXPECT_FALSE(MoveUpwards::killConfirmed);
}

TEST_F(ClimbController, WritesItsLinesFrameByFrame) {
  ClimbRig rig;
  rig.load("Level1");
  EXPECT_EQ(rig.log().captured(), Lines{"12   limit"});
  // Clearing before the step makes the result hold exactly one frame's lines, in the order they
  // were written.
  auto frame = [&] {
    rig.log().clearCaptured();
    rig.step();
    return rig.log().captured();
  };
  auto killFrame = [&] {
    MoveUpwards::killConfirmed = true;
    return frame();
  };

  EXPECT_EQ(frame(), Lines{"floor num: 1  currentValue: 0"});
  EXPECT_EQ(killFrame(), (Lines{"kill confirmed", "floor num: 1  currentValue: 1"}));
  // The kill is counted before the status line is written, so that line already shows the new
  // count. The sound line belongs to step 1 alone: it repeats while the count is 2 and is absent
  // at 4.
  EXPECT_EQ(killFrame(),
            (Lines{"kill confirmed", "floor num: 2  currentValue: 2", "First sound attempt for elevator"}));
  EXPECT_EQ(frame(), (Lines{"floor num: 2  currentValue: 2", "First sound attempt for elevator"}));
  EXPECT_EQ(killFrame(), (Lines{"kill confirmed", "floor num: 2  currentValue: 3"}));
  EXPECT_EQ(killFrame(), (Lines{"kill confirmed", "floor num: 3  currentValue: 4"}));

  rig.killTo(10);
  EXPECT_EQ(frame(), Lines{"floor num: 5  currentValue: 10"});
  rig.killTo(12);
  // the won state repeats in every frame, also after someone lowered the flag
  for (int i = 0; i < 3; ++i) {
    MoveUpwards::levelCompleted = false;
    EXPECT_EQ(frame(), (Lines{"floor num: 5  currentValue: 12", "Level Completed --> true"})) << i;
    EXPECT_TRUE(MoveUpwards::levelCompleted);
  }
}

TEST_F(ClimbController, FloorDisplayShowsOneAtTheStartAndThenEachNewFloorOnce) {
  ClimbRig rig;
  rig.load("Level1");
  // Loading logs the limit but leaves the display untouched; the first step brings both showings
  // of floor 1.
  EXPECT_EQ(rig.floorDisplay().triggerSetCount("floorText"), 0);
  rig.step();  // scene start and the first per-frame step each show it
  EXPECT_EQ(rig.floorText(), "1");
  EXPECT_EQ(rig.floorDisplay().triggerSetCount("floorText"), 2);
  rig.step(3);
  EXPECT_EQ(rig.floorDisplay().triggerSetCount("floorText"), 2);
  // A changed floor number triggers the display once. Going on to count 3, which is still floor 2,
  // adds no trigger.
  rig.killTo(2);
  EXPECT_EQ(rig.floorText(), "2");
  EXPECT_EQ(rig.floorDisplay().triggerSetCount("floorText"), 3);
  rig.killTo(3);
  rig.step(3);
  EXPECT_EQ(rig.floorText(), "2");
  EXPECT_EQ(rig.floorDisplay().triggerSetCount("floorText"), 3);
}

TEST_F(ClimbController, TheFloorNumberAboveTheTopFloorIsNeverShown) {
  struct Case {
    std::string_view scene;
    int storedLastFloor;  // the unknown scene's own top floor
    int count;
    int floor;
    const char* text;
    int shows;  // "floorText" triggers: the start's, then one per floor shown
  };
  // The trigger count is the number of floors shown plus one, because floor 1 is shown twice.
  // Level3 at count 18 has FloorNum 10 but shows only 1 to 9, hence 10 triggers and the text 9.
  // Level1 at count 12 shows 1 to 5, hence 6.
  const Case cases[] = {
      {"Level1", 0, 12, 5, "5", 6},
      {"Level3", 0, 18, 10, "9", 10},
      {"Level3", 0, 20, 10, "9", 10},
      {"Level21", 0, 94, 48, "47", 48},
      {kUnknownScene, 47, 96, 48, "47", 48},
      // a top floor above the last floor number still shows no number past 47
      {kUnknownScene, 60, 96, 48, "47", 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scene << " count " << c.count);
    game::resetSharedRunFlags();
    ClimbRig rig;
    rig.setup.storedLastFloor = c.storedLastFloor;
    rig.load(c.scene);
    rig.step();
    rig.killTo(c.count);
    rig.step(3);
    EXPECT_EQ(MoveUpwards::FloorNum, c.floor);
    EXPECT_EQ(rig.floorText(), c.text);
    EXPECT_EQ(rig.floorDisplay().triggerSetCount("floorText"), c.shows);
  }
}

}  // namespace
}  // namespace run_test
