/*
 * Checks one half of the boss at a time: its start, its pinned position, how it turns a miss into
 * an attack request, and its death. The side is taken from the object's name, and the boss floor
 * from the fire control handed to it. Attack requests and misses travel through static flags, so a
 * test sets these, runs a frame and reads them back. Damage lowers a half's health, and at zero or
 * below it is dead; a half with a Rigidbody is then blasted every frame and removed about two
 * seconds later.
 */
#include "game/enemies/boss_ai.h"

#include <string>

#include "enemies_fixture.h"
#include "game/run/move_upwards.h"
#include "game/weapons/shoot.h"

namespace {

using enemies_test::EnemiesTest;
using enemies_test::kSecond;
using game::BossAI;
using game::MoveUpwards;
using game::Shoot;

constexpr int kBossFloor = 5;

// The boss halves of a level whose fire control names floor 5 as the last.
// The fire control's object stays switched off: only its lastFloor is read.
class BossTest : public EnemiesTest {
 protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    engine::Object& canon = world.createObject("canon");
    canon.setActive(false);
    fireControl = canon.addComponent<Shoot>().refAs<Shoot>();
    fireControl->lastFloor = kBossFloor;
  }

  // The name decides the behaviour, since it carries the side. Without a body the half can still
  // die but is not removed.
  BossAI& half(const std::string& name, glm::vec3 at, bool body = true) {
    engine::Object& object = world.createObject(name);
    object.setTag("boss");
    object.transform().setPosition(at);
    object.addComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = {2.0f, 2.0f}});
    if (body) object.addComponent<engine::Rigidbody>();
    auto& boss = object.addComponent<BossAI>();
    boss.shoot = fireControl;
    return boss;
  }

  engine::Ref<Shoot> fireControl;
};

TEST_F(BossTest, SceneStartResetsTheHalfAndKeepsItsPlace) {
  BossAI::canAttckLeft = true;
  BossAI::canAttckRight = true;
  BossAI& left = half("bossleft", {-3, 40, 0});
  BossAI& right = half("bossright", {3, 40, 0});
  // All but startHealth are given values the start must overwrite: health goes from 1 to the 120
  // of startHealth, damage from 7 to 100, and the dead mark is cleared.
  for (BossAI* boss : {&left, &right}) {
    boss->startHealth = 120;
    boss->bossHealth = 1;
    boss->damageToTake = 7;
    boss->deadBoss = true;
  }
  run(1);

  for (BossAI* boss : {&left, &right}) {
    SCOPED_TRACE(boss->object().name());
    EXPECT_FALSE(boss->BossDead());
    EXPECT_EQ(boss->bossHealth, 120);
    EXPECT_EQ(boss->damageToTake, 100);
    EXPECT_EQ(boss->lastFloorNum, kBossFloor);
  }
  EXPECT_FALSE(BossAI::canAttckLeft);
  EXPECT_FALSE(BossAI::canAttckRight);
  // Each half logs its boss floor once at the start, hence two lines for two halves.
  EXPECT_EQ(world.log().count("5"), 2u);
  EXPECT_EQ(left.startLPos, glm::vec3(-3, 40, 0));
  // A half records its place only for its own side; the other side's position stays zero.
  EXPECT_EQ(left.startRPos, glm::vec3(0));
  EXPECT_EQ(right.startRPos, glm::vec3(3, 40, 0));
  EXPECT_EQ(right.startLPos, glm::vec3(0));
}

TEST_F(BossTest, WithoutAFireControlTheBossFloorStaysUnknown) {
  BossAI& boss = half("bossleft", {-3, 40, 0});
  boss.shoot = nullptr;
  run(1);
  EXPECT_EQ(boss.lastFloorNum, 0);
  EXPECT_EQ(world.log().captured(), std::vector<std::string>{"0"});
}

TEST_F(BossTest, AHalfIsPinnedToItsStartEveryFrameByTheSideInItsName) {
  struct Case {
    const char* name;
    bool pinned;
  };
  for (Case c : {Case{"bossleft", true}, Case{"bossright", true}, Case{"boss", false}}) {
    SCOPED_TRACE(c.name);
    BossAI& boss = half(c.name, {1, 40, 0});
    run(1);
    // The half is pushed sideways, down, and both ways at once, so each axis is covered. A name
    // without a side leaves it where it was pushed.
    for (glm::vec3 pushed : {glm::vec3(4, 40, 0), glm::vec3(1, 33, 0), glm::vec3(-2, 41, 0)}) {
      boss.transform().setPosition(pushed);
      run(1);
      EXPECT_EQ(boss.transform().position(), c.pinned ? glm::vec3(1, 40, 0) : pushed);
    }
    world.destroyNow(boss.object());
  }
}

