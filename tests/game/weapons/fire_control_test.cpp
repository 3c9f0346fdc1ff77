/*
 * Steps a simulated cannon scene frame by frame and checks what its Shoot component did to
 * launchers, beams, fire clock, side counters, outline, points and banner. A test writes saved
 * values, calls load() to run creation, then steps; the first frame after load() also runs scene
 * start, and start() has that frame already behind it. Saved values must therefore be in place
 * before load(), and statics that scene start resets, such as killStreak, must be set after the
 * first frame. Where a case depends on creation or on the clock, its loop takes a new world from
 * fresh(), because much of Shoot's state is static and would carry over.
 */
#include <set>

#include "cannon_world.h"
#include "game/run/move_upwards.h"

namespace {

using engine::SavedState;
using game::Shoot;
using weapons_test::CannonTest;
using weapons_test::CannonWorld;
using weapons_test::kExactFrame;

bool shown(CannonWorld& w, const char* name) { return w.object(name).activeSelf(); }

// Lanes (0 … 4) of the beam copies alive now: which muzzles fired.
std::set<int> firedLanes(CannonWorld& w) {
  // Positions are compared with exact float equality, so a beam counts only while its y is still
  // precisely the muzzle's; one that drifted would drop out of the result silently. The set merges
  // several beams of one lane, so this tells which muzzles fired but not how often.
  std::set<int> lanes;
  for (engine::Object* copy : w.world.findAllWithTag("effect"))
    if (copy->name().starts_with("beam"))
      for (int lane = 0; lane < 5; ++lane)
        if (copy->transform().position().y == weapons_test::kLaneY[lane]) lanes.insert(lane);
  return lanes;
}

// ----- creation and scene start -----

TEST_F(CannonTest, SavedLauncherIsShownAndFiresFromItsMuzzles) {
  struct Case {
    int index;
    const char* model;  // the one shown; nullptr: none
    std::string weapon;
    std::set<int> lanes;
  };
  // Lane 0 is the atomic muzzle, 1 to 3 are the triple's and 4 is the sonic's. Indices 3 and -1
  // lie just outside the valid range on either side: no model is shown and the weapon name is not
  // touched. The atomic weapon's name starts in lower case although its model's does not.
  const Case cases[] = {
      {0, "AtomicLauncher", "atomicLauncher", {0}}, {1, "TripleLauncher", "TripleLauncher", {1, 2, 3}},
      {2, "SonicLauncher", "SonicLauncher", {4}},   {3, nullptr, "left from before", {}},
      {-1, nullptr, "left from before", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    CannonWorld& w = fresh();
    // A marker no launcher uses: it survives load() only if creation assigns no weapon name, which
    // is what the two out-of-range cases expect.
    Shoot::currentWeapon = "left from before";
    SavedState::SetInt("currentWeaponIndex", c.index);
    w.load();
    w.wallAcrossAllLanes();
    // c.model is tested before the comparison because building a std::string from nullptr is
    // undefined; with no model the expected value is simply false.
    for (const char* model : {"AtomicLauncher", "TripleLauncher", "SonicLauncher"})
      EXPECT_EQ(shown(w, model), c.model && std::string(model) == c.model) << model;
    EXPECT_EQ(Shoot::currentWeapon, c.weapon);
    EXPECT_EQ(w.shoot().missileLauncherToUse.get(), c.model ? &w.object(c.model) : nullptr);

    w.world.input().touchDown(0, {500, 500});
    // The finger stays down for 64 + 15 = 79 frames. The next shot would be due in frame 128, so
    // exactly one pulse is expected.
    w.step(64, kExactFrame);  // the clock is ready in the 64th frame
    w.step(15, kExactFrame);  // the triple's third missile leaves 0.2 s later
    EXPECT_EQ(firedLanes(w), c.lanes);
    // a tap with no launcher still counts as a shot for the clock, the vibrator and the indicator
    EXPECT_EQ(w.pulses(), 1u);
    // The clock went back to 0 in the firing frame and has since gained the 15 later frames, which
    // also shows that the timer keeps running between shots.
    EXPECT_FLOAT_EQ(w.shoot().timer, 15 * kExactFrame);
    EXPECT_LT(w.outline().fillAmount(), 1.0f);
  }
}

TEST_F(CannonTest, WithNoLauncherChosenAMissingModelDoesNotFire) {
  // Index 0 picks the launcher whose model is absent, index 3 picks none. Both must get through a
  // due shot without a laser sound, yet still spend the shot and pulse once.
  for (int index : {0, 3}) {
    SCOPED_TRACE(index);
    CannonWorld& w = fresh();
    w.atomicModelMissing = true;
    SavedState::SetInt("currentWeaponIndex", index);
    w.load();
    w.world.input().touchDown(0, {500, 500});
    w.step(64, kExactFrame);
    EXPECT_EQ(w.laserShots(), 0u);
    EXPECT_EQ(w.pulses(), 1u);
  }
}

TEST_F(CannonTest, SavedCharacterAndBeamColourAreChosenAtCreation) {
  struct CharacterCase {
    int index;
    const char* shown;  // nullptr: none
  };
  // Index 5 matches no character: all three stay hidden and character_ToUse is null, so there is
  // no fallback to the first one.
  for (CharacterCase c : {CharacterCase{0, "SoldierBoy"}, CharacterCase{1, "Cyborg"}, CharacterCase{2, "ChanLee"},
                          CharacterCase{5, nullptr}}) {
    SCOPED_TRACE(c.index);
    CannonWorld& w = fresh();
    SavedState::SetInt("characterIndex", c.index);
    w.load();
    for (const char* character : {"SoldierBoy", "Cyborg", "ChanLee"})
      EXPECT_EQ(shown(w, character), c.shown && std::string(character) == c.shown) << character;
    EXPECT_EQ(w.shoot().character_ToUse.get(), c.shown ? &w.object(c.shown) : nullptr);
  }

  struct BeamCase {
    int laser;
    const char* beam;  // nullptr: none
  };
  for (BeamCase c : {BeamCase{0, "beamRed"}, BeamCase{1, "beamGreen"}, BeamCase{2, "beamBlue"},
                     BeamCase{3, "beamPurple"}, BeamCase{4, "beamGold"}, BeamCase{5, nullptr}}) {
    SCOPED_TRACE(c.laser);
    CannonWorld& w = fresh();
    SavedState::SetInt("CurrentLaser", c.laser);
    w.load();
    // Compares addresses: laserToUse has to be the template object itself, not a copy of it. A
    // laser number past the last colour gives null.
    EXPECT_EQ(w.shoot().laserToUse, c.beam ? w.effectTemplate(c.beam) : nullptr);
  }
}

TEST_F(CannonTest, CreationAndSceneStartResetTheirFlags) {
  struct Case {
    const char* scene;
    int designerLastFloor;
    int lastFloor;
  };
  // Level1 and Level21 replace the designer's value, with 5 and 47. A name that is not recognised
  // keeps it, and matching is case-sensitive: "level1" leaves the 8 alone.
  for (Case c : {Case{"Level1", 0, 5}, Case{"Level21", 3, 47}, Case{"Bonus", 3, 3}, Case{"level1", 8, 8}}) {
    SCOPED_TRACE(c.scene);
    CannonWorld& w = fresh(c.scene);
    w.designerLastFloor = c.designerLastFloor;
    // Every static gets a non-zero or true value first, so that a later 0 or false proves a reset
    // and cannot be a leftover default.
    Shoot::missedLeftShots = 2;
    Shoot::missedRightShots = 3;
    Shoot::killStreak = 5;
    Shoot::valueForStars = 4;
    Shoot::diffSoundEffect = true;
    Shoot::enemiesDied = 9;
    w.load();
    EXPECT_EQ(w.shoot().lastFloor, c.lastFloor);
    EXPECT_EQ(Shoot::missedLeftShots, 0);
    EXPECT_EQ(Shoot::missedRightShots, 0);
    EXPECT_EQ(Shoot::killStreak, 5) << "kept until the scene starts";
    // The first frame runs scene start, the second of two reset stages: the missed-shot counters
    // were cleared by load(), while the streak, the stars value and the sound flag last until
    // here.
    w.step();
    EXPECT_EQ(Shoot::killStreak, 0);
    EXPECT_EQ(Shoot::valueForStars, 0);
    EXPECT_FALSE(Shoot::diffSoundEffect);
    EXPECT_EQ(Shoot::enemiesDied, 9) << "counts across levels";
    const engine::RectF area = w.shoot().shootArea;
    EXPECT_EQ(area.position, glm::vec2(0, 0));
    EXPECT_EQ(area.size.x, 1080.0f);
    // 1920 / 1.2 = 1600, so the area covers the lower five sixths of the height at full width.
    EXPECT_FLOAT_EQ(area.size.y, 1920.0f / 1.2f);
  }
}

// ----- the fire clock and the shooting area -----

TEST_F(CannonTest, OnlyTouchesInTheLowerFiveSixthsFire) {
  struct Case {
    glm::vec2 at;
    bool fires;
  };
  // The area is half-open: x = 0 and y = 0 belong to it, x = 1080 and y = 1600 do not. Both sides
  // of each upper edge matter, since an inclusive comparison would let the border pixels fire.
  const Case cases[] = {
      {{0, 0}, true},                              // the area's lower-left corner
      {{1079, 1599}, true},                        // its last pixel
      {{540, 1600}, false},                        // the top sixth starts here
      {{540, 1919}, false}, {{1080, 100}, false},  // right of the screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
    CannonWorld& w = fresh();
    w.start();
    w.world.input().touchDown(0, c.at);
    // 63 frames are enough here because start() has already run one, which makes this the 64th.
    w.step(63, kExactFrame);
    EXPECT_EQ(w.laserShots(), c.fires ? 1u : 0u);
    EXPECT_EQ(w.pulses(), c.fires ? 1u : 0u);
  }
}

TEST_F(CannonTest, OnlyTheFirstFingerCounts) {
  CannonWorld& w = cannon();
  w.start();
  // Finger 0 rests outside the area and finger 1 inside. The clock is ready long before frame 100,
  // so the missing shot shows that a later finger does not stand in for the first.
  w.world.input().touchDown(0, {540, 1800});  // above the area
  w.world.input().touchDown(1, {540, 100});   // inside it
  w.step(100, kExactFrame);
  EXPECT_EQ(w.laserShots(), 0u);
}

TEST_F(CannonTest, AHeldFingerFiresOncePerFireRateWithAPulseEach) {
  CannonWorld& w = cannon();
  w.load();
  w.world.input().touchDown(0, {300, 300});
  w.step(200, kExactFrame);
  std::vector<std::uint64_t> frames;
  for (const engine::PlayRecord* record : w.laserRecords()) frames.push_back(record->frame);
  // The gaps are exactly 64 frames. Restarting the clock on each shot adds no extra frame, and the
  // step size lets the sums reach the fire rate without rounding drift.
  EXPECT_EQ(frames, (std::vector<std::uint64_t>{64, 128, 192}));
  EXPECT_EQ(w.pulses(), 3u);

  // a scene's own fire rate
  CannonWorld& quick = fresh();
  quick.load();
  // fireRate is changed after load() and before the first frame, so the clock must read the field
  // as it runs. The shorter interval fits three shots into 100 frames, where the default allows
  // one.
  quick.shoot().fireRate = 0.5f;
  quick.world.input().touchDown(0, {300, 300});
  quick.step(100, kExactFrame);
  EXPECT_EQ(quick.laserShots(), 3u);
}

TEST_F(CannonTest, AGamePadsSouthButtonIsAFingerHeldInTheArea) {
  CannonWorld& w = cannon();
  w.load();
  w.world.input().pressPadButton(engine::PadButton::South);
  w.step(130, kExactFrame);
  EXPECT_EQ(w.laserShots(), 2u);  // frames 64 and 128, held
  EXPECT_EQ(w.pulses(), 2u) << "the pad's rumble stands in for the phone's buzz";
  w.world.input().releasePadButton(engine::PadButton::South);
  // 130 + 70 = 200 frames, past the 192nd in which a held button would have fired. The clock is
  // therefore ready when both inputs go down below, and a single frame is enough to see the shot.
  w.step(70, kExactFrame);
  EXPECT_EQ(w.laserShots(), 2u);

  // with a finger in the area as well it is still one shot, not two
  w.world.input().pressPadButton(engine::PadButton::South);
  w.world.input().touchDown(0, {300, 300});
  w.step(1, kExactFrame);
  EXPECT_EQ(w.laserShots(), 3u);
  EXPECT_EQ(w.pulses(), 3u);
}

TEST_F(CannonTest, TheSpaceKeyFiresOnTheSameClockWithoutAPulse) {
  CannonWorld& w = cannon();
  w.load();
  auto tapSpace = [&w] {
    w.world.input().pressKey(engine::Key::Space);
    w.step(1, kExactFrame);
    w.world.input().releaseKey(engine::Key::Space);
  };
  w.step(10, kExactFrame);
  tapSpace();  // frame 11: the clock is not ready
  EXPECT_EQ(w.laserShots(), 0u);
  // 10 + 1 + 52 = 63 frames have passed, so the next tap lands in frame 64. The early tap in frame
  // 11 neither fired nor set the clock back.
  w.step(52, kExactFrame);
  tapSpace();  // frame 64
  EXPECT_EQ(w.laserShots(), 1u);
  EXPECT_EQ(w.outline().fillAmount(), 0.0f);
  w.step(1, kExactFrame);
  tapSpace();  // frame 66: the clock starts again from the shot
  EXPECT_EQ(w.laserShots(), 1u);
  EXPECT_EQ(w.pulses(), 0u);
}

TEST_F(CannonTest, ATouchAndTheSpaceKeyInOneFrameAreTwoShots) {
  CannonWorld& w = cannon();
  w.load();
  // One frame short of ready, so both inputs arrive in the very frame the clock comes due. The
  // touch's shot does not use up the key's, and only the touch adds a pulse.
  w.step(63, kExactFrame);
  w.world.input().touchDown(0, {300, 300});
  w.world.input().pressKey(engine::Key::Space);
  w.step(1, kExactFrame);
  EXPECT_EQ(w.laserShots(), 2u);
  EXPECT_EQ(w.pulses(), 1u);
}

TEST_F(CannonTest, SwitchedOffTheCannonNeitherFiresNorRunsItsClock) {
  CannonWorld& w = cannon();
  w.load();
  // 32 frames before the pause and 32 after it make the 64. The 100 frames in between must not
  // count, or the held finger would fire as soon as the component is enabled again.
  w.step(32, kExactFrame);
  w.shoot().setEnabled(false);
  w.world.input().touchDown(0, {300, 300});
  w.step(100, kExactFrame);
  EXPECT_EQ(w.laserShots(), 0u);
  w.shoot().setEnabled(true);
  w.step(31, kExactFrame);
  EXPECT_EQ(w.laserShots(), 0u);
  w.step(1, kExactFrame);
  EXPECT_EQ(w.laserShots(), 1u);
}

// ----- which side the launcher points to -----

TEST_F(CannonTest, SideComesFromTheSignOfTheRotationsZPart) {
  struct Case {
    glm::vec3 euler;
    bool left;
  };
  // What counts is the z component of the rotation quaternion, not the Euler angle: 30 degrees
  // about z gives sin(15°) ≈ 0.26, and even 0.5 degrees gives about 0.004, which is already left.
  const Case cases[] = {
      {{0, 0, 30}, true},   {{0, 0, 0.5f}, true},
      {{0, 0, -30}, false}, {{0, 0, 0}, false},  // z exactly 0 counts as right
      {{40, 0, 0}, false},                       // a turn that leaves z at 0
  };
  CannonWorld& w = cannon();
  w.start();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.z);
    w.canon().transform().setEulerAngles(c.euler);
    w.step();
    EXPECT_EQ(Shoot::LeftSide, c.left);
    EXPECT_EQ(Shoot::RightSide, !c.left);
  }
}

