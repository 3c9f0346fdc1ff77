#include "game/enemies/enemy_attck.h"

#include <functional>
#include <string>

#include "enemies_fixture.h"
#include "game/enemies/player_health.h"
#include "game/run/move_upwards.h"
#include "game/weapons/shoot.h"

namespace {

using enemies_test::EnemiesTest;
using enemies_test::kSecond;
using game::EnemyAttck;
using game::MoveUpwards;
using game::PlayerHealth;
using game::Shoot;

// Enemies with their behaviour, and a player with four hearts at the origin.
class EnemyAttckTest : public EnemiesTest {
 protected:
  // The base set-up comes first because it resets the shared flags and opens the in-memory store;
  // run later, it would wipe the floor and side and put the heart count in another store. The
  // count is saved before the heart component is added.
  void SetUp() override {
    EnemiesTest::SetUp();
    engine::SavedState::SetInt("playerHealth", 4);
    engine::Object& object = world.createObject("Player");
    object.setTag("Player");
    hearts = object.addComponent<PlayerHealth>().refAs<PlayerHealth>();
    MoveUpwards::FloorNum = 14;
    Shoot::LeftSide = true;
  }

  // Adds the behaviour in a second build scope, so that the sound name is set before the
  // component's creation steps run. The enemy has no body, which keeps one made with health 0 in
  // the world instead of being removed 4 s after death.
  EnemyAttck& attacker(const std::string& name, glm::vec3 at, int health = 100) {
    game::EnemyHealthScript& script = enemy(name, at, {.body = false, .health = health});
    engine::World::BuildScope build(world);
    script.object().addComponent<engine::AudioSource>();
    auto& behaviour = script.object().addComponent<EnemyAttck>();
    behaviour.smashSound = "smash";
    return behaviour;
  }

  float x(const EnemyAttck& e) const { return e.transform().position().x; }

  engine::Ref<PlayerHealth> hearts;
};

TEST_F(EnemyAttckTest, RangeLimitsAtTheirEdges) {
  struct Case {
    int floor;
    const char* side;
    float distance;
    bool inRange;
    bool logged;
  };
  // The limits differ by side as well as by floor: on floor 14 the left one lies between 25.33 and
  // 25.34, while the right one still takes 25.37. The log line is expected for the left side of
  // floor 14 alone.
  const Case cases[] = {
      {14, "left", 25.33f, true, true},   {14, "left", 25.34f, false, false}, {14, "right", 25.37f, true, false},
      {23, "right", 39.0f, false, false}, {23, "left", 41.0f, true, false},   {1, "right", 0.7f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.floor) + c.side + " at " + std::to_string(c.distance));
    // Lowers the side flag of the row before; otherwise a right-hand row would run with both sides
    // raised.
    game::resetSharedRunFlags();
    MoveUpwards::FloorNum = c.floor;
    (std::string(c.side) == "left" ? Shoot::LeftSide : Shoot::RightSide) = true;
    // With the player at the origin and the enemy straight above, the distance equals the y
    // coordinate exactly.
    EnemyAttck& e = attacker("Cactus" + std::to_string(c.floor) + c.side, {0, c.distance, 0});
    world.log().clearCaptured();
    run(1);
    EXPECT_EQ(e.inRangeToAttack, c.inRange);
    EXPECT_FLOAT_EQ(e.Distance, c.distance);
    EXPECT_EQ(world.log().contains("LEFT ATTACKED WITHIN RANGE"), c.logged);
    // The first two rows use the same name, so the old enemy must go before the next is made.
    world.destroyNow(e.object());
  }
}

