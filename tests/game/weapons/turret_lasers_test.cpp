/*
 * Steps two laser turrets and the beam-scaling component through a bare world and checks when they
 * fire, what they spawn and how thick the beams get. The turrets add up frame time in a timer,
 * cast from their muzzles and spawn a beam and an impact where a ray meets a box. The scaling
 * component reads levels and purchases from the saved state and writes the scale of the beams in
 * its list. The frame step is a power of two, so timers can be compared with exact values and
 * lifetimes counted in whole frames.
 */
#include <optional>

#include "engine/services/saved_state.h"
#include "game/weapons/lasers.h"
#include "game/weapons/mashine_gun_lase.h"
#include "game/weapons/triple_laser_turrent.h"
#include "showroom_world.h"

namespace {

using showroom_test::kSecond;
using showroom_test::kStep;
using showroom_test::near;
using showroom_test::ShowroomTest;

class TurretTest : public ShowroomTest {
 protected:
  game::mashineGunLase& single() {
    game::mashineGunLase* turret = nullptr;
    // The fields are filled inside the build, before the component's creation steps run; the
    // pointer stays usable afterwards because the world owns the component.
    build([&] {
      engine::Object& body = world.createObject("Turret");
      turret = &body.addComponent<game::mashineGunLase>();
      turret->gunEndPoint = muzzle("Muzzle", {0, 0, 0}).ref();
      turret->laserBeaaam = blueprint("beam");
      turret->impactEffectOther = blueprint("impact");
    });
    return *turret;
  }