TEST_F(CannonTest, AShotCountsOnTheSideOfThePreviousFrame) {
  CannonWorld& w = cannon();
  w.load();
  w.enemy(0);
  w.canon().transform().setEulerAngles({0, 0, 30});
  w.step(63, kExactFrame);
  ASSERT_TRUE(Shoot::LeftSide);
  // The launcher turns right before frame 64, but LeftSide still holds frame 63's answer when the
  // shot is counted. Firing thus comes before the side update within a frame; swapping the two
  // would move this kill to the right.
  w.canon().transform().setEulerAngles({0, 0, -30});
  w.world.input().touchDown(0, {300, 300});
  w.step(1, kExactFrame);
  EXPECT_EQ(Shoot::LeftEnemyCount, 1);
  EXPECT_EQ(Shoot::RightEnemyCount, 0);
  EXPECT_TRUE(Shoot::RightSide);
  // and the kill became a count within the same frame
  EXPECT_EQ(Shoot::enemiesDied, 1);
  EXPECT_FALSE(w.shoot().dead);
}

TEST_F(CannonTest, AKillBeforeAnySideIsKnownCountsOnNeitherSide) {
  CannonWorld& w = cannon();
  w.load();
  w.enemy(0);
  // Called directly with no frame run, so neither side flag has been set from the rotation yet.
  // The hit still confirms the kill, and killConfirmed stays true because no frame has turned it
  // into a count.
  w.shoot().FireAtomicCanonBlast(w.shoot().gunEndPoint);
  EXPECT_TRUE(game::MoveUpwards::killConfirmed);
  EXPECT_EQ(Shoot::LeftEnemyCount + Shoot::RightEnemyCount, 0);
  EXPECT_FALSE(Shoot::LeftShotHit || Shoot::RightShotHit);
}

