/*
 * Moves enemies into two trigger volumes and checks what each entry does to the shared shot, kill
 * and base flags. The launcher volume kills a living enemy and books the hit on its side, left or
 * right; the base volume raises a flag after a delay. Bodies spend a frame outside first, so that
 * the next physics step sees them enter. The flags are static and outlive a single case, so they
 * are reset in the loop or lowered by hand before they are checked again.
 */
#include <string>

#include "enemies_fixture.h"
#include "game/enemies/enemy_attck.h"
#include "game/enemies/enemy_manager.h"
#include "game/enemies/enemy_self_destruction.h"
#include "game/run/move_upwards.h"
#include "game/weapons/shoot.h"

namespace {

using enemies_test::EnemiesTest;
using enemies_test::EnemyOptions;
using enemies_test::kSecond;
using game::EnemyAttck;
using game::EnemyHealthScript;
using game::MoveUpwards;
using game::Shoot;

const glm::vec3 kOutside{-20, 0, 0};
const glm::vec3 kLauncherTrigger{5, 0, 0};
const glm::vec3 kBase{-5, 0, 0};

const char* const kLauncherLine = "Trigger ---> Enemy hit by launcher";

// Bodies start outside the volumes and are moved in by script between
// frames, as the enemies' own moves do; the next physics step reports them.
class Triggers : public EnemiesTest {
 protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    volume("launcherTrigger", kLauncherTrigger).addComponent<game::EnemyManager>();
    volume("base", kBase).addComponent<game::enemySelfDestruction>();
  }

  // Runs exactly one frame, the entry frame; the delays in the base tests are counted from it.
  void moveInto(engine::Object& object, glm::vec3 at) {
    object.transform().setPosition(at);
    run(1);
  }
};

// Holds the statics of both sides as one value, so that a single comparison also proves that the
// other side was left alone.
struct SideCounters {
  int missedLeft, missedRight;
  bool leftHit, rightHit;
  int leftCount, rightCount;
  bool operator==(const SideCounters&) const = default;
};

SideCounters counters() {
  return {Shoot::missedLeftShots, Shoot::missedRightShots, Shoot::LeftShotHit,
          Shoot::RightShotHit,    Shoot::LeftEnemyCount,   Shoot::RightEnemyCount};
}