TEST_F(EnemyAttckTest, OutsideTheTableTheRangeKeepsItsLastValue) {
  EnemyAttck& e = attacker("Cactus14left", {0, 25, 0});
  run(1);
  ASSERT_TRUE(e.inRangeToAttack);
  // Floors 0 and 48 lie outside the range table. The name follows the floor so the enemy stays the
  // target, and at 500 units a fresh range check would be expected to fail.
  for (int floor : {0, 48}) {
    SCOPED_TRACE(floor);
    MoveUpwards::FloorNum = floor;
    e.object().setName("Cactus" + std::to_string(floor) + "left");
    e.object().transform().setPosition({0, 500, 0});
    run(1);
    EXPECT_TRUE(e.inRangeToAttack);
  }
}

TEST_F(EnemyAttckTest, TargetAttacksAtThreeAndAHalfSecondsThenEveryThreeAndAHalf) {
  EnemyAttck& e = attacker("Cactus14left", {-3, 25, 0});
  attacker("Cactus14right", {3, 25, 0});  // in range too, but not the target
  run(112 - 1);                           // 3.5 s in frames of 1/32 s: the timer reaches 3.5 in frame 112
  EXPECT_EQ(hearts->playerHealth, 4);
  run(1);
  EXPECT_EQ(hearts->playerHealth, 3);
  // both enemies see the target in range; only the target's own component attacks
  EXPECT_EQ(world.log().count("Attack happend"), 2u);
  EXPECT_TRUE(world.log().contains("before attack:   4     enemies Dead: 0 name: Cactus14left"));
  EXPECT_TRUE(world.log().contains("after attack:   3"));
  EXPECT_EQ(triggers(e.object(), "Attack"), 1);
  EXPECT_EQ(EnemyAttck::attckFromWhere, "left");
  // the step back, under way from 2 s on, has not yet taken it out of range
  run(112 - 1);
  EXPECT_EQ(hearts->playerHealth, 3);
  run(1);
  EXPECT_EQ(hearts->playerHealth, 2);
}

TEST_F(EnemyAttckTest, StepBackAfterAnAttackFromTheLeft) {
  EnemyAttck& e = attacker("Cactus14left", {-3, 25, 0});
  // A timer already past 3.5 s makes the attack happen in the very first frame.
  e.attackTimer = 10;
  run(1);
  ASSERT_EQ(hearts->playerHealth, 3);
  run(2 * kSecond);
  EXPECT_TRUE(world.log().contains("GO BACK"));
  EXPECT_TRUE(world.log().contains("GO BACK --> (-4.3, 25, 0)"));
  // The first 2 s were the wait before the step back, and these frames cover the move itself: -3 -
  // 1.3 = -4.3, away from the player.
  run(2 * kSecond + 1);
  EXPECT_FLOAT_EQ(x(e), -4.3f);
}

TEST_F(EnemyAttckTest, StepBackWithAKillOnThatSideStaysPut) {
  EnemyAttck& e = attacker("Cactus14left", {-3, 25, 0});
  e.attackTimer = 10;
  run(1);
  // Raised after the attack and before the 2 s wait ends, so the test also shows that the kill
  // count is read when the step is worked out, not when the attack lands.
  Shoot::LeftEnemyCount = 1;
  run(5 * kSecond);
  EXPECT_TRUE(world.log().contains("GO BACK --> (0, 0, 0)"));
  EXPECT_TRUE(world.log().contains("NEW POSITION --> (-3, 25, 0)"));
  EXPECT_FLOAT_EQ(x(e), -3.0f);
}