// ----- the swing and the laser line -----

TEST_F(CannonTest, SwingSpeedsUpPerMilestoneButPlaysAtOneWithoutAStreak) {
  CannonWorld& w = cannon();
  w.start();
  EXPECT_TRUE(w.swing().getBool("RotateMissile"));
  EXPECT_FLOAT_EQ(w.swing().speed(), 1.0f);

  Shoot::killStreak = 3;
  // The flag is a one-shot request: the next frame adds 0.08 to animeSpeed and clears it. Two
  // milestones give 1 + 0.08 + 0.08 = 1.16.
  Shoot::IncreaseSpeedOfLauncher = true;
  w.step();
  EXPECT_FALSE(Shoot::IncreaseSpeedOfLauncher);
  EXPECT_FLOAT_EQ(w.shoot().animeSpeed, 1.08f);
  EXPECT_FLOAT_EQ(w.swing().speed(), 1.08f);

  Shoot::IncreaseSpeedOfLauncher = true;
  w.step();
  EXPECT_FLOAT_EQ(w.swing().speed(), 1.16f);

  // animeSpeed keeps what was earned; only the speed handed to the animator falls back to 1 while
  // the streak is 0.
  Shoot::killStreak = 0;  // a miss
  w.step();
  EXPECT_FLOAT_EQ(w.swing().speed(), 1.0f);
  EXPECT_FLOAT_EQ(w.shoot().animeSpeed, 1.16f);

  Shoot::killStreak = 1;  // the next streak swings at the raised speed at once
  w.step();
  EXPECT_FLOAT_EQ(w.swing().speed(), 1.16f);

  // a milestone while the streak is 0 still raises the speed for later
  Shoot::killStreak = 0;
  Shoot::IncreaseSpeedOfLauncher = true;
  w.step();
  EXPECT_FLOAT_EQ(w.swing().speed(), 1.0f);
  EXPECT_FLOAT_EQ(w.shoot().animeSpeed, 1.24f);
}

