/*
 * Checks how missiles travel: the timing and muzzles of a triple shot, the damage of each missile,
 * the reach of the ray, and the beam and swing pause that follow a hit. Whole shots go through
 * Shootas() with the launcher index saved before the start, while single missiles are fired by
 * calling their routine with a muzzle. A missile that meets nothing is not a miss here: it sounds,
 * but leaves counters, effects and swing alone.
 */
#include <cmath>

#include "cannon_world.h"
#include "game/run/move_upwards.h"

namespace {

using engine::SavedState;
using game::Shoot;
using weapons_test::CannonTest;
using weapons_test::CannonWorld;
using weapons_test::kFrame;
namespace clip = weapons_test::clip;

using Fire = void (Shoot::*)(engine::Ref<engine::Object>);

TEST_F(CannonTest, TripleShotFiresItsThreeMuzzlesATenthOfASecondApart) {
  SavedState::SetInt("currentWeaponIndex", 1);
  CannonWorld& w = cannon();
  w.start();
  // A beam appears only when a missile meets something, so each lane needs a wall for the check of
  // the muzzle positions below.
  w.wallAcrossAllLanes();
  w.shoot().Shootas();
  w.step(30);

  const auto records = w.laserRecords();
  ASSERT_EQ(records.size(), 3u);
  for (int i = 1; i < 3; ++i) {
    const double gap = records[i]->time - records[i - 1]->time;
    // A missile leaves on the first frame after its wait has run out, so a gap may be up to one
    // frame too long. The small allowance below 0.1 covers rounding in the summed frame times.
    EXPECT_GE(gap, 0.1 - 1e-4) << i;
    EXPECT_LT(gap, 0.1 + kFrame) << i;
  }
  std::vector<float> beamLanes;
  for (engine::Object* copy : w.world.findAllWithTag("effect"))
    if (copy->name() == "beamRed") beamLanes.push_back(copy->transform().position().y);
  // Lanes lie 3 units apart and each beam sits at its muzzle, so these heights are lanes 1, 2 and
  // 3, in firing order.
  EXPECT_EQ(beamLanes, (std::vector<float>{3.0f, 6.0f, 9.0f}));
}

TEST_F(CannonTest, NewTriplesDoNotCancelTheOnesUnderWay) {
  SavedState::SetInt("currentWeaponIndex", 1);
  CannonWorld& w = cannon();
  w.start();
  w.shoot().Shootas();
  // Three frames are 0.05 s, so the second triple starts while the first still has two missiles
  // waiting. Its own last one leaves at about 0.25 s, within the 20 frames that follow.
  w.step(3);
  w.shoot().Shootas();
  w.step(20);
  EXPECT_EQ(w.laserShots(), 6u);
}

// The single shots take 500 - 100 = 400, the triple 500 - 100 - 40 - 40 = 320.
TEST_F(CannonTest, EachMissileDealsItsOwnDamage) {
  struct Case {
    int weaponIndex;
    int healthLeft;  // of a 500-health enemy in front of every muzzle
  };
  for (Case c : {Case{0, 400}, Case{1, 320}, Case{2, 400}}) {
    SCOPED_TRACE(c.weaponIndex);
    CannonWorld& w = fresh();
    SavedState::SetInt("currentWeaponIndex", c.weaponIndex);
    w.start();
    // one enemy across every lane: the tall one covers the triple's lanes, a second the other two
    auto& tall = w.tallEnemy(500);
    // The supersonic launcher fires from the muzzle on lane 4 and the atomic one from lane 0. For
    // the triple this enemy stands aside and the tall one is read.
    auto& single = w.enemy(c.weaponIndex == 2 ? 4 : 0, 500);
    w.step();
    w.shoot().Shootas();
    w.step(20);
    EXPECT_EQ(c.weaponIndex == 1 ? tall.health : single.health, c.healthLeft);
  }
}

TEST_F(CannonTest, AMissileThatMeetsNothingWithinReachOnlySounds) {
  struct Case {
    const char* label;
    Fire fire;
    float enemyAt;  // distance of the enemy's face; 0: none
    std::vector<std::string> clips;
  };
  const Case cases[] = {
      {"atomic, empty lane", &Shoot::FireAtomicCanonBlast, 0, {clip::laser}},
      {"atomic, enemy just beyond reach", &Shoot::FireAtomicCanonBlast, 100.5f, {clip::laser}},
      {"supersonic", &Shoot::FireSuperSonicCanonBlast, 0, {clip::deep, clip::laser}},
      {"triple, first", &Shoot::FireTripleCanonBlast, 0, {clip::laser}},
      {"triple, second", &Shoot::FireTripleCanonBlast1, 0, {clip::laser}},
      {"triple, third", &Shoot::FireTripleCanonBlast2, 0, {clip::laser}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CannonWorld& w = fresh();
    w.start();
    // Stays null when the case has no enemy, which is why the health check at the end is guarded.
    game::EnemyHealthScript* enemy = c.enemyAt > 0 ? &w.enemy(0, 100, c.enemyAt) : nullptr;
    Shoot::killStreak = 2;
    Shoot::missedLeftShots = 1;
    Shoot::LeftSide = true;
    // 0.7 is neither the 0 of a pause nor the 1 written when it ends, so any change by the routine
    // would show. No frame runs before the check, so the cannon's own update cannot overwrite it.
    w.swing().setSpeed(0.7f);
    (w.shoot().*c.fire)(w.shoot().gunEndPoint);
    EXPECT_EQ(w.clips(), c.clips);
    EXPECT_TRUE(w.effects().empty()) << "no beam, no impact";
    EXPECT_FLOAT_EQ(w.swing().speed(), 0.7f) << "the swing does not pause";
    EXPECT_EQ(Shoot::killStreak, 2);
    EXPECT_EQ(Shoot::missedLeftShots, 1);
    EXPECT_FALSE(Shoot::playerMissedShot);
    EXPECT_EQ(SavedState::GetInt("totalMisses", 0), 0);
    if (enemy) {
      EXPECT_EQ(enemy->health, 100);
    }
  }
}

TEST_F(CannonTest, TheRayReachesAHundredUnits) {
  CannonWorld& w = cannon();
  w.start();
  // With the face at 99.5 the ray still hits; together with the enemy at 100.5 above, this pins
  // the reach between the two.
  auto& enemy = w.enemy(0, 100, 99.5f);
  w.shoot().FireAtomicCanonBlast(w.shoot().gunEndPoint);
  EXPECT_EQ(enemy.health, 0);
}

TEST_F(CannonTest, AHitShowsTheBeamAtTheMuzzleAndPausesTheSwingForASecond) {
  SavedState::SetInt("CurrentLaser", 3);
  CannonWorld& w = cannon();
  w.start();
  w.wall(4);
  w.object("gunEndPoint4").transform().setEulerAngles({0, 80, 10});  // still meets the wall
  // switched off, the fire control no longer sets the speed every frame, so the routine's own steps show
  w.shoot().setEnabled(false);
  w.shoot().FireSuperSonicCanonBlast(w.shoot().gunEndPoint4);
  EXPECT_EQ(w.swing().speed(), 0.0f);

  engine::Object* beam = w.world.find("beamPurple");
  ASSERT_NE(beam, nullptr);
  const engine::Transform& muzzle = w.object("gunEndPoint4").transform();
  EXPECT_EQ(beam->transform().position(), muzzle.position());
  // A quaternion and its negative describe the same rotation, so the dot product of equal
  // rotations may be 1 or -1.
  EXPECT_GT(std::abs(glm::dot(beam->transform().rotation(), muzzle.rotation())), 1.0f - 1e-6f);

  // 59 frames are 0.98 s and two more make 1.02 s, so the pause ends at one second. The beam then
  // goes between 1.95 s and 2.05 s.
  w.step(59);
  EXPECT_EQ(w.swing().speed(), 0.0f);
  w.step(2);
  EXPECT_EQ(w.swing().speed(), 1.0f);
  w.step(56);  // 1.95 s
  EXPECT_NE(w.world.find("beamPurple"), nullptr);
  w.step(6);
  EXPECT_EQ(w.world.find("beamPurple"), nullptr);
}

TEST_F(CannonTest, WhileTheCannonRunsItsOwnSwingSpeedWinsOverThePause) {
  CannonWorld& w = cannon();
  w.start();
  // 500 health survives the shot, so no kill changes the streak set below.
  w.enemy(0, 500);
  Shoot::killStreak = 2;
  w.shoot().animeSpeed = 1.4f;
  w.shoot().FireAtomicCanonBlast(w.shoot().gunEndPoint);
  EXPECT_EQ(w.swing().speed(), 0.0f);
  // One frame of the running cannon writes animeSpeed over the 0, long before the routine's second
  // is up.
  w.step();
  EXPECT_FLOAT_EQ(w.swing().speed(), 1.4f);
}

}  // namespace
