/*
 * Checks how an enemy takes damage, reports its health and dies. Damage goes in through
 * ApplyDamage, which changes the health, tells the listeners the remaining fraction and sets the
 * animator triggers within the call; the later effects, blast and removal, need the world to be
 * stepped. The tests therefore check some values straight after the call and others at counted
 * frames.
 */
#include <vector>

#include "enemies_fixture.h"

namespace {

using enemies_test::EnemiesTest;
using enemies_test::EnemyOptions;
using enemies_test::kSecond;
using game::EnemyHealthScript;

class EnemyHealth : public EnemiesTest {
 protected:
  // Records every fraction the enemy reports.
  void listen(EnemyHealthScript& enemy) {
    // The handler captures the fixture, which owns the world, so the list it writes to must live
    // as long as the enemy can report.
    enemy.OnHealthPctChanged.add([this](float pct) { told.push_back(pct); });
  }

  std::vector<float> told;
};

TEST_F(EnemyHealth, DamageBelowTheHealthHurtsAndTellsTheFraction) {
  EnemyHealthScript& cactus = enemy("Cactus1left");
  listen(cactus);
  run(1);

  cactus.ApplyDamage(30);
  EXPECT_EQ(cactus.health, 70);
  EXPECT_EQ(cactus.currentHealth, 70);
  EXPECT_EQ(told, std::vector<float>{0.7f});
  EXPECT_EQ(triggers(cactus.object(), "GetHit"), 1);
  EXPECT_EQ(triggers(cactus.object(), "IsDead"), 0);
  EXPECT_FALSE(cactus.EnemyDead());

  // 5 s is longer than the 4 s after which a dead enemy is removed, so this proves that a wounded
  // one starts no death sequence.
  run(5 * kSecond);
  EXPECT_TRUE(cactus.object().alive());
  EXPECT_EQ(cactus.currentHealth, 70);
  EXPECT_EQ(triggers(cactus.object(), "IsDead"), 0);
}

TEST_F(EnemyHealth, CurrentHealthStartsAtMaxHealthThenFollowsHealth) {
  EnemyHealthScript& cactus = enemy("Cactus2right", {}, EnemyOptions{.health = 50, .maxHealth = 80});
  listen(cactus);
  EXPECT_EQ(cactus.currentHealth, 80);  // switched on, no frame yet
  run(1);
  EXPECT_EQ(cactus.currentHealth, 50);

  cactus.ApplyDamage(10);
  EXPECT_EQ(told, std::vector<float>{0.5f});  // 40 / 80
}

TEST_F(EnemyHealth, AHandlerRemovedIsNoLongerTold) {
  EnemyHealthScript& cactus = enemy("Cactus1left");
  int calls = 0;
  const auto id = cactus.OnHealthPctChanged.add([&calls](float) { ++calls; });
  cactus.ApplyDamage(10);
  cactus.OnHealthPctChanged.remove(id);
  cactus.ApplyDamage(10);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(cactus.health, 80);
}

// Death at frame 1: the blast comes 1 s later and again in every frame, since
// each frame of a dead enemy starts a new death sequence; the removal comes
// at 4 s. Velocity is zeroed after each frame, so what a frame shows is the
// blasts of that frame alone (13 each: power 13 at distance 0, mass 1).
TEST_F(EnemyHealth, AKillBlastsOncePerFrameFromOneSecondAndRemovesAtFour) {
  EnemyHealthScript& cactus = enemy("Cactus1right");
  listen(cactus);
  run(1);
  engine::Object& object = cactus.object();
  auto body = object.getComponent<engine::Rigidbody>()->refAs<engine::Rigidbody>();
  // The reference turns false once the object is destroyed, which makes it usable after the
  // removal, when the plain reference no longer is.
  const engine::Ref<engine::Object> alive = object.ref();

  cactus.ApplyDamage(100);
  EXPECT_EQ(told, std::vector<float>{0.0f});
  EXPECT_EQ(triggers(object, "GetHit"), 1);
  EXPECT_EQ(triggers(object, "IsDead"), 1);
  EXPECT_TRUE(cactus.EnemyDead());

  for (int frame = 1; frame <= 4 * kSecond; ++frame) {
    run(1);
    SCOPED_TRACE(frame);
    // The last frame, 128, removes the enemy together with its body, so the velocity can be read
    // up to frame 127 at most.
    if (frame < 4 * kSecond) {
      ASSERT_TRUE(alive) << "removed early";
      EXPECT_FLOAT_EQ(body->velocity().y, frame < kSecond ? 0.0f : 13.0f);
      EXPECT_FLOAT_EQ(body->velocity().x, 0.0f);
      body->setVelocity({0.0f, 0.0f});
    }
  }
  EXPECT_FALSE(alive) << "still there 4 s after death";
}

TEST_F(EnemyHealth, DamageAfterDeathIsIgnored) {
  EnemyHealthScript& cactus = enemy("Cactus1left");
  listen(cactus);
  run(1);
  cactus.ApplyDamage(100);
  run(3);
  cactus.ApplyDamage(30);
  EXPECT_EQ(cactus.health, 0);
  EXPECT_EQ(cactus.currentHealth, 0);
  EXPECT_EQ(triggers(cactus.object(), "GetHit"), 1);
  // The one report is the fatal hit's; damage to a dead enemy tells the listeners nothing.
  EXPECT_EQ(told.size(), 1u);
}

TEST_F(EnemyHealth, WithoutABodyTheDeadEnemyStaysAndDiesAgainEveryFrame) {
  EnemyHealthScript& cactus = enemy("Cactus3left", {}, EnemyOptions{.body = false});
  run(1);
  const engine::Ref<engine::Object> alive = cactus.object().ref();
  cactus.ApplyDamage(250);
  // Health is not clamped at zero: 100 - 250 = -150.
  EXPECT_EQ(cactus.health, -150);

  const int frames = 6 * kSecond;
  run(frames);
  ASSERT_TRUE(alive);
  // One trigger comes from the fatal ApplyDamage and one from each of the 192 frames after it, 193
  // in all.
  EXPECT_EQ(triggers(cactus.object(), "IsDead"), 1 + frames);
  EXPECT_EQ(triggers(cactus.object(), "GetHit"), 1);
}

TEST_F(EnemyHealth, HealthSetToZeroFromOutsideStartsTheDeathInTheNextFrame) {
  EnemyHealthScript& cactus = enemy("Cactus1left");
  run(1);
  cactus.health = 0;
  // The dead state is not worked out from the health on demand; the next frame's update notices
  // the zero and sets it.
  EXPECT_FALSE(cactus.EnemyDead());
  run(1);
  EXPECT_TRUE(cactus.EnemyDead());
  EXPECT_EQ(triggers(cactus.object(), "IsDead"), 1);
  EXPECT_EQ(triggers(cactus.object(), "GetHit"), 0);
}

}  // namespace