TEST_F(CannonTest, TheLaserLineIsShownExactlyWhenUseLaserIsSet) {
  CannonWorld& w = cannon();
  w.start();
  auto& line = *w.canon().getComponent<engine::LineRenderer>();
  EXPECT_FALSE(line.isDrawn());
  w.shoot().UseLaser = true;
  w.step();
  EXPECT_TRUE(line.isDrawn());
  w.shoot().UseLaser = false;
  w.step();
  EXPECT_FALSE(line.isDrawn());
}

// ----- the outline indicator -----

TEST_F(CannonTest, OutlineTakesTheColourOfTheSavedLaser) {
  struct Case {
    int laser;
    glm::vec4 colour;
  };
  // Laser 6 has no colour of its own, so the outline keeps the one it was designed with. The other
  // values are bytes divided by 255, for example 176 / 255 ≈ 0.69.
  const Case cases[] = {
      {0, glm::vec4(176, 0, 0, 255) / 255.0f},   {1, glm::vec4(0, 176, 0, 255) / 255.0f},
      {2, glm::vec4(0, 80, 176, 255) / 255.0f},  {3, glm::vec4(134, 0, 176, 255) / 255.0f},
      {4, glm::vec4(176, 174, 0, 255) / 255.0f}, {6, weapons_test::kDesignedOutline},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.laser);
    CannonWorld& w = fresh();
    SavedState::SetInt("CurrentLaser", c.laser);
    w.start();
    const glm::vec4 colour = w.outline().color();
    for (int channel = 0; channel < 4; ++channel) EXPECT_FLOAT_EQ(colour[channel], c.colour[channel]);
  }
}