// A missed shot steps the target towards the middle, whichever way the
// launcher points and whatever it has killed on this floor: on the top floor
// a side's queue lives on after its first kill, and a target remembered from
// the other side is stepped too while this side has no one left.
TEST_F(EnemyAttckTest, MissedShotStepsTheTargetTowardsTheMiddle) {
  struct Case {
    const char* what;
    bool pointsLeft;
    int leftKills, rightKills;
    const char* target;  // the only enemy of the floor left
    float x;
    float step;
  };
  const Case cases[] = {
      {"left, none killed", true, 0, 0, "Cactus3left", -4.3f, 1.3f},
      {"right, none killed", false, 0, 0, "Cactus3right", 4.3f, -1.3f},
      {"the queue's second on the left", true, 1, 0, "Cactus3left", -5.0f, 1.3f},
      {"the queue's second on the right", false, 0, 1, "Cactus3right", 5.0f, -1.3f},
      {"the queue's last on the left", true, 2, 0, "Cactus3left", -5.7f, 1.3f},
      {"pointing right at no one: the left one remembered", false, 1, 2, "Cactus3left", -5.0f, 1.3f},
      {"pointing left at no one: the right one remembered", true, 2, 1, "Cactus3right", 5.0f, -1.3f},
      {"a left one pushed past the middle", true, 0, 0, "Cactus3left", 1.7f, -1.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::resetSharedRunFlags();
    MoveUpwards::FloorNum = 3;
    Shoot::LeftEnemyCount = c.leftKills;
    Shoot::RightEnemyCount = c.rightKills;
    // the launcher points at the target first, then where the case says
    const bool targetLeft = std::string(c.target).find("left") != std::string::npos;
    Shoot::LeftSide = targetLeft;
    Shoot::RightSide = !targetLeft;
    EnemyAttck& e = attacker(c.target, {c.x, 40, 0});
    run(2 * kSecond + 1);
    ASSERT_EQ(e.potentialEnemyTarget.get(), &e.object());
    Shoot::LeftSide = c.pointsLeft;
    Shoot::RightSide = !c.pointsLeft;
    Shoot::playerMissedShot = true;
    run(1);
    EXPECT_FALSE(Shoot::playerMissedShot);
    EXPECT_FLOAT_EQ(e.distance, c.step);
    run(2 * kSecond + 1);
    EXPECT_FLOAT_EQ(x(e), c.x + c.step);
    world.destroyNow(e.object());
  }
}

TEST_F(EnemyAttckTest, MissedShotWaitsForTheTwoSecondDelay) {
  EnemyAttck& e = attacker("Cactus14left", {-40, 25, 0});
  run(kSecond);
  Shoot::playerMissedShot = true;
  // 32 + 30 = 62 frames, still short of the 64 that make up 2 s, so the request must stay raised.
  run(kSecond - 2);
  EXPECT_TRUE(Shoot::playerMissedShot);
  EXPECT_FALSE(e.moveCloser);
  run(4);  // the delay ends in the frame after 2 s, and the move comes in the next update
  EXPECT_FALSE(Shoot::playerMissedShot);
  EXPECT_TRUE(world.log().contains("move enemy move!! Cactus14left Distance:  1.3"));
}

TEST_F(EnemyAttckTest, DeadTargetNeitherAttacksNorAsksButALivingEnemyMovesIt) {
  EnemyAttck& target = attacker("Cactus14left", {-3, 25, 0}, 0);
  EnemyAttck& living = attacker("Cactus9right", {40, 0, 0});
  target.attackTimer = 10;
  run(2 * kSecond + 1);
  EXPECT_EQ(hearts->playerHealth, 4);
  // With the living enemy switched off, the dead target is alone with the request and leaves it
  // raised.
  living.setEnabled(false);
  Shoot::playerMissedShot = true;
  run(1);
  EXPECT_FALSE(target.moveCloser);
  EXPECT_TRUE(Shoot::playerMissedShot);

  living.setEnabled(true);
  run(1);
  EXPECT_FALSE(Shoot::playerMissedShot);
  run(2 * kSecond + 1);
  // The living enemy is not the target itself, yet its update moves the target: -3 + 1.3 = -1.7.
  EXPECT_FLOAT_EQ(x(target), -1.7f);
}

TEST_F(EnemyAttckTest, RemovedTargetIsSkippedAndTheMoveWaits) {
  EnemyAttck& mover = attacker("Cactus2right", {40, 0, 0});
  EnemyAttck& target = attacker("Cactus14left", {-40, 25, 0});
  run(2 * kSecond + 1);
  ASSERT_TRUE(mover.potentialEnemyTarget);
  world.destroyNow(target.object());
  Shoot::LeftSide = false;  // no side: the stale target is all there is
  Shoot::playerMissedShot = true;
  EnemyAttck::_enemyAboutToHitBase = true;
  run(3);
  // The reference to the destroyed target reads as null, and both requests stay raised rather than
  // being dropped.
  EXPECT_EQ(mover.potentialEnemy(), nullptr);
  EXPECT_TRUE(mover.moveCloser);
  EXPECT_TRUE(Shoot::playerMissedShot);
  EXPECT_TRUE(EnemyAttck::_enemyAboutToHitBase);
}

TEST_F(EnemyAttckTest, BaseHitPushesTheTargetTowardsTheMiddle) {
  struct Case {
    float from;
    float to;
    const char* line;
  };
  // The push is 2.1 units towards x = 0: 3 - 2.1 = 0.9 and -3 + 2.1 = -0.9. An enemy exactly at 0
  // is pushed to the right.
  const Case cases[] = {{3, 0.9f, "Enemy hits the base!! Cactus14left distance: -2.1"},
                        {-3, -0.9f, "Enemy hits the base!! Cactus14left distance: 2.1"},
                        {0, 2.1f, "Enemy hits the base!! Cactus14left distance: 2.1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    world.log().clearCaptured();
    EnemyAttck& e = attacker("Cactus14left", {c.from, 60, 0}, 0);  // dead: the move still happens
    run(1);
    EnemyAttck::_enemyAboutToHitBase = true;
    run(1);
    EXPECT_FALSE(EnemyAttck::_enemyAboutToHitBase);
    EXPECT_TRUE(world.log().contains(c.line));
    run(2 * kSecond + 1);
    EXPECT_NEAR(x(e), c.to, 1e-5f);
    world.destroyNow(e.object());
  }
}

// The target search keeps its answer while the objects stand still: each
// change that makes another object the target, or none, must be seen at the
// very next search, within a frame as well as between frames.
TEST_F(EnemyAttckTest, TheTargetFollowsEveryChangeOfTheObjectsAtOnce) {
  EnemyAttck& asker = attacker("Cactus2right", {40, 0, 0});
  EnemyAttck& first = attacker("Cactus14left", {-40, 25, 0});
  run(1);
  ASSERT_EQ(asker.potentialEnemy(), &first.object());
  struct Change {
    const char* what;
    std::function<engine::Object*()> make;  // returns the target expected afterwards
  };
  engine::Object* later = nullptr;
  const Change changes[] = {
      {"hidden",
       [&] {
         first.object().setActive(false);
         return nullptr;
       }},
      {"shown again",
       [&] {
         first.object().setActive(true);
         return &first.object();
       }},
      {"renamed away",
       [&] {
         first.object().setName("Cactus15left");
         return nullptr;
       }},
      {"renamed back",
       [&] {
         first.object().setName("Cactus14left");
         return &first.object();
       }},
      {"untagged",
       [&] {
         first.object().setTag("Untagged");
         return nullptr;
       }},
      {"tagged again",
       [&] {
         first.object().setTag("Enemy");
         return &first.object();
       }},
      {"a later one of the name",
       [&] {
         return later = &attacker("Cactus14left", {-38, 25, 0}).object();
       }},
      {"the later one removed",
       [&] {
         world.destroyNow(*later);
         return &first.object();
       }},
      {"the other side",
       [&] {
         Shoot::LeftSide = false;
         Shoot::RightSide = true;
         return nullptr;
       }},
      {"a floor up",
       [&] {
         Shoot::LeftSide = true;
         Shoot::RightSide = false;
         MoveUpwards::FloorNum = 15;
         return nullptr;
       }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    asker.potentialEnemyTarget = nullptr;
    engine::Object* expected = change.make();
    EXPECT_EQ(asker.potentialEnemy(), expected) << "within the frame";
    run(1);
    asker.potentialEnemyTarget = nullptr;
    EXPECT_EQ(asker.potentialEnemy(), expected) << "a frame later";
  }
}

}  // namespace
