/*
 * Fires the cannon's missile routines, one at a time or as a whole triple shot, and checks what a
 * shot leaves behind: kill flags, score, streak, miss counters, saved totals, sounds, spawned
 * effects and camera shakes. In the outcome tables each case takes a world from fresh(), writes
 * the saved choices, and lets ready() start the world and place the target. The static counters
 * shared by all shots are seeded after that, so the start and the first frame cannot replace the
 * seeded values. Shakes are checked by replaying the expected ones on a twin shaker and comparing
 * the two cameras.
 */
#include <cmath>
#include <functional>
#include <optional>

#include "cannon_world.h"
#include "game/results/manager.h"
#include "game/run/move_upwards.h"

namespace {

using engine::SavedState;
using game::MoveUpwards;
using game::Shoot;
using weapons_test::CannonTest;
using weapons_test::CannonWorld;
using weapons_test::ShakeArgs;
namespace clip = weapons_test::clip;

using Fire = void (Shoot::*)(engine::Ref<engine::Object>);
// Member pointers let a table row name the routine to fire. Called this way a routine sends
// exactly one missile from the given muzzle, without the launcher choice and the waits that
// Shootas() brings. The last two are the second and third missile of a triple, which deal 40
// damage instead of 100.
constexpr Fire kAtomic = &Shoot::FireAtomicCanonBlast;
constexpr Fire kSonic = &Shoot::FireSuperSonicCanonBlast;
constexpr Fire kTriple = &Shoot::FireTripleCanonBlast;
constexpr Fire kTriple1 = &Shoot::FireTripleCanonBlast1;
constexpr Fire kTriple2 = &Shoot::FireTripleCanonBlast2;

constexpr int kBossFloor = 5;  // the top floor of "Level1"

// The odd values separate conditions that normally come together: an enemy tag without a health
// script, a boss half without its BossAI, and a tag that belongs to neither enemy nor boss.
enum class Target { Enemy, EnemyWithoutScript, BossLeft, BossRight, BossWithoutAI, Wall, PlayerTagged, Nothing };
enum class Side { None, Left, Right };

/// What stands in front of the first muzzle. Returns the health to watch, if any.
std::function<int()> place(CannonWorld& w, Target target, int health) {
  switch (target) {
    case Target::Enemy: {
      // The lambda keeps its own reference, so it can be called after place() has returned and
      // reads the health at that moment, not the health at placing.
      auto ref = w.enemy(0, health).refAs<game::EnemyHealthScript>();
      return [ref] { return ref->health; };
    }
    case Target::EnemyWithoutScript:
      w.wall(0, 5.0f, "Cactus1left").setTag("Enemy");
      break;
    case Target::BossLeft:
    case Target::BossRight: {
      // The half under test takes the first lane whichever side it is, so a left and a right case
      // differ only in the half that is hit, not in the muzzle or the distance.
      engine::Object& boss = w.boss(0, target == Target::BossLeft, health);
      // the other half stands on its own lane, out of the way
      w.boss(4, target != Target::BossLeft);
      auto ref = boss.getComponent<game::BossAI>()->refAs<game::BossAI>();
      return [ref] { return ref->bossHealth; };
    }
    case Target::BossWithoutAI:
      w.boss(0, true, 100, /*withAI=*/false);
      break;
    case Target::Wall:
      w.wall(0);
      break;
    case Target::PlayerTagged:
      w.wall(0, 5.0f, "PlayerBase").setTag("Player");
      break;
    case Target::Nothing:
      break;
  }
  // This becomes an empty std::function. Callers must test it before calling, because calling an
  // empty one throws std::bad_function_call.
  return nullptr;
}

// Writes both flags each time, so no earlier side lingers. Side::None clears both, which is the
// state in which a kill or a miss is credited to neither side.
void pointTo(Side side) {
  Shoot::LeftSide = side == Side::Left;
  Shoot::RightSide = side == Side::Right;
}

/// A frame into the level, with the target placed and started, aimed and on its floor.
CannonWorld& ready(CannonWorld& w, Target target, int health, Side side, bool bossFloor,
                   std::function<int()>* healthOf = nullptr) {
  // The world starts before the target is placed, and the step afterwards gives the target its own
  // start. Saved values such as the laser colour must therefore be written before ready() is
  // called.
  w.start();
  auto watched = place(w, target, health);
  if (healthOf) *healthOf = watched;
  w.step();
  // Side and floor are set after the step, as the last thing before the shot. A test that steps
  // again and depends on the side sets it again.
  pointTo(side);
  MoveUpwards::FloorNum = bossFloor ? kBossFloor : 1;
  return w;
}

// ----- every outcome and what it changes -----

// The run as it stands before the shot: a streak of 2 worth 20 points a kill.
struct RunState {
  // The defaults are the state seeded before the shot, so a case names only the members it expects
  // to change and the rest are checked as untouched. Designated initializers must follow the
  // declaration order, so a new member has to go in the matching place in each case that uses it.
  bool kill = false;
  bool bossKill = false;
  int score = 100;
  int streak = 2;
  bool dead = false;
  int missedLeft = 3;
  int missedRight = 4;
  bool leftHit = false;
  bool rightHit = false;
  int leftCount = 0;
  int rightCount = 0;
  std::optional<bool> missedShot;  // empty: as before the shot
  std::optional<bool> missedLast;
  int stars = 1;
  int hits = 0;
  int misses = 0;
  int points = 20;
};

// One shot and its full result. healthAfter counts only for targets whose health place() can
// watch; for a wall or an empty lane it is written as 0 and not compared.
struct OutcomeCase {
  const char* label;
  Fire fire;
  Target target;
  int health;  // of the enemy or the boss half
  Side side;
  bool bossFloor;
  bool missedBefore;  // playerMissedShot and playerMissedLastShots before the shot
  RunState after;
  int healthAfter;
};

// A kill on the left, traced: score 100 + 20 = 120, streak 2 to 3, left misses 3 to 0, left count
// 0 to 1, while the right side keeps its 4. A miss on the left instead gives left misses 3 to 4,
// streak 0, stars 1 to 2 and points 20 back to 10. An enemy already at or below zero health
// changes nothing, and boss hits leave the saved hit total and the miss flags alone.
TEST_F(CannonTest, EveryHitOutcomeChangesExactlyItsFlagsAndCounters) {
  // clang-format off
  const OutcomeCase cases[] = {
      // enemies
      {"atomic kill, left", kAtomic, Target::Enemy, 100, Side::Left, false, true,
       {.kill = true, .score = 120, .streak = 3, .dead = true, .missedLeft = 0, .leftHit = true, .leftCount = 1,
        .missedShot = false, .hits = 1},
       0},
      {"atomic kill, right, boss floor", kAtomic, Target::Enemy, 100, Side::Right, true, true,
       {.kill = true, .score = 120, .streak = 3, .dead = true, .missedRight = 0, .rightHit = true, .rightCount = 1,
        .missedShot = false, .missedLast = false, .hits = 1},
       0},
      {"atomic kill before any side is known", kAtomic, Target::Enemy, 100, Side::None, false, false,
       {.kill = true, .score = 120, .streak = 3, .dead = true, .hits = 1}, 0},
      {"supersonic kill", kSonic, Target::Enemy, 100, Side::Right, false, true,
       {.kill = true, .score = 120, .streak = 3, .dead = true, .missedRight = 0, .rightHit = true, .rightCount = 1,
        .missedShot = false, .hits = 1},
       0},
      {"triple, first missile kills", kTriple, Target::Enemy, 100, Side::Left, true, true,
       {.kill = true, .score = 120, .streak = 3, .dead = true, .missedLeft = 0, .leftHit = true, .leftCount = 1,
        .missedShot = false, .missedLast = false, .hits = 1},
       0},
      {"atomic hit that does not kill", kAtomic, Target::Enemy, 250, Side::Left, true, true,
       {.missedShot = false, .missedLast = false, .hits = 1}, 150},
      {"second triple missile: 40 damage, the miss flags stay", kTriple1, Target::Enemy, 100, Side::Left, true, true,
       {.hits = 1}, 60},
      {"third triple missile kills, the miss flags stay", kTriple2, Target::Enemy, 40, Side::Right, true, true,
       {.kill = true, .score = 120, .streak = 3, .dead = true, .missedRight = 0, .rightHit = true, .rightCount = 1,
        .hits = 1},
       0},
      {"atomic on an enemy already dying", kAtomic, Target::Enemy, 0, Side::Left, true, true, {}, 0},
      {"second triple missile on an enemy already dying", kTriple1, Target::Enemy, -20, Side::Left, true, true, {},
       -20},
      {"an enemy without health", kAtomic, Target::EnemyWithoutScript, 0, Side::Left, true, true, {}, 0},
      // the boss
      {"atomic kills the left half", kAtomic, Target::BossLeft, 100, Side::Left, true, true,
       {.bossKill = true, .score = 120, .streak = 3}, 0},
      {"supersonic hurts the right half", kSonic, Target::BossRight, 200, Side::Right, true, false, {}, 100},
      {"triple kills the right half", kTriple, Target::BossRight, 100, Side::Right, true, false,
       {.bossKill = true, .score = 120, .streak = 3}, 0},
      {"a dead half takes nothing", kAtomic, Target::BossLeft, 0, Side::Left, true, false, {}, 0},
      {"below the boss floor", kAtomic, Target::BossLeft, 100, Side::Left, false, false, {}, 100},
      {"the left half while pointing right", kAtomic, Target::BossLeft, 100, Side::Right, true, false, {}, 100},
      {"the right half while pointing left", kSonic, Target::BossRight, 100, Side::Left, true, false, {}, 100},
      {"a boss without its health", kAtomic, Target::BossWithoutAI, 0, Side::Left, true, false, {}, 0},
      {"second triple missile on a boss", kTriple1, Target::BossLeft, 100, Side::Left, true, false, {}, 100},
      // misses
      {"atomic miss, left", kAtomic, Target::Wall, 0, Side::Left, false, false,
       {.streak = 0, .missedLeft = 4, .missedShot = true, .stars = 2, .misses = 1, .points = 10}, 0},
      {"supersonic miss, right, boss floor", kSonic, Target::Wall, 0, Side::Right, true, false,
       {.streak = 0, .missedRight = 5, .missedShot = true, .missedLast = true, .stars = 2, .misses = 1, .points = 10},
       0},
      {"triple miss on no side, boss floor", kTriple, Target::Wall, 0, Side::None, true, false,
       {.streak = 0, .missedShot = true, .missedLast = true, .stars = 2, .misses = 1, .points = 10}, 0},
      {"any other tag is a miss", kAtomic, Target::PlayerTagged, 0, Side::Right, false, false,
       {.streak = 0, .missedRight = 5, .missedShot = true, .stars = 2, .misses = 1, .points = 10}, 0},
      {"second triple missile on a wall", kTriple1, Target::Wall, 0, Side::Left, true, false, {}, 0},
      {"third triple missile on a wall", kTriple2, Target::Wall, 0, Side::Left, true, false, {}, 0},
      {"nothing in reach", kAtomic, Target::Nothing, 0, Side::Left, true, false, {}, 0},
  };
  // clang-format on
  for (const OutcomeCase& c : cases) {
    // Adds the label to each failure message inside the loop, since every case fails on the same
    // source lines.
    SCOPED_TRACE(c.label);
    // The expected totals are absolute numbers such as one hit, not differences, so no case may
    // inherit saved totals or flags from the one before.
    CannonWorld& w = fresh();
    std::function<int()> healthOf;
    ready(w, c.target, c.health, c.side, c.bossFloor, &healthOf);
    // Each seed differs from the value a hit or a miss would write: a streak of 2 can be told from
    // both the reset to 0 and the rise to 3, and the miss counts 3 and 4 show which side was
    // touched.
    Shoot::killStreak = 2;
    Shoot::scorePoints = 20;  // doubled by a streak; the saved base is 10
    game::Manager::scoreValue = 100;
    Shoot::valueForStars = 1;
    Shoot::missedLeftShots = 3;
    Shoot::missedRightShots = 4;
    Shoot::playerMissedShot = c.missedBefore;
    Shoot::playerMissedLastShots = c.missedBefore;

    (w.shoot().*c.fire)(w.shoot().gunEndPoint);

    const RunState& e = c.after;
    EXPECT_EQ(MoveUpwards::killConfirmed, e.kill);
    EXPECT_EQ(MoveUpwards::bossKillConfirmed, e.bossKill);
    EXPECT_EQ(game::Manager::scoreValue, e.score);
    EXPECT_EQ(Shoot::killStreak, e.streak);
    EXPECT_EQ(w.shoot().dead, e.dead);
    EXPECT_EQ(Shoot::missedLeftShots, e.missedLeft);
    EXPECT_EQ(Shoot::missedRightShots, e.missedRight);
    EXPECT_EQ(Shoot::LeftShotHit, e.leftHit);
    EXPECT_EQ(Shoot::RightShotHit, e.rightHit);
    EXPECT_EQ(Shoot::LeftEnemyCount, e.leftCount);
    EXPECT_EQ(Shoot::RightEnemyCount, e.rightCount);
    // An empty expectation falls back to the value before the shot. That is how the second triple
    // missile is shown to leave a raised miss flag raised, where an atomic hit lowers it.
    EXPECT_EQ(Shoot::playerMissedShot, e.missedShot.value_or(c.missedBefore));
    EXPECT_EQ(Shoot::playerMissedLastShots, e.missedLast.value_or(c.missedBefore));
    EXPECT_EQ(Shoot::valueForStars, e.stars);
    EXPECT_EQ(SavedState::GetInt("totalHits", 0), e.hits);
    EXPECT_EQ(SavedState::GetInt("totalMisses", 0), e.misses);
    EXPECT_EQ(Shoot::scorePoints, e.points);
    // The check has to be on the function itself, as targets without a watched health left it
    // empty.
    if (healthOf) {
      EXPECT_EQ(healthOf(), c.healthAfter);
    }
  }
}

// Three kills and then two misses in one world, to show that the counters build on each other
// instead of being set to fixed values.
TEST_F(CannonTest, KillsAndMissesAddUpOverSeveralShots) {
  CannonWorld& w = cannon();
  ready(w, Target::Nothing, 0, Side::Left, false);
  // Each enemy needs its own lane, because each muzzle fires along one and a dead enemy still
  // stands in the way in its frame.
  for (int lane : {0, 1, 2}) w.enemy(lane, 100, 5.0f, "Cactus" + std::to_string(lane) + "left");
  w.wall(3);
  w.step();
  // Starting from 40 proves that the saved total is read and raised: three hits must give 43,
  // where a count kept only for this run would give 3.
  SavedState::SetInt("totalHits", 40);
  // A frame has passed since ready() set the side, so it is set again right before the shots that
  // count kills per side.
  pointTo(Side::Left);
  const engine::Ref<engine::Object> muzzles[] = {w.shoot().gunEndPoint, w.shoot().gunEndPoint1, w.shoot().gunEndPoint2};
  for (const auto& muzzle : muzzles) w.shoot().FireAtomicCanonBlast(muzzle);
  EXPECT_EQ(Shoot::killStreak, 3);
  EXPECT_EQ(Shoot::LeftEnemyCount, 3);
  EXPECT_EQ(SavedState::GetInt("totalHits", 0), 43);
  w.shoot().FireAtomicCanonBlast(w.shoot().gunEndPoint3);
  w.shoot().FireAtomicCanonBlast(w.shoot().gunEndPoint3);
  EXPECT_EQ(Shoot::killStreak, 0);
  // The kills set the left misses to 0, so the two misses on the wall end at 2 whatever the count
  // was before.
  EXPECT_EQ(Shoot::missedLeftShots, 2);
  EXPECT_EQ(Shoot::valueForStars, 2);
  EXPECT_EQ(SavedState::GetInt("totalMisses", 0), 2);
  // The deaths are counted in the frame update, not by the shot. All three kills happened between
  // two frames and raised one flag, so a single death is counted.
  w.step();
  EXPECT_EQ(Shoot::enemiesDied, 1) << "kills of one frame count once";
}

// ----- triple shots: each missile resolves on its own -----

TEST_F(CannonTest, ATripleThatMissesFirstRestartsTheStreakWithItsLaterMissiles) {
  // Index 1 selects the triple launcher for Shootas(), whose missiles leave from the muzzles on
  // lanes 1, 2 and 3. That is why the wall stands on lane 1 and the enemies on lanes 2 and 3.
  SavedState::SetInt("currentWeaponIndex", 1);
  CannonWorld& w = cannon();
  ready(w, Target::Nothing, 0, Side::Right, false);
  w.wall(1);
  auto& second = w.enemy(2, 40, 5.0f, "Cactus1right");
  auto& third = w.enemy(3, 100, 5.0f, "Cactus2right");
  w.step();
  // The first missile meets the wall at once and drops this 4 to 0, which is checked before any
  // frame runs. The second missile then kills and starts again from 1.
  Shoot::killStreak = 4;
  w.shoot().Shootas();
  EXPECT_EQ(Shoot::killStreak, 0);
  // At 60 frames a second this is 0.25 s, enough for the missiles that follow after about 0.1 s
  // and 0.2 s.
  w.step(15);
  EXPECT_EQ(second.health, 0);
  // The third missile takes 40 of 100 and kills nobody, yet it still counts as a hit, which makes
  // two hits but only one kill.
  EXPECT_EQ(third.health, 60);
  EXPECT_EQ(Shoot::killStreak, 1);
  EXPECT_EQ(Shoot::RightEnemyCount, 1);
  EXPECT_EQ(SavedState::GetInt("totalMisses", 0), 1);
  EXPECT_EQ(SavedState::GetInt("totalHits", 0), 2);
  EXPECT_TRUE(Shoot::playerMissedShot) << "only the first missile lowers it";
}

// 140 health is chosen so that the second missile kills: 140 - 100 = 40, then 40 - 40 = 0. The
// third missile finds an enemy at zero and adds neither damage, nor a hit, nor another step of the
// streak, so the total stays at two hits.
TEST_F(CannonTest, ATripleMissileAfterTheKillMeetsTheDyingEnemy) {
  SavedState::SetInt("currentWeaponIndex", 1);
  CannonWorld& w = cannon();
  ready(w, Target::Nothing, 0, Side::Left, false);
  auto& enemy = w.tallEnemy(140);
  w.step();
  w.shoot().Shootas();
  w.step(15);
  EXPECT_EQ(enemy.health, 0);
  EXPECT_EQ(Shoot::killStreak, 1);
  EXPECT_EQ(Shoot::enemiesDied, 1);
  EXPECT_EQ(SavedState::GetInt("totalHits", 0), 2);
}

// ----- sounds -----

struct SoundCase {
  // Clips are compared as a whole list, so an extra sound or a changed order fails as well. The
  // fire sounds come before the impact sound, and the supersonic routine plays its deep clip ahead
  // of the laser.
  const char* label;
  Fire fire;
  Target target;
  int health;
  int laser;  // "CurrentLaser"
  bool diffSound;
  std::vector<std::string> clips;
};

// The colour changes the impact sound for atomic and first triple hits on enemies, and for
// supersonic ones only while diffSoundEffect is set. On a wall or a boss the colour plays no part,
// and the later triple missiles have no impact sound.
TEST_F(CannonTest, EachOutcomePlaysItsSoundsInOrder) {
  const SoundCase cases[] = {
      {"atomic enemy, red", kAtomic, Target::Enemy, 100, 0, false, {clip::laser, clip::hitEnemy}},
      {"atomic enemy, green", kAtomic, Target::Enemy, 100, 1, false, {clip::laser, clip::hitEnemy}},
      {"atomic enemy, blue", kAtomic, Target::Enemy, 100, 2, false, {clip::laser, clip::electric}},
      {"atomic enemy, purple", kAtomic, Target::Enemy, 100, 3, false, {clip::laser, clip::spell}},
      {"atomic enemy, golden", kAtomic, Target::Enemy, 100, 4, false, {clip::laser, clip::hitEnemy}},
      {"atomic enemy, unknown colour", kAtomic, Target::Enemy, 100, 8, false, {clip::laser, clip::hitEnemy}},
      {"atomic on a dying enemy", kAtomic, Target::Enemy, 0, 0, false, {clip::laser, clip::hitEnemy}},
      {"supersonic enemy", kSonic, Target::Enemy, 100, 2, false, {clip::deep, clip::laser}},
      {"supersonic enemy after a milestone",
       kSonic,
       Target::Enemy,
       100,
       2,
       true,
       {clip::deep, clip::laser, clip::electric}},
      {"triple enemy, purple", kTriple, Target::Enemy, 100, 3, false, {clip::laser, clip::spell}},
      {"second triple missile on an enemy", kTriple1, Target::Enemy, 100, 3, false, {clip::laser}},
      {"atomic boss", kAtomic, Target::BossLeft, 100, 2, false, {clip::laser, clip::hitOther}},
      {"supersonic boss", kSonic, Target::BossLeft, 100, 2, false, {clip::deep, clip::laser, clip::hitEnemy}},
      {"triple boss", kTriple, Target::BossLeft, 100, 3, false, {clip::laser, clip::hitEnemy}},
      {"atomic miss", kAtomic, Target::Wall, 0, 2, false, {clip::laser, clip::hitOther}},
      {"supersonic miss", kSonic, Target::Wall, 0, 0, true, {clip::deep, clip::laser, clip::hitOther}},
      {"third triple missile on a wall", kTriple2, Target::Wall, 0, 0, false, {clip::laser}},
  };
  for (const SoundCase& c : cases) {
    SCOPED_TRACE(c.label);
    CannonWorld& w = fresh();
    SavedState::SetInt("CurrentLaser", c.laser);
    // Left side and boss floor are fixed for the whole table, since a left boss half reacts only
    // under both conditions.
    ready(w, c.target, c.health, Side::Left, true);
    // Set after ready() for the same reason as the counters: the shot must see this value and not
    // one written during the start or the first frame.
    Shoot::diffSoundEffect = c.diffSound;
    (w.shoot().*c.fire)(w.shoot().gunEndPoint);
    EXPECT_EQ(w.clips(), c.clips);
  }
}

TEST_F(CannonTest, AMilestoneGivesTheNextSupersonicEnemyHitItsColourSoundOnce) {
  SavedState::SetInt("CurrentLaser", 3);
  CannonWorld& w = cannon();
  // 1000 health keeps the enemy alive through both shots (900, then 800), so the second is a
  // normal hit and the missing colour sound can only come from the used-up flag.
  ready(w, Target::Enemy, 1000, Side::Left, false);
  Shoot::diffSoundEffect = true;
  w.shoot().FireSuperSonicCanonBlast(w.shoot().gunEndPoint);
  EXPECT_FALSE(Shoot::diffSoundEffect);
  w.shoot().FireSuperSonicCanonBlast(w.shoot().gunEndPoint);
  EXPECT_EQ(w.clips(), (std::vector<std::string>{clip::deep, clip::laser, clip::spell, clip::deep, clip::laser}));
}

// ----- effects -----

struct EffectCase {
  // The spawned names are in order of creation: beam, impact, explosion, then the special effect
  // of the colour. An empty list means that not even a beam appeared.
  const char* label;
  Fire fire;
  Target target;
  int health;
  int laser;
  int weaponIndex;  // saved; picks the explosion
  std::vector<std::string> spawned;
};

// Atomic shots add their special effect only for a kill, while supersonic and first triple hits
// show one for a surviving enemy too. The explosion follows the saved launcher and not the
// routine: the supersonic routine with index 0 saved gives "explosion", with index 2 "sonicBoom".
// Triple hits have no impact effect.
TEST_F(CannonTest, EachOutcomeSpawnsItsEffects) {
  const EffectCase cases[] = {
      {"atomic kill", kAtomic, Target::Enemy, 100, 0, 0, {"beamRed", "impactRed", "explosion", "skullRed"}},
      {"atomic hit without a kill", kAtomic, Target::Enemy, 250, 1, 0, {"beamGreen", "impactGreen", "explosion"}},
      {"atomic on a dying enemy", kAtomic, Target::Enemy, 0, 0, 0, {"beamRed", "impactRed", "explosion"}},
      {"supersonic hit", kSonic, Target::Enemy, 250, 1, 2, {"beamGreen", "impactGreen", "sonicBoom", "virusGreen"}},
      {"supersonic routine, other launcher saved",
       kSonic,
       Target::Enemy,
       250,
       4,
       0,
       {"beamGold", "impactGolden", "explosion", "magicGolden"}},
      {"triple hit", kTriple, Target::Enemy, 250, 2, 1, {"beamBlue", "explosion", "electricBlue"}},
      {"triple kill", kTriple, Target::Enemy, 100, 3, 1, {"beamPurple", "explosion", "skullPurple"}},
      {"second triple missile", kTriple1, Target::Enemy, 100, 0, 1, {"beamRed"}},
      {"boss", kAtomic, Target::BossLeft, 100, 4, 0, {"beamGold", "impactGolden", "explosion"}},
      {"supersonic boss", kSonic, Target::BossLeft, 100, 0, 2, {"beamRed", "impactRed", "sonicBoom"}},
      {"boss from the wrong side", kAtomic, Target::BossRight, 100, 0, 0, {"beamRed"}},
      {"miss", kAtomic, Target::Wall, 0, 0, 0, {"beamRed", "impactOther", "explosion"}},
      {"supersonic miss", kSonic, Target::Wall, 0, 0, 2, {"beamRed", "impactOther", "sonicBoom"}},
      {"third triple missile on a wall", kTriple2, Target::Wall, 0, 0, 1, {"beamRed"}},
      {"enemy without health", kAtomic, Target::EnemyWithoutScript, 0, 0, 0, {"beamRed"}},
      {"nothing", kAtomic, Target::Nothing, 0, 0, 0, {}},
      // no beam and no colour effects were ever chosen for an unknown colour
      {"unknown colour from the start", kAtomic, Target::Enemy, 100, 9, 0, {"explosion"}},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.label);
    CannonWorld& w = fresh();
    // Both choices go in between fresh() and ready(), so they belong to the new world and are in
    // place when it starts.
    SavedState::SetInt("CurrentLaser", c.laser);
    SavedState::SetInt("currentWeaponIndex", c.weaponIndex);
    ready(w, c.target, c.health, Side::Left, true);
    (w.shoot().*c.fire)(w.shoot().gunEndPoint);
    EXPECT_EQ(w.effects(), c.spawned);
  }
}