TEST_F(CannonTest, OutlineEmptiesOnAShotAndIsFullEighteenFramesLater) {
  CannonWorld& w = cannon();
  w.load();
  w.step();
  // scene start empties it; the first frame adds a sliver of the ramp
  EXPECT_FLOAT_EQ(w.outline().fillAmount(), weapons_test::kFrame / 18.0f);

  w.world.input().touchDown(0, {300, 300});
  // These steps do not use kExactFrame, so the test waits for the shot instead of naming its
  // frame. The limit of 120 turns a cannon that does not fire into a failed assertion and not an
  // endless loop.
  for (int frame = 0; frame < 120 && w.laserShots() == 0; ++frame) w.step();
  ASSERT_EQ(w.laserShots(), 1u);
  w.world.input().touchUp(0);
  EXPECT_EQ(w.outline().fillAmount(), 0.0f);
  EXPECT_FLOAT_EQ(w.shoot().fill_Time, 1.0f);
  w.step(17);
  EXPECT_LT(w.outline().fillAmount(), 1.0f);
  EXPECT_GT(w.outline().fillAmount(), 0.9f);
  w.step();
  EXPECT_EQ(w.outline().fillAmount(), 1.0f);
}

TEST_F(CannonTest, WithoutAnOutlineTheCannonStillFires) {
  CannonWorld& w = cannon();
  w.load();
  // Removed between creation and the first frame, so scene start and every later frame have to
  // cope without it.
  w.world.destroyNow(w.object("Outline"));
  w.world.input().touchDown(0, {300, 300});
  w.step(64, kExactFrame);
  EXPECT_EQ(w.laserShots(), 1u);
}

