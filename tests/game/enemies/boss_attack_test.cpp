/*
 * Follows a boss attack from the player's miss to the lost heart. A miss on the boss floor makes
 * BossAI raise the request for the launcher's side; the attack of that side then waits until five
 * seconds have passed, fires one second later, and lowers the request. A dead half passes its
 * request to the other through a static flag. What the laser hits is decided by the tag of the
 * block below the muzzle, and the result is read from the player's hearts and the log.
 */
#include <string>

#include "enemies_fixture.h"
#include "game/enemies/boss_ai.h"
#include "game/enemies/left_attack.h"
#include "game/enemies/player_health.h"
#include "game/enemies/right_attack.h"
#include "game/run/move_upwards.h"
#include "game/weapons/shoot.h"

namespace {

using enemies_test::EnemiesTest;
using enemies_test::kSecond;
using game::BossAI;
using game::LeftAttack;
using game::MoveUpwards;
using game::PlayerHealth;
using game::RightAttack;
using game::Shoot;

constexpr int kBossFloor = 5;

// Two halves on floor 5 whose muzzles point down at a block below them;
// the block's tag decides whether a laser hit costs a heart.
class BossAttackTest : public EnemiesTest {
 protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    engine::SavedState::SetInt("playerHealth", 4);
    engine::Object& canon = world.createObject("canon");
    canon.setActive(false);
    fireControl = canon.addComponent<Shoot>().refAs<Shoot>();
    fireControl->lastFloor = kBossFloor;
    engine::Object& player = world.createObject("Player");
    player.setTag("Player");
    hearts = player.addComponent<PlayerHealth>().refAs<PlayerHealth>();
    MoveUpwards::FloorNum = kBossFloor;
  }

  template <typename Attack>
  Attack& half(const std::string& name, float x, const std::string& groundTag = "Platform") {
    // The block is named after the half, so the log line of a hit tells which half fired.
    engine::Object& ground = world.createObject("Ground" + name);
    ground.setTag(groundTag);
    ground.transform().setPosition({x, 0, 0});
    ground.addComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = {2.0f, 1.0f}});

    engine::World::BuildScope build(world);
    engine::Object& object = world.createObject(name);
    object.transform().setPosition({x, 10, 0});
    auto& ai = object.addComponent<BossAI>();
    ai.shoot = fireControl;
    // The muzzle is one unit below the half and straight above the block, whose top is at 0.5, so
    // the downward ray meets the block.
    engine::Object& muzzle = world.createObject("GunEndPoint", &object);
    muzzle.transform().setPosition({x, 9, 0});
    muzzle.transform().setRotation(engine::Transform::fromEuler({90, 0, 0}));  // forward: down
    object.addComponent<engine::AudioSource>();
    auto& attack = object.addComponent<Attack>();
    attack.gunEndPoint = muzzle.ref();
    attack.laserSound = "bosslaser";
    return attack;
  }

  // Stands in for the launcher: exactly one side is set along with the miss, and BossAI turns them
  // into a request in the next frame.
  void miss(bool left) {
    Shoot::LeftSide = left;
    Shoot::RightSide = !left;
    Shoot::playerMissedLastShots = true;
  }

  engine::Ref<Shoot> fireControl;
  engine::Ref<PlayerHealth> hearts;
};

TEST_F(BossAttackTest, MissBelowTheBossFloorRaisesNoRequest) {
  half<LeftAttack>("boss_left", -3);
  MoveUpwards::FloorNum = kBossFloor - 1;
  // Six seconds get the five-second wait out of the way, so only the floor can hold the attack
  // back.
  run(6 * kSecond);
  miss(true);
  run(2 * kSecond);
  EXPECT_FALSE(BossAI::canAttckLeft);
  EXPECT_EQ(hearts->playerHealth, 4);
}

TEST_F(BossAttackTest, LeftMissFiresOneSecondLaterOnceFiveSecondsHavePassed) {
  half<LeftAttack>("boss_left", -3);
  run(kSecond);
  miss(true);
  run(1);
  ASSERT_TRUE(BossAI::canAttckLeft);
  // With the second and the single frame before it, this makes five seconds and one frame.
  run(4 * kSecond);  // just past 5 s since scene start: the routine starts
  EXPECT_EQ(hearts->playerHealth, 4);
  run(kSecond + 2);
  EXPECT_EQ(hearts->playerHealth, 3);
  EXPECT_FALSE(BossAI::canAttckLeft);
  EXPECT_TRUE(world.log().contains("I boss_left have hitted : Groundboss_left"));

  // a second miss at once waits for the next 5 s
  miss(true);
  // Three seconds after the first hit the new wait is still running; after six, both the wait and
  // the one-second delay are over.
  run(3 * kSecond);
  EXPECT_EQ(hearts->playerHealth, 3);
  run(3 * kSecond);
  EXPECT_EQ(hearts->playerHealth, 2);
}

TEST_F(BossAttackTest, DeadHalfHandsItsRequestToTheLivingOne) {
  LeftAttack& left = half<LeftAttack>("boss_left", -3);
  half<RightAttack>("boss_right", 3);
  run(6 * kSecond);
  // The test never sets bossAI; the attack has found the BossAI on its own object. Zero health
  // makes that half dead before the miss arrives.
  left.bossAI->bossHealth = 0;
  miss(true);
  run(1);
  // raised by the dead left half and lowered by the right one in the same frame
  EXPECT_FALSE(LeftAttack::IamDeadCanYouHelp);
  EXPECT_TRUE(world.log().contains("right attck not null"));
  EXPECT_EQ(hearts->playerHealth, 4);
  run(kSecond + 2);
  EXPECT_FALSE(world.log().contains("I boss_left have hitted : Groundboss_left"));
  EXPECT_TRUE(world.log().contains("I boss_right have hitted : Groundboss_right"));
  EXPECT_EQ(hearts->playerHealth, 3);
}

TEST_F(BossAttackTest, HitOnAnythingButThePlatformOnlyShowsTheEffects) {
  struct Case {
    const char* tag;
    int heartsAfter;
  };
  // Both Platform and targetPlayer cost a heart, from 4 to 3, while a block tagged tower costs
  // none.
  for (const Case& c : {Case{"Platform", 3}, Case{"targetPlayer", 3}, Case{"tower", 4}}) {
    SCOPED_TRACE(c.tag);
    // The reset covers shared state the attack depends on, so the player's instance and the floor
    // are set again below.
    game::resetSharedRunFlags();
    engine::SavedState::SetInt("playerHealth", 4);
    hearts->playerHealth = 4;
    PlayerHealth::instance = hearts;
    MoveUpwards::FloorNum = kBossFloor;
    RightAttack& right = half<RightAttack>("boss_right", 3, c.tag);
    // Starting the timer at 10 puts it past the five-second wait, so one second and two frames are
    // enough to see the shot.
    right.time = 10;
    miss(false);
    run(kSecond + 2);
    EXPECT_EQ(hearts->playerHealth, c.heartsAfter);
    EXPECT_FALSE(BossAI::canAttckRight);
    // Half and block go before the next round, which creates both again under the same names with
    // another tag.
    world.destroyNow(right.object());
    world.destroyNow(*world.find("Groundboss_right"));
  }
}

}  // namespace