TEST_F(BossTest, AMissOnTheBossFloorAsksTheHalfOfTheLauncherSideToAttack) {
  struct Case {
    const char* label;
    int floor;
    bool missed, left, right;
    bool canLeft, canRight, missedAfter;
  };
  // A miss on the boss floor is used up even when neither side is set, as in the last row, which
  // raises no request. A miss on a lower floor stays raised.
  const Case cases[] = {
      {"miss on the boss floor, launcher left", kBossFloor, true, true, false, true, false, false},
      {"miss on the boss floor, launcher right", kBossFloor, true, false, true, false, true, false},
      {"miss on a lower floor", kBossFloor - 1, true, true, false, false, false, true},
      {"no miss", kBossFloor, false, true, false, false, false, false},
      {"miss before any side was seen", kBossFloor, true, false, false, false, false, false},
  };
  // A single right half is enough for every row, including those that ask the left: either half
  // raises the request for the launcher's side, not for its own.
  BossAI& boss = half("bossright", {3, 40, 0});
  run(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Nothing here lowers the requests after they are raised, so each row has to clear them
    // itself.
    BossAI::canAttckLeft = BossAI::canAttckRight = false;
    MoveUpwards::FloorNum = c.floor;
    Shoot::playerMissedLastShots = c.missed;
    Shoot::LeftSide = c.left;
    Shoot::RightSide = c.right;
    run(1);
    EXPECT_EQ(BossAI::canAttckLeft, c.canLeft);
    EXPECT_EQ(BossAI::canAttckRight, c.canRight);
    EXPECT_EQ(Shoot::playerMissedLastShots, c.missedAfter);
  }
  EXPECT_FALSE(boss.BossDead());
}

// Death at frame 0: 0.1 s rounds up to the fourth frame of 1/32 s, the
// removal comes 2 s after that. Each frame starts another death routine, so
// the blast (power 10 × 100 at distance 0, mass 1) is applied once a frame.
TEST_F(BossTest, AHitKillsTheHalfWhichBlastsEveryFrameAndGoesTwoSecondsLater) {
  BossAI& boss = half("bossleft", {-3, 40, 0});
  run(1);
  engine::Object& object = boss.object();
  // The half is destroyed during the loop, so the test holds references that can tell whether
  // their target still exists.
  auto body = object.getComponent<engine::Rigidbody>()->refAs<engine::Rigidbody>();
  const engine::Ref<engine::Object> alive = object.ref();

  boss.ApplyBossDamage();
  EXPECT_EQ(boss.bossHealth, 0);
  EXPECT_TRUE(boss.BossDead());
  // The first hit took 100 health to 0. A dead half ignores further hits, or the health would now
  // be -100.
  boss.ApplyBossDamage();
  EXPECT_EQ(boss.bossHealth, 0) << "a second hit counted";

  constexpr int kBlastFrame = 4;
  constexpr int kRemovalFrame = kBlastFrame + 2 * kSecond;
  for (int frame = 1; frame <= kRemovalFrame; ++frame) {
    run(1);
    SCOPED_TRACE(frame);
    if (frame < kRemovalFrame) {
      ASSERT_TRUE(alive) << "removed early";
      EXPECT_FLOAT_EQ(body->velocity().y, frame < kBlastFrame ? 0.0f : 1000.0f);
      EXPECT_EQ(boss.transform().position(), glm::vec3(-3, 40, 0));
      // Clearing the velocity makes the next reading show one frame's blast alone; otherwise the
      // 1000 would add up from frame to frame.
      body->setVelocity({0.0f, 0.0f});
    }
  }
  EXPECT_FALSE(alive);
}

TEST_F(BossTest, AHalfWithMoreStartHealthTakesMoreHits) {
  BossAI& boss = half("bossright", {3, 40, 0});
  boss.startHealth = 250;
  run(1);
  boss.ApplyBossDamage();
  boss.ApplyBossDamage();
  // Three seconds are longer than a whole death, so a half wrongly taken for dead would be gone by
  // now.
  run(3 * kSecond);
  EXPECT_EQ(boss.bossHealth, 50);
  EXPECT_FALSE(boss.BossDead());
  EXPECT_TRUE(boss.object().alive());

  boss.ApplyBossDamage();
  // Health is not held at zero: 250 less three hits of 100 gives -50, which counts as dead just as
  // 0 does.
  EXPECT_EQ(boss.bossHealth, -50);
  EXPECT_TRUE(boss.BossDead());
}

TEST_F(BossTest, ADeadHalfWithoutABodyStays) {
  BossAI& boss = half("bossright", {3, 40, 0}, /*body=*/false);
  run(1);
  boss.ApplyBossDamage();
  run(5 * kSecond);
  EXPECT_TRUE(boss.object().alive());
  EXPECT_TRUE(boss.BossDead());
}

TEST_F(BossTest, HealthBroughtToZeroFromOutsideStartsTheDeathInTheNextFrame) {
  BossAI& boss = half("bossleft", {-3, 40, 0});
  run(1);
  const engine::Ref<engine::Object> alive = boss.object().ref();
  // Setting the field bypasses ApplyBossDamage, so the death has to be noticed by the half's own
  // check in the next frame.
  boss.bossHealth = 0;
  run(1);
  EXPECT_TRUE(boss.BossDead());
  run(4 + 2 * kSecond);
  EXPECT_FALSE(alive);
}

}  // namespace