TEST_F(Triggers, TheLauncherTriggerKillsAnEnemyOfEitherSide) {
  struct Case {
    const char* name;
    EnemyOptions options;
    SideCounters after;  // from missed 3 / 4, no hits, counts 1 / 2
  };
  // A right kill clears the right misses from 4 to 0, sets the right hit and raises the right
  // count from 2 to 3, while the left values stay 3, false and 1. A left kill mirrors this: misses
  // 3 to 0, count 1 to 2.
  const Case cases[] = {
      {"Cactus1right", {.health = 40}, {3, 0, false, true, 1, 3}},
      {"Cactus7left", {}, {0, 4, true, false, 2, 2}},
      // more health than maxHealth: still a kill, so it must die
      {"Cactus2right", {.health = 150, .maxHealth = 100}, {3, 0, false, true, 1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::resetSharedRunFlags();
    Shoot::missedLeftShots = 3;
    Shoot::missedRightShots = 4;
    Shoot::LeftEnemyCount = 1;
    Shoot::RightEnemyCount = 2;
    world.log().clearCaptured();
    EnemyHealthScript& cactus = enemy(c.name, kOutside, c.options);
    run(1);

    moveInto(cactus.object(), kLauncherTrigger);
    EXPECT_EQ(world.log().count(kLauncherLine), 1u);
    EXPECT_TRUE(MoveUpwards::killConfirmed);
    EXPECT_EQ(counters(), c.after);
    EXPECT_TRUE(cactus.EnemyDead());
    EXPECT_LE(cactus.health, 0);
    EXPECT_EQ(triggers(cactus.object(), "IsDead"), 2);  // the kill, then this frame's step
    world.destroyNow(cactus.object());
  }
}

TEST_F(Triggers, TheLauncherTriggerLogsButSparesAnEnemyWithoutSideOrAlreadyDying) {
  EnemyHealthScript& sideless = enemy("Cactus1", kOutside);
  EnemyHealthScript& dying = enemy("Cactus1left", kOutside + glm::vec3(0, 5, 0), EnemyOptions{.body = false});
  run(1);
  // 100 is the whole default health, so this enemy is already dying when it enters the volume.
  dying.ApplyDamage(100);
  run(1);

  for (EnemyHealthScript* cactus : {&sideless, &dying}) {
    SCOPED_TRACE(cactus->object().name());
    world.log().clearCaptured();
    // Taken just before the entry because the two enemies differ: the dying one has already lost
    // its health.
    const int health = cactus->health;
    const int hits = triggers(cactus->object(), "GetHit");
    moveInto(cactus->object(), kLauncherTrigger);
    EXPECT_EQ(world.log().count(kLauncherLine), 1u);
    EXPECT_FALSE(MoveUpwards::killConfirmed);
    EXPECT_EQ(counters(), (SideCounters{0, 0, false, false, 0, 0}));
    EXPECT_EQ(cactus->health, health);
    EXPECT_EQ(triggers(cactus->object(), "GetHit"), hits);
    // Leaves the volume again, with a frame for physics, before the next enemy enters.
    cactus->object().transform().setPosition(kOutside + glm::vec3(0, -5, 0));
    run(1);
  }
}

TEST_F(Triggers, TheLauncherTriggerIgnoresWhatIsNotATaggedEnemyWithHealth) {
  EnemyHealthScript& untagged = enemy("Cactus1left", kOutside);
  // Each body lacks one of the two things needed: this one has health but no tag, the next has the
  // tag but no health component.
  untagged.object().setTag("Untagged");
  engine::Object& bare = world.createObject("Cactus1right");
  bare.setTag("Enemy");
  bare.transform().setPosition(kOutside + glm::vec3(0, 5, 0));
  bare.addComponent<engine::BoxCollider>();
  run(1);

  moveInto(untagged.object(), kLauncherTrigger);
  moveInto(bare, kLauncherTrigger);
  EXPECT_EQ(world.log().count(kLauncherLine), 0u);
  EXPECT_FALSE(MoveUpwards::killConfirmed);
  EXPECT_EQ(untagged.health, 100);
}

// 0.3 s is 9.6 frames of 1/32 s: the flag rises in the tenth frame after entry.
TEST_F(Triggers, TheBaseRaisesTheBaseHitFlagForEnemiesOnlyThreeTenthsLater) {
  engine::Object& plank = world.createObject("plank");
  plank.transform().setPosition(kOutside);
  plank.addComponent<engine::BoxCollider>();
  EnemyHealthScript& first = enemy("Cactus1left", kOutside + glm::vec3(0, 5, 0));
  EnemyHealthScript& second = enemy("Cactus1right", kOutside + glm::vec3(0, 10, 0));
  run(1);

  moveInto(plank, kBase);
  // A full second is well beyond the 0.3 s delay, so a delay started by the plank would have ended
  // by now.
  run(kSecond);
  EXPECT_FALSE(EnemyAttck::_enemyAboutToHitBase) << "an untagged body counts";

  moveInto(first.object(), kBase);  // entry frame
  run(9);
  EXPECT_FALSE(EnemyAttck::_enemyAboutToHitBase);
  run(1);
  EXPECT_TRUE(EnemyAttck::_enemyAboutToHitBase);

  // the enemy behaviour lowers the flag; a second entry raises it again
  EnemyAttck::_enemyAboutToHitBase = false;
  // The first enemy has not been moved out, so the flag has to come from the new entry.
  moveInto(second.object(), kBase);
  run(9);
  EXPECT_FALSE(EnemyAttck::_enemyAboutToHitBase);
  run(1);
  EXPECT_TRUE(EnemyAttck::_enemyAboutToHitBase);
}

TEST_F(Triggers, EveryEntryIntoTheBaseStartsItsOwnDelay) {
  EnemyHealthScript& first = enemy("Cactus2left", kOutside);
  EnemyHealthScript& second = enemy("Cactus2right", kOutside + glm::vec3(0, 5, 0));
  run(1);
  moveInto(first.object(), kBase);
  run(3);
  moveInto(second.object(), kBase);
  // Counted from the first entry: 3 frames, the second entry as the fourth, then 5 more make 9.
  run(5);  // ninth frame after the first entry
  ASSERT_FALSE(EnemyAttck::_enemyAboutToHitBase);
  run(1);  // tenth frame after the first entry
  ASSERT_TRUE(EnemyAttck::_enemyAboutToHitBase);
  EnemyAttck::_enemyAboutToHitBase = false;
  // The second entry was frame 4, so its delay ends at frame 14, and these three frames reach 13.
  // A single timer, kept or restarted, would not raise the flag at both 10 and 14.
  run(3);
  EXPECT_FALSE(EnemyAttck::_enemyAboutToHitBase);
  run(1);  // tenth frame after the second
  EXPECT_TRUE(EnemyAttck::_enemyAboutToHitBase);
}

}  // namespace