// The first shot picks purple, and the unknown colour 7 leaves that choice standing, so beam and
// impact repeat. A cannon that starts with an unknown colour has nothing to repeat and shows only
// the explosion.
TEST_F(CannonTest, AnUnknownColourKeepsTheLastImpactEffect) {
  SavedState::SetInt("CurrentLaser", 3);
  CannonWorld& w = cannon();
  ready(w, Target::Enemy, 1000, Side::Left, false);
  w.shoot().FireAtomicCanonBlast(w.shoot().gunEndPoint);
  SavedState::SetInt("CurrentLaser", 7);
  w.shoot().FireAtomicCanonBlast(w.shoot().gunEndPoint);
  EXPECT_EQ(w.effects(), (std::vector<std::string>{"beamPurple", "impactPurple", "explosion", "beamPurple",
                                                   "impactPurple", "explosion"}));
}

// Positions and axes come out of rotations and ray hits with float rounding, so exact equality
// would be too strict.
bool near(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-4f; }

TEST_F(CannonTest, ImpactsFaceAlongTheSurfaceAndEffectsLiveTheirTime) {
  struct Case {
    const char* label;
    glm::vec3 aim;     // the muzzle's forward axis
    glm::vec3 target;  // centre of a 1 × 1 enemy
    glm::vec3 point;
    glm::vec3 normal;
  };
  const Case cases[] = {
      {"straight ahead", {1, 0, 0}, {5.5f, 0, 0}, {5, 0, 0}, {-1, 0, 0}},
      {"up at the underside", {0, 1, 0}, {0, 6.5f, 0}, {0, 6, 0}, {0, -1, 0}},
      {"down at the top", {0, -1, 0}, {0, -6.5f, 0}, {0, -6, 0}, {0, 1, 0}},
      {"back to the left", {-1, 0, 0}, {-4.5f, 0, 0}, {-4, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CannonWorld& w = fresh();
    w.start();
    engine::Object& muzzle = w.object("gunEndPoint");
    // forward (+z) turned onto the aim, about the axis across both
    const glm::vec3 axis = glm::cross(glm::vec3(0, 0, 1), c.aim);
    // A quarter turn is enough because each aim is at right angles to +z. An aim along z would
    // make the cross product zero, and normalizing it would not give a usable axis.
    muzzle.transform().setRotation(glm::angleAxis(glm::half_pi<float>(), glm::normalize(axis)));
    ASSERT_TRUE(near(muzzle.transform().forward(), c.aim));
    // Built by hand because the enemy has to stand above, below or behind the muzzle. Its default
    // health must fall to one atomic shot, as skullRed is spawned only for a kill.
    engine::Object& enemy = w.world.createObject("Cactus1left");
    enemy.setTag("Enemy");
    enemy.transform().setPosition(c.target);
    enemy.addComponent<engine::BoxCollider>();
    enemy.addComponent<game::EnemyHealthScript>();
    w.step();
    w.shoot().FireAtomicCanonBlast(w.shoot().gunEndPoint);

    for (const char* name : {"impactRed", "explosion"}) {
      engine::Object* copy = w.world.find(name);
      ASSERT_NE(copy, nullptr) << name;
      EXPECT_TRUE(near(copy->transform().position(), c.point)) << name;
      EXPECT_TRUE(near(copy->transform().forward(), c.normal)) << name;
    }
    // Unlike the impact and the explosion, the special effect keeps the identity rotation,
    // whatever surface was hit. The glm::quat constructor used here takes w first.
    engine::Object* special = w.world.find("skullRed");
    ASSERT_NE(special, nullptr);
    EXPECT_TRUE(near(special->transform().position(), c.point));
    EXPECT_EQ(special->transform().rotation(), glm::quat(1, 0, 0, 0));

    using Names = std::vector<std::string>;
    // The steps check 0.05 s before and after each lifetime, counted from the shot: 2 s for the
    // beam, 3 s for the special effect and 4 s for impact and explosion. A frame more or less does
    // not matter.
    w.step(117);  // 1.95 s
    EXPECT_EQ(w.effects(), (Names{"beamRed", "impactRed", "explosion", "skullRed"}));
    w.step(6);  // 2.05 s
    EXPECT_EQ(w.effects(), (Names{"impactRed", "explosion", "skullRed"}));
    w.step(54);  // 2.95 s
    EXPECT_EQ(w.effects(), (Names{"impactRed", "explosion", "skullRed"}));
    w.step(6);  // 3.05 s
    EXPECT_EQ(w.effects(), (Names{"impactRed", "explosion"}));
    w.step(54);  // 3.95 s
    EXPECT_EQ(w.effects(), (Names{"impactRed", "explosion"}));
    w.step(6);  // 4.05 s
    EXPECT_TRUE(w.effects().empty());
  }
}

// ----- camera shakes -----

// Replays the expected shakes on the twin shaker at the moment each missile
// leaves (told by its fire sound) and compares the two cameras frame by frame:
// a different magnitude, roughness, fade or count shows as a different offset.
void expectShakes(CannonWorld& w, const std::function<void()>& fire,
                  const std::vector<std::vector<ShakeArgs>>& perMissile, int frames = 180) {
  // The count is taken before firing, so only shots from this call are matched with the expected
  // missiles, even if the world has fired earlier.
  const std::size_t before = w.laserShots();
  std::size_t replayed = 0;
  auto replay = [&] {
    // Catches up on all missiles that left since the last call. The second bound keeps the index
    // inside perMissile when more missiles leave than the case lists.
    for (; replayed < w.laserShots() - before && replayed < perMissile.size(); ++replayed)
      for (const ShakeArgs& s : perMissile[replayed]) w.twin().shakeOnce(s.magnitude, s.roughness, s.fadeIn, s.fadeOut);
  };
  fire();
  // The first missile leaves inside fire(), so its shakes must reach the twin before frame 0 is
  // compared.
  replay();
  bool moved = false;
  for (int frame = 0; frame <= frames; ++frame) {
    if (frame > 0) {
      w.step();
      // Later missiles leave during a step. Their shakes are added before this frame's comparison,
      // otherwise the real camera would have one shake more than the twin.
      replay();
    }
    const engine::CameraShaker& real = w.shaker();
    const engine::CameraShaker& twin = w.twin();
    // Exact comparison works because both shakers get the same arguments and the same frames, so
    // they compute the same floats.
    if (real.shakeCount() != twin.shakeCount() || real.positionOffset() != twin.positionOffset() ||
        real.rotationOffset() != twin.rotationOffset()) {
      ADD_FAILURE() << "frame " << frame << ": " << real.shakeCount() << " shakes running, expected "
                    << twin.shakeCount();
      // Stops at the first difference, since the cameras would go on differing and each later
      // frame would report it again.
      return;
    }
    moved = moved || real.positionOffset() != glm::vec3(0.0f);
  }
  // Fewer missiles than listed would leave expected shakes unplayed, and two still cameras would
  // otherwise agree.
  EXPECT_EQ(replayed, perMissile.size()) << "missiles fired";
  // The default 180 frames are 3 s. The longest listed shake takes 0.08 + 2 = 2.08 s, so a new
  // case with longer fades needs more frames.
  EXPECT_EQ(w.shaker().shakeCount(), 0u) << "still shaking";
  bool expectsAny = false;
  for (const auto& shakes : perMissile) expectsAny = expectsAny || !shakes.empty();
  // Two cameras that never move are also equal, so a case with shakes must have moved the real
  // one, and a case without them must not.
  EXPECT_EQ(moved, expectsAny);
}

// Shakes are listed as magnitude, roughness, fade-in and fade-out. The second and third triple
// missiles shake the same way whether or not they meet something, while the other routines stay
// still when nothing is in reach.
TEST_F(CannonTest, EachOutcomeShakesTheCameraByItsTable) {
  struct Case {
    const char* label;
    Fire fire;
    Target target;
    int health;
    Side side;
    bool bossFloor;
    std::vector<ShakeArgs> shakes;
  };
  const Case cases[] = {
      {"atomic enemy", kAtomic, Target::Enemy, 100, Side::Left, false, {{4, 4, 0.1f, 1}}},
      {"atomic on a dying enemy", kAtomic, Target::Enemy, 0, Side::Left, false, {{4, 4, 0.1f, 1}}},
      {"supersonic enemy", kSonic, Target::Enemy, 250, Side::Left, false, {{5, 5, 0.15f, 1.3f}}},
      {"triple enemy, after the damage", kTriple, Target::Enemy, 250, Side::Left, false, {{4, 4, 0.1f, 0.5f}}},
      {"triple on a dying enemy", kTriple, Target::Enemy, 0, Side::Left, false, {}},
      {"second triple missile on an enemy", kTriple1, Target::Enemy, 250, Side::Left, false, {{1, 1, 0.1f, 0.5f}}},
      {"third triple missile at nothing", kTriple2, Target::Nothing, 0, Side::Left, false, {{1, 1, 0.1f, 0.5f}}},
      {"atomic boss, left", kAtomic, Target::BossLeft, 300, Side::Left, true, {{3, 3, 0.1f, 1}}},
      {"atomic boss, right", kAtomic, Target::BossRight, 300, Side::Right, true, {{3, 3, 0.1f, 1}}},
      {"supersonic boss", kSonic, Target::BossRight, 300, Side::Right, true, {{6, 6, 0.1f, 1.2f}}},
      {"triple boss, left", kTriple, Target::BossLeft, 300, Side::Left, true, {{4, 4, 0.1f, 0.5f}}},
      {"triple boss, right", kTriple, Target::BossRight, 300, Side::Right, true, {{4, 4, 0.2f, 0.5f}}},
      {"boss below its floor", kAtomic, Target::BossLeft, 300, Side::Left, false, {}},
      {"atomic miss", kAtomic, Target::Wall, 0, Side::Left, false, {{1, 1, 0.08f, 2}}},
      {"supersonic miss", kSonic, Target::Wall, 0, Side::Left, false, {{6, 6, 0.1f, 1.2f}}},
      {"triple miss", kTriple, Target::Wall, 0, Side::Left, false, {{2, 2, 0.13f, 0.5f}}},
      {"atomic at nothing", kAtomic, Target::Nothing, 0, Side::Left, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CannonWorld& w = fresh();
    ready(w, c.target, c.health, c.side, c.bossFloor);
    // The braces wrap the case's shakes as those of one missile. An empty list still counts as one
    // missile, so a shot without shakes passes the missile count.
    expectShakes(w, [&] { (w.shoot().*c.fire)(w.shoot().gunEndPoint); }, {c.shakes});
  }
}

TEST_F(CannonTest, AWholeTripleShotShakesOncePerMissile) {
  SavedState::SetInt("currentWeaponIndex", 1);
  CannonWorld& w = cannon();
  ready(w, Target::Nothing, 0, Side::Left, false);
  // One enemy in front of all three muzzles outlives the shot (1000 - 180 = 820), so the first
  // missile gives the shake of a hit on a living enemy.
  w.tallEnemy(1000);
  w.step();
  expectShakes(w, [&] { w.shoot().Shootas(); }, {{{4, 4, 0.1f, 0.5f}}, {{1, 1, 0.1f, 0.5f}}, {{1, 1, 0.1f, 0.5f}}});
}

TEST_F(CannonTest, WithoutAShakerOnTheMainCameraShotsStillResolve) {
  CannonWorld& w = cannon();
  ready(w, Target::Enemy, 100, Side::Left, false);
  // Removed at once and after the start, so the shot in the next line already runs without the
  // shaker, with no frame in between to react to the loss.
  w.world.destroyNow(w.object("Main Camera"));
  w.shoot().FireAtomicCanonBlast(w.shoot().gunEndPoint);
  EXPECT_TRUE(MoveUpwards::killConfirmed);
}

}  // namespace