  game::TripleLaserTurrent& triple() {
    game::TripleLaserTurrent* turret = nullptr;
    build([&] {
      engine::Object& body = world.createObject("Triple");
      turret = &body.addComponent<game::TripleLaserTurrent>();
      // The muzzles sit 2 units apart, so a 1 × 1 box in front of one is missed by the rays of the
      // other two.
      turret->firePoint = muzzle("Muzzle0", {0, 2, 0}).ref();
      turret->firePoint1 = muzzle("Muzzle1", {0, 0, 0}).ref();
      turret->firePoint2 = muzzle("Muzzle2", {0, -2, 0}).ref();
      turret->missile = blueprint("beam");
      turret->impactEffectOther = blueprint("impact");
    });
    return *turret;
  }
};

TEST_F(TurretTest, SingleTurretAimedAtNothingNeverFiresAndItsClockKeepsRunning) {
  game::mashineGunLase& turret = single();
  step(2 * kSecond);
  EXPECT_TRUE(live("beam").empty());
  EXPECT_TRUE(live("impact").empty());
  // With no hit the timer is not reset, so after 128 frames it holds the full 2 s.
  EXPECT_NEAR(turret.timer, 2.0f, 1e-3f);
}

TEST_F(TurretTest, SingleTurretFiresTheFrameSomethingPassesThenWaitsItsRate) {
  game::mashineGunLase& turret = single();
  step(kSecond);  // the clock has long run out
  box("Plate", {5, 0, 0});
  step();
  ASSERT_EQ(live("beam").size(), 1u);
  // Firing sets the timer to zero instead of subtracting the rate, so the time waited beyond the
  // rate is lost.
  EXPECT_EQ(turret.timer, 0.0f);
  const engine::Object& beam = *live("beam")[0];
  EXPECT_TRUE(near(beam.transform().position(), {0, 0, 0}));
  EXPECT_TRUE(near(beam.transform().localScale(), glm::vec3(0.08f)));
  EXPECT_TRUE(near(beam.transform().forward(), {1, 0, 0}));
  ASSERT_EQ(live("impact").size(), 1u);
  const engine::Object& impact = *live("impact")[0];
  // The box is 1 wide and centred at x 5, so the ray meets its near face at 4.5.
  EXPECT_TRUE(near(impact.transform().position(), {4.5f, 0, 0}));
  // turned along the surface normal, which faces the turret
  EXPECT_TRUE(near(impact.transform().forward(), {-1, 0, 0}));

  // strictly more than 0.3 s: 20 frames make 0.3125 s, 19 only 0.297
  step(19);
  EXPECT_EQ(live("beam").size(), 1u);
  step();
  EXPECT_EQ(live("beam").size(), 2u);
}

TEST_F(TurretTest, SingleTurretBeamsLastTwoSecondsAndImpactsFour) {
  game::mashineGunLase& turret = single();
  // With the timer already past this rate, the first step fires once and no second volley can
  // follow in the 4 s watched here.
  turret.fireRate = 100.0f;
  turret.timer = 101.0f;
  box("Plate", {5, 0, 0});
  step();
  // The beam is now 126 frames old, just short of its 128; the next two frames end it.
  step(2 * kSecond - 2);
  EXPECT_EQ(live("beam").size(), 1u);
  step(2);
  EXPECT_TRUE(live("beam").empty());
  EXPECT_EQ(live("impact").size(), 1u);
  // Brings the impact to 256 frames, which is 4 s.
  step(2 * kSecond);
  EXPECT_TRUE(live("impact").empty());
}

TEST_F(TurretTest, SingleTurretWithoutMuzzleOrTemplatesStaysQuiet) {
  game::mashineGunLase& turret = single();
  // Puts a target in the line of fire, so the turret stays quiet for want of templates and not for
  // want of a hit.
  box("Plate", {5, 0, 0});
  turret.laserBeaaam = nullptr;
  turret.impactEffectOther = nullptr;
  step(kSecond);
  EXPECT_TRUE(world.findAllWithTag("effect").empty());
  // The turret still holds its ref to the muzzle, so it has to cope with one whose object is gone.
  world.destroyNow(*turret.gunEndPoint.get());
  step(kSecond);
  EXPECT_TRUE(world.findAllWithTag("effect").empty());
}

TEST_F(TurretTest, TripleTurretFiresEveryHalfSecondEvenAtNothing) {
  game::TripleLaserTurrent& turret = triple();
  // 31 frames make 0.484 s; the 32nd reaches exactly 0.5 s, which is enough to fire.
  step(kSecond / 2 - 1);
  EXPECT_NEAR(turret.timer, 0.5f - kStep, 1e-5f);
  step();
  EXPECT_EQ(turret.timer, 0.0f);  // reset although no ray met anything
  EXPECT_TRUE(live("beam").empty());
  EXPECT_TRUE(world.log().captured().empty());
}

TEST_F(TurretTest, TripleTurretShowsABeamAndLogsTheHitForEachMuzzleThatMeetsSomething) {
  game::TripleLaserTurrent& turret = triple();
  box("Top", {6, 2, 0});
  box("Bottom", {6, -2, 0});
  step(kSecond / 2);
  EXPECT_EQ(turret.timer, 0.0f);
  // The muzzles are handled in order, and the middle one, which meets nothing, logs nothing.
  EXPECT_EQ(world.log().captured(), (std::vector<std::string>{"I've hitted : Top", "I've hitted : Bottom"}));
  ASSERT_EQ(live("beam").size(), 2u);
  EXPECT_TRUE(near(live("beam")[0]->transform().position(), {0, 2, 0}));
  EXPECT_TRUE(near(live("beam")[1]->transform().position(), {0, -2, 0}));
  EXPECT_EQ(live("impact").size(), 2u);
  step(kSecond / 2);
  EXPECT_EQ(world.log().count("I've hitted : Top"), 2u);
  EXPECT_EQ(live("beam").size(), 4u);
  // at 2.5 s five volleys have flown; the first one's beams (2 s) are gone, its impacts (4 s) not
  step(kSecond + kSecond / 2);
  // Volleys flew at frames 32, 64, 96, 128 and 160, two hits each. At frame 160 the first pair of
  // beams is 128 frames old and gone, which leaves 4 × 2 beams but all 5 × 2 impacts.
  EXPECT_EQ(live("beam").size(), 8u);
  EXPECT_EQ(live("impact").size(), 10u);
}

// ----- beam thickness by upgrade level -----

TEST(BeamScale, TableByLevel) {
  struct Case {
    int level;
    // An empty value means the level sets no scale, as for 0 and below.
    std::optional<glm::vec2> red, other;
  };
  // Rows come in pairs at both ends of a plateau, such as 6 and 9 or 10 and 14, to pin where each
  // step begins. Red and the other colours agree up to level 3 and part at 4; from 20 on the scale
  // no longer grows.
  const Case cases[] = {
      {-3, std::nullopt, std::nullopt},
      {0, std::nullopt, std::nullopt},
      {1, glm::vec2{0.006f, 0.004f}, glm::vec2{0.006f, 0.004f}},
      {2, glm::vec2{0.0064f, 0.0044f}, glm::vec2{0.0064f, 0.0044f}},
      {3, glm::vec2{0.0068f, 0.0048f}, glm::vec2{0.0068f, 0.0048f}},
      {4, glm::vec2{0.0075f, 0.0075f}, glm::vec2{0.0071f, 0.0051f}},
      {5, glm::vec2{0.0075f, 0.0075f}, glm::vec2{0.0071f, 0.0051f}},
      {6, glm::vec2{0.0085f, 0.0085f}, glm::vec2{0.01f, 0.01f}},
      {9, glm::vec2{0.0085f, 0.0085f}, glm::vec2{0.01f, 0.01f}},
      {10, glm::vec2{0.01f, 0.01f}, glm::vec2{0.02f, 0.02f}},
      {14, glm::vec2{0.01f, 0.01f}, glm::vec2{0.02f, 0.02f}},
      {15, glm::vec2{0.015f, 0.015f}, glm::vec2{0.04f, 0.04f}},
      {19, glm::vec2{0.015f, 0.015f}, glm::vec2{0.04f, 0.04f}},
      {20, glm::vec2{0.023f, 0.023f}, glm::vec2{0.06f, 0.06f}},
      {500, glm::vec2{0.023f, 0.023f}, glm::vec2{0.06f, 0.06f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(game::Lasers::BeamScale(c.level, true), c.red);
    EXPECT_EQ(game::Lasers::BeamScale(c.level, false), c.other);
  }
}

class LasersTest : public ShowroomTest {
 protected:
  // Differs from every scale in the table, so a beam left untouched can be told from one that was
  // set.
  static constexpr glm::vec3 kDesigned{0.5f, 0.5f, 0.5f};

  engine::Object& beam(const std::string& name) {
    engine::Object& object = world.createObject(name);
    object.transform().setLocalScale(kDesigned);
    lasers().lasers.push_back(object.ref());
    return object;
  }
  game::Lasers& lasers() {
    // Made on first use and then shared, so all beams of one test end up in the same component's
    // list.
    if (!lasers_) lasers_ = &world.createObject("Lasers").addComponent<game::Lasers>();
    return *lasers_;
  }

 private:
  game::Lasers* lasers_ = nullptr;
};

TEST_F(LasersTest, EachColourFollowsItsLevelOnceBought) {
  struct Case {
    const char* label;
    const char* name;
    std::vector<std::pair<const char*, int>> keys;
    glm::vec3 scale;
  };
  // The digit in the object's name picks the colour, and the level picks the scale: 7 falls on the
  // plateau from 6 to 9, giving 0.0085 for red and 0.01 for the others. When a scale is set, z
  // becomes 0.01 too; otherwise all three axes keep the designed value.
  const Case cases[] = {
      {"red needs no purchase", "Beam1", {{"redLevel", 7}}, {0.0085f, 0.0085f, 0.01f}},
      {"green at 7", "Beam2", {{"boughtGreen", 1}, {"greenLevel", 7}}, {0.01f, 0.01f, 0.01f}},
      {"green not bought keeps its scale", "Beam2", {{"greenLevel", 7}}, kDesigned},
      {"blue", "Beam3", {{"boughtBlue", 1}, {"blueLevel", 2}}, {0.0064f, 0.0044f, 0.01f}},
      {"purple", "Beam4", {{"boughtPurple", 1}, {"purpleLevel", 4}}, {0.0071f, 0.0051f, 0.01f}},
      {"golden", "Beam5", {{"boughtGold", 1}, {"goldenLevel", 20}}, {0.06f, 0.06f, 0.01f}},
      {"bought at level 0 keeps its scale", "Beam3", {{"boughtBlue", 1}}, kDesigned},
      {"a bought mark other than 1 does not count", "Beam4", {{"boughtPurple", 2}, {"purpleLevel", 4}}, kDesigned},
      {"no digit, no colour", "Beam", {{"redLevel", 7}}, kDesigned},
      {"both 1 and 2: green wins",
       "Beam12",
       {{"redLevel", 7}, {"boughtGreen", 1}, {"greenLevel", 1}},
       {0.006f, 0.004f, 0.01f}},
      {"both 1 and 2, green unbought: red stands",
       "Beam12",
       {{"redLevel", 7}, {"greenLevel", 1}},
       {0.0085f, 0.0085f, 0.01f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A new store per row, so purchases and levels of earlier rows do not carry over.
    engine::SavedState::OpenInMemory();
    for (const auto& [key, value] : c.keys) engine::SavedState::SetInt(key, value);
    engine::Object& object = beam(c.name);
    step();
    EXPECT_TRUE(near(object.transform().localScale(), c.scale));
    // The ref stays in the component's list, so later rows also run past the removed beams.
    world.destroyNow(object);
  }
}

TEST_F(LasersTest, ALevelRaisedDuringPlayShowsInTheNextFrameAndRemovedBeamsAreSkipped) {
  engine::Object& red = beam("Laser1");
  engine::Object& gone = beam("Laser3");
  world.destroyNow(gone);
  step();
  // No red level is saved yet, which reads as a level without a scale.
  EXPECT_TRUE(near(red.transform().localScale(), kDesigned));
  // The level is read again while playing, so a change needs no restart of the component.
  engine::SavedState::SetInt("redLevel", 10);
  step();
  EXPECT_TRUE(near(red.transform().localScale(), {0.01f, 0.01f, 0.01f}));
}

}  // namespace