// ----- points per kill -----

TEST_F(CannonTest, ManageScorePointsCreatesMissingPointsWithTheirDefaults) {
  struct Case {
    std::string weapon;
    const char* key;  // nullptr: no key is touched
    int saved;        // 0: no saved value
    int points;
  };
  // A saved value wins over the default, and a default is written back when none was saved. Weapon
  // names must match in case: "sonicLauncher" finds no entry, like the empty name, and leaves the
  // 7 as it was.
  const Case cases[] = {
      {"atomicLauncher", "atomicDamage", 0, 10},  {"TripleLauncher", "tripleDamage", 0, 60},
      {"SonicLauncher", "sonicDamage", 0, 100},   {"atomicLauncher", "atomicDamage", 35, 35},
      {"SonicLauncher", "sonicDamage", 140, 140}, {"", nullptr, 0, 7},
      {"sonicLauncher", nullptr, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    CannonWorld& w = fresh();
    // load() without a step, because scene start stores the shown launcher's points itself and
    // could create a key that the HasKey checks below expect to be absent.
    w.load();
    if (c.saved) SavedState::SetInt(c.key, c.saved);
    Shoot::currentWeapon = c.weapon;
    Shoot::scorePoints = 7;
    w.shoot().ManageScorePoints();
    EXPECT_EQ(Shoot::scorePoints, c.points);
    if (c.key) {
      EXPECT_EQ(SavedState::GetInt(c.key, -1), c.points);
    }
    for (const char* other : {"atomicDamage", "tripleDamage", "sonicDamage"})
      if (!c.key || std::string(other) != c.key) {
        EXPECT_FALSE(SavedState::HasKey(other)) << other;
      }
  }
}

TEST_F(CannonTest, SceneStartSetsThePointsOfTheShownLauncher) {
  SavedState::SetInt("currentWeaponIndex", 1);
  CannonWorld& w = cannon();
  w.start();
  EXPECT_EQ(Shoot::scorePoints, 60);
  EXPECT_EQ(SavedState::GetInt("tripleDamage", -1), 60);
}

// ----- the kill-streak banner -----

TEST_F(CannonTest, BannerNamesTheStreakAndKeepsTheLastNameWithoutOne) {
  struct Step {
    int streak;
    const char* banner;
  };
  // One world runs through all steps in order, since a streak of 0 shows whatever came before it.
  // Values above 16 and negative ones share the last text.
  const Step steps[] = {
      {0, ""},  // nothing shown yet
      {1, "FIRST BLOOD!"},
      {2, "DOUBLE KILL!"},
      {3, "TRIPLE KILL!"},
      {0, "TRIPLE KILL!"},  // a miss keeps the last name
      {4, "ULTRA KILL!"},
      {5, "RAMPAGE!"},
      {6, "KILLING SPREE!"},
      {7, "DOMINATING!"},
      {8, "MEGA KILL!"},
      {9, "UNSTOPABBLE!"},
      {10, "WICKED SICK!"},
      {11, "MONSTER KILL!"},
      {12, "GODLIKE!"},
      {13, "BEYOND GODLIKE!"},
      {14, "BOYAKAAA!"},
      {15, "THIS IS MADNESS!"},
      {16, "CRAZY MOTHER F*****!"},
      {17, "SAY WHAT..."},
      {-2, "SAY WHAT..."},
      {40, "SAY WHAT..."},
      {1, "FIRST BLOOD!"},
  };
  CannonWorld& w = cannon();
  w.start();
  for (const Step& s : steps) {
    SCOPED_TRACE(s.streak);
    Shoot::killStreak = s.streak;
    w.step();
    EXPECT_EQ(w.banner().text(), s.banner);
    EXPECT_EQ(w.shoot().killStreakName, s.banner);
  }
  EXPECT_EQ(w.bannerAnimator().triggerSetCount("displayKillStreak"), 0) << "no kill was confirmed";
}

TEST_F(CannonTest, BannerPlaysInEveryFrameWhileAKillAwaitsItsCount) {
  CannonWorld& w = cannon();
  w.start();
  // Set by hand with no enemy in the scene, so it stays true and the trigger is set once per
  // frame, three times in all. A boss kill uses its own flag and adds nothing, leaving the count
  // at 3.
  game::MoveUpwards::killConfirmed = true;
  w.step(3);
  EXPECT_EQ(w.bannerAnimator().triggerSetCount("displayKillStreak"), 3);
  game::MoveUpwards::killConfirmed = false;
  game::MoveUpwards::bossKillConfirmed = true;
  w.step(3);
  EXPECT_EQ(w.bannerAnimator().triggerSetCount("displayKillStreak"), 3);
}

}  // namespace
