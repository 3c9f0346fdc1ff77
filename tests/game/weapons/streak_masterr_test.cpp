/*
 * Runs the streak meter inside loaded level scenes and checks its thresholds, its animator stages
 * and the numbers it shows. A test starts a scene by name, writes the static Shoot::killStreak and
 * steps a frame; the meter picks the value up in that step and passes it on to the animator,
 * slider and texts. Because the streak is static, it outlives a scene change and has to be set
 * back by hand.
 */
#include <array>
#include <string>
#include <vector>

#include "../results/score_hud_world.h"
#include "engine/ui/image.h"
#include "game/weapons/shoot.h"

namespace {

using game::Shoot;
using results_test::ScoreHudWorld;

class StreakMeterTest : public ScoreHudWorld {
 protected:
  engine::Animator& stages() { return animator("StreakMaster"); }
  engine::Slider& slider() { return *object("StreakMaster").getComponent<engine::Slider>(); }
  /// The stage trigger set in one frame at this streak; "" for none.
  std::string triggerAt(int streak) {
    // Clears the counts first, so that only triggers set during the one step below are seen.
    stages().resetTriggerCounts();
    Shoot::killStreak = streak;
    step();
    std::string set;
    // The names are joined, so two triggers set in one frame would give "streak1streak2" and match
    // no expected value.
    for (const char* name : {"streak1", "streak2", "streak3"})
      if (stages().triggerSetCount(name) > 0) set += name;
    return set;
  }
};

struct ThresholdCase {
  const char* scene;
  int a, b, c;
};

TEST_F(StreakMeterTest, EachLevelWithARowGetsItsThresholdsAtSceneStartAndOthersKeepZero) {
  const std::vector<ThresholdCase> cases = {
      {"Level1", 5, 8, 10},   {"Level2", 9, 12, 14}, {"Level4", 19, 24, 26},
      {"Level6", 29, 34, 36}, {"Level7", 0, 0, 0},   {"Tower", 0, 0, 0},
  };
  for (const ThresholdCase& c : cases) {
    SCOPED_TRACE(c.scene);
    start(c.scene);
    EXPECT_EQ(meter().a, c.a);
    EXPECT_EQ(meter().b, c.b);
    EXPECT_EQ(meter().c, c.c);
  }
}

TEST_F(StreakMeterTest, ANameWithoutARowLeavesTheThresholdsAsTheyAre) {
  start("Level1");
  // Moves the thresholds off Level1's 5, 8, 10, so a later fallback to the scene's own row would
  // show as well as a reset to zero.
  meter().SetAmountOfEfficiency("Level3");
  EXPECT_EQ(meter().a, 13);
  // The lookup is exact: other case, a trailing space or an empty name finds no row.
  for (const char* name : {"Level7", "level3", "Level3 ", ""}) {
    meter().SetAmountOfEfficiency(name);
    EXPECT_EQ(meter().a, 13) << '"' << name << '"';
    EXPECT_EQ(meter().b, 16);
    EXPECT_EQ(meter().c, 20);
  }
}

TEST_F(StreakMeterTest, TheStageFollowsTheStreakAgainstLevel1sThresholds) {
  // Level1: a 5, b 8, c 10
  struct Case {
    int streak;
    const char* trigger;
    const char* state;
  };
  // The rows share one running scene and their order matters, since each starts from the state the
  // last one left. A threshold counts once it is reached, and only the highest one reached sets
  // its trigger: 8 meets both a and b but gives "streak2" alone.
  const std::vector<Case> cases = {
      {0, "", "Calm"},
      {4, "", "Calm"},
      {5, "streak1", "Stage1"},
      {7, "streak1", "Stage1"},
      {8, "streak2", "Stage2"},
      {9, "streak2", "Stage2"},
      {10, "streak3", "Stage3"},
      {25, "streak3", "Stage3"},
      // after a miss no stage is set: the meter keeps the last one
      {0, "", "Stage3"},
      {6, "streak1", "Stage1"},
  };
  start("Level1");
  for (const Case& c : cases) {
    EXPECT_EQ(triggerAt(c.streak), c.trigger) << "streak " << c.streak;
    EXPECT_EQ(stages().currentState(), c.state) << "streak " << c.streak;
  }
}

TEST_F(StreakMeterTest, WithZeroThresholdsTheLastStageIsSetEveryFrame) {
  start("Tower");
  // Any streak from 0 up reaches all three zero thresholds, so the highest stage wins even without
  // a kill.
  for (int streak : {0, 1, 3, 0}) EXPECT_EQ(triggerAt(streak), "streak3") << streak;
  EXPECT_EQ(stages().currentState(), "Stage3");
}

TEST_F(StreakMeterTest, TheStagesLookDifferent) {
  start("Level1");
  std::vector<glm::vec4> fills;
  std::vector<std::array<bool, 2>> glows;
  for (int streak : {0, 5, 8, 10}) {
    triggerAt(streak);
    step();  // the pose is written when the state begins
    fills.push_back(object("Fill").getComponent<engine::Image>()->color());
    glows.push_back({object("GlowWarm").activeSelf(), object("GlowHot").activeSelf()});
  }
  // Compares each pair once, so no two of the four fill colours may be equal.
  for (std::size_t i = 0; i < fills.size(); ++i)
    for (std::size_t j = i + 1; j < fills.size(); ++j) EXPECT_NE(fills[i], fills[j]) << i << " and " << j;
  // In order calm, stage 1, stage 2, stage 3: the first two differ by fill colour only.
  const std::vector<std::array<bool, 2>> expectedGlows = {{false, false}, {false, false}, {true, false}, {false, true}};
  EXPECT_EQ(glows, expectedGlows);
}

TEST_F(StreakMeterTest, TheMeterShowsTheStreakAndTheLongestOfTheLevel) {
  // Set before the start, because the scene's enemy count becomes the longest possible streak and
  // the slider's maximum.
  enemies = 14;
  start("Level1");
  EXPECT_EQ(meter().maxStreak, 14);
  EXPECT_EQ(slider().maxValue(), 14.0f);
  struct Case {
    int streak, longest;
  };
  // The longest streak only rises: after 3 it stays 3 through 0 and 2, then follows 6.
  for (const Case& c : std::vector<Case>{{1, 1}, {3, 3}, {0, 3}, {2, 3}, {6, 6}}) {
    Shoot::killStreak = c.streak;
    step();
    EXPECT_EQ(slider().value(), static_cast<float>(c.streak));
    EXPECT_EQ(text("StreakNumber").text(), std::to_string(c.streak));
    EXPECT_EQ(text("LongestStreak").text(), "Streak: " + std::to_string(c.longest));
  }

  enemies = 4;
  // Keeps the 6 of the last row out of the new level's longest streak.
  Shoot::killStreak = 0;
  start("Level2");
  EXPECT_EQ(meter().longestStreakValue, 0);
  EXPECT_EQ(text("LongestStreak").text(), "Streak: 0") << "the next level starts over";
  EXPECT_EQ(slider().maxValue(), 4.0f);
}

}  // namespace
