/*
 * Drives the streak and score logic through static fields of Shoot, Manager and audioManager, then
 * reads back points, texts, trigger counts and saved values. A test stores its keys, calls start()
 * to load a scene and run its first frame, then changes a static and steps. Statics outlive a
 * scene load, so the tests that loop over cases call resetSharedRunFlags before each new start().
 */
#include <set>
#include <vector>

#include "game/audio/audio_manager.h"
#include "game/weapons/shoot.h"
#include "score_hud_world.h"

namespace {

using engine::SavedState;
using game::Manager;
using game::Shoot;
using results_test::ScoreHudWorld;

class ManagerTest : public ScoreHudWorld {
 protected:
  /// Raises the streak to `streak` (the kills themselves are the fire
  /// control's) and runs a frame; true when the points doubled in it.
  bool reach(int streak) {
    const int before = Shoot::scorePoints;
    Shoot::killStreak = streak;
    step();
    // Zero doubled is still zero, so without the second condition a frame with no points at all
    // would count as a doubling.
    return Shoot::scorePoints == before * 2 && before != 0;
  }
  // Called before each frame, so a flag found raised afterwards was raised in that frame and is
  // not left from an earlier milestone.
  void lowerExtraFlags() {
    game::audioManager::multiply = false;
    Shoot::IncreaseSpeedOfLauncher = false;
    Shoot::diffSoundEffect = false;
  }
};

// The index goes into currentWeaponIndex and baseKey holds that launcher's base points; extraFlags
// tells whether a doubling also raises the three flags.
struct LauncherCase {
  int weaponIndex;
  const char* baseKey;
  std::set<int> milestones;
  bool extraFlags;
};

const std::vector<LauncherCase> kLaunchers = {
    {0, "atomicDamage", {2, 4, 6, 8, 10, 14, 18, 22, 26, 30, 35, 40}, true},
    {1, "tripleDamage", {2, 4, 6, 8, 10}, false},
    {2, "sonicDamage", {2, 4, 6, 8, 10}, false},
};

TEST_F(ManagerTest, EachLauncherDoublesThePointsAtItsOwnMilestonesOnly) {
  for (const LauncherCase& c : kLaunchers) {
    SCOPED_TRACE(c.baseKey);
    // The saved store is not reopened here, so the keys of earlier launchers stay in it and only
    // the index decides which base is taken.
    game::resetSharedRunFlags();
    SavedState::SetInt("currentWeaponIndex", c.weaponIndex);
    SavedState::SetInt(c.baseKey, 10);
    start();
    EXPECT_EQ(Shoot::scorePoints, 10) << "a streak of 0 takes the stored base";
    EXPECT_EQ(text("MultiplyIndicator").text(), "x2");
    // Runs one past the last milestone of 40. It starts at 1 because a streak of 0 puts the points
    // back to the base.
    for (int streak = 1; streak <= 41; ++streak) {
      lowerExtraFlags();
      const bool doubled = reach(streak);
      const bool milestone = c.milestones.count(streak) > 0;
      EXPECT_EQ(doubled, milestone) << "streak " << streak;
      const bool raised = milestone && c.extraFlags;
      EXPECT_EQ(game::audioManager::multiply, raised) << "streak " << streak;
      EXPECT_EQ(Shoot::IncreaseSpeedOfLauncher, raised) << "streak " << streak;
      EXPECT_EQ(Shoot::diffSoundEffect, raised) << "streak " << streak;
    }
    EXPECT_EQ(animator("MultiplyIndicator").triggerSetCount("multiply"), static_cast<int>(c.milestones.size()));
    // Each doubling is a shift by one: 12 milestones give 10 << 12 = 40960, and 5 give 10 << 5 =
    // 320.
    EXPECT_EQ(Shoot::scorePoints, 10 << c.milestones.size());
  }
}

TEST_F(ManagerTest, AMilestoneDoublesOncePerSceneAndAgainInTheNextOne) {
  SavedState::SetInt("currentWeaponIndex", 0);
  SavedState::SetInt("atomicDamage", 10);
  start();
  EXPECT_TRUE(reach(2));
  EXPECT_EQ(Shoot::scorePoints, 20);
  step(5);  // the streak holds at 2: no second doubling
  EXPECT_EQ(Shoot::scorePoints, 20);
  // The result is ignored, since this frame drops the points from 20 back to the base of 10.
  reach(0);  // a miss
  EXPECT_EQ(Shoot::scorePoints, 10);
  EXPECT_FALSE(reach(2)) << "the milestone of 2 was used in this level";
  EXPECT_TRUE(reach(4));

  Shoot::killStreak = 0;  // as the fire control does at scene start
  start("Level2");
  EXPECT_EQ(Shoot::scorePoints, 10);
  EXPECT_TRUE(reach(2)) << "a new scene has fresh milestones";
}

TEST_F(ManagerTest, AnIndexWithoutALauncherChangesNothing) {
  SavedState::SetInt("currentWeaponIndex", 3);
  SavedState::SetInt("atomicDamage", 10);
  // Seven is neither zero nor the stored base of 10, so a reset and a loaded base would both show.
  Shoot::scorePoints = 7;
  start();
  EXPECT_FALSE(reach(2));
  EXPECT_EQ(Shoot::scorePoints, 7);
  EXPECT_EQ(text("MultiplyIndicator").text(), "");
  EXPECT_EQ(animator("MultiplyIndicator").triggerSetCount("multiply"), 0);
}

TEST_F(ManagerTest, TheScoreStartsAtZeroAndThePopUpWaitsHidden) {
  // A score left over from an earlier run, which the scene start has to clear.
  Manager::scoreValue = 250;
  start();
  EXPECT_EQ(Manager::scoreValue, 0);
  EXPECT_FALSE(object("HitScore").activeSelf());
}

// The hit flags set before one frame, the object whose position the pop-up must take, and the
// state RightShotHit must have after that frame.
struct SideCase {
  const char* name;
  bool leftHit, rightHit;
  const char* shownAt;
  bool rightStillRaised;
};

TEST_F(ManagerTest, ThePopUpShowsOnTheSideOfTheLastHit) {
  const std::vector<SideCase> cases = {
      {"left", true, false, "LeftPosForScoreTxt", false},
      {"right", false, true, "RightPosForScoreTxt", false},
      // one flag a frame: the left one first, the right one waits
      {"both", true, true, "LeftPosForScoreTxt", true},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(c.name);
    game::resetSharedRunFlags();
    // No weapon index is stored here; the "+10" below shows that atomicDamage then supplies the
    // points.
    SavedState::SetInt("atomicDamage", 10);
    start();
    Shoot::LeftShotHit = c.leftHit;
    Shoot::RightShotHit = c.rightHit;
    Manager::activateScorePoints = true;
    step();
    EXPECT_FALSE(Shoot::LeftShotHit);
    EXPECT_EQ(Shoot::RightShotHit, c.rightStillRaised);
    EXPECT_FALSE(Manager::activateScorePoints);
    EXPECT_TRUE(game::audioManager::scoreEffect);
    engine::Object& popUp = object("HitScore");
    EXPECT_TRUE(popUp.activeSelf());
    EXPECT_EQ(popUp.transform().position(), object(c.shownAt).transform().position());
    EXPECT_EQ(text("HitScoreText").text(), "+10");
    EXPECT_EQ(animator("HitScoreText").triggerSetCount("score"), 1);
  }
}

TEST_F(ManagerTest, ThePopUpHidesItselfWhenItsAnimationEnds) {
  SavedState::SetInt("atomicDamage", 10);
  start();
  Shoot::RightShotHit = true;
  Manager::activateScorePoints = true;
  step();
  ASSERT_TRUE(object("HitScore").activeSelf());
  // At 1/60 s a frame this is half a second; the 40 frames after it bring the total to about 1.17
  // s, so the animation has to end between the two checks.
  step(30);
  EXPECT_TRUE(object("HitScore").activeSelf()) << "still rising";
  step(40);
  EXPECT_FALSE(object("HitScore").activeSelf());

  Manager::activateScorePoints = true;  // the next kill shows it again
  // No hit flag is set this time: the request alone brings the pop-up back.
  step();
  EXPECT_TRUE(object("HitScore").activeSelf());
}

TEST_F(ManagerTest, LastSceneKeepsTheLevelStartedLast) {
  start("Level4");
  EXPECT_EQ(SavedState::GetString("lastScene"), "Level4");
  start("Level1");
  EXPECT_EQ(SavedState::GetString("lastScene"), "Level1");
  EXPECT_EQ(manager().lastScene, "Level1");
  start("Level1");
  EXPECT_EQ(SavedState::GetString("lastScene"), "Level1") << "a replay keeps it";
}

}  // namespace
