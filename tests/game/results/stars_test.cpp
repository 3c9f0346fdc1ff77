#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/results/manager.h"
#include "results_rig.h"

namespace {

using namespace results_test;
using engine::SavedState;

TEST_F(ResultsTest, MissedShotsDecideTheStars) {
  const struct {
    int misses;
    int stars;
  } cases[] = {{0, 3}, {2, 3}, {3, 2}, {4, 2}, {5, 1}, {9, 1}, {10, 0}, {25, 0}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("misses " + std::to_string(c.misses));
    SavedState::OpenInMemory();
    // an earlier, better result is overwritten by the latest one
    SavedState::SetInt("stars_lvl3", 3);
    load();
    run(1);  // the fire control's scene start zeroes the count
    game::Shoot::valueForStars = c.misses;
    runWon(kSecond * 6);
    EXPECT_EQ(SavedState::GetInt("stars_lvl3", -1), c.stars);
    EXPECT_EQ(stars().finnalNumOfStars, c.stars);
    EXPECT_EQ(stars().value, c.misses);
    EXPECT_EQ(litStars(), c.stars);
    EXPECT_EQ(component<engine::Animator>("Stars").triggerSetCount("star") > 0, c.stars >= 1);
    EXPECT_EQ(component<engine::Animator>("Stars").triggerSetCount("star2") > 0, c.stars >= 3);
    EXPECT_FALSE(SavedState::HasKey("stars_lvl4")) << "only the scene's own level";
  }
}

TEST_F(ResultsTest, EveryLevelStoresItsOwnStarsTheFirstAndTheLastIncluded) {
  for (int level : {1, 12, 21}) {
    const std::string scene = "Level" + std::to_string(level);
    SCOPED_TRACE(scene);
    SavedState::OpenInMemory();
    load(scene);
    run(1);  // the fire control's scene start zeroes the count
    game::Shoot::valueForStars = 0;
    runWon(kSecond * 6);
    EXPECT_EQ(SavedState::GetInt("stars_lvl" + std::to_string(level), -1), 3);
    for (int other = 1; other <= 21; ++other) {
      if (other != level) {
        EXPECT_FALSE(SavedState::HasKey("stars_lvl" + std::to_string(other))) << other;
      }
    }
  }
}

TEST_F(ResultsTest, TheEarnedStarsAreStoredAtOnceAndFillOneASecondEachSoundingOnce) {
  const struct {
    int misses;
    int finalStars;
  } cases[] = {{1, 3}, {4, 2}, {7, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("misses " + std::to_string(c.misses));
    SavedState::OpenInMemory();
    const std::size_t soundsBefore = plays("_getStar");
    load();
    run(1);  // the fire control's scene start zeroes the count
    game::Shoot::valueForStars = c.misses;
    runWon(1);
    EXPECT_EQ(SavedState::GetInt("stars_lvl3", -1), c.finalStars) << "stored in the first frame of the won state";
    // the fill is the show: the first star 3 s into the won state (a second
    // after the award), then one a second
    runWon(kSecond * 2 + 2);
    EXPECT_EQ(litStars(), 0);
    // the first award (2 s in) saves the store: the won level's every result is on disk
    const std::vector<std::string> unsaved = SavedState::UnsavedKeys();
    for (const char* key : {"stars_lvl3", "a3", "coins", "bestKillStreak", "highScore"})
      EXPECT_EQ(std::count(unsaved.begin(), unsaved.end(), key), 0) << key;
    for (int second = 3; second <= 6; ++second) {
      SCOPED_TRACE(second);
      runWon(kSecond);
      EXPECT_EQ(litStars(), std::min(second - 2, c.finalStars));
      EXPECT_EQ(SavedState::GetInt("stars_lvl3", -1), c.finalStars);
    }
    EXPECT_EQ(plays("_getStar") - soundsBefore, static_cast<std::size_t>(c.finalStars));
    EXPECT_TRUE(world().log().contains("Number of stars: " + std::to_string(c.finalStars)));
  }
}

TEST_F(ResultsTest, ALevelLeftAtOnceKeepsEveryStarItEarned) {
  const struct {
    int misses;
    int stars;
  } cases[] = {{0, 3}, {3, 2}, {6, 1}, {12, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("misses " + std::to_string(c.misses));
    SavedState::OpenInMemory();
    SavedState::SetInt("stars_lvl3", 1);  // an earlier result, better or worse, is replaced
    load();
    run(1);
    game::Shoot::valueForStars = c.misses;
    runWon(kSecond / 2);
    load("LevelSelect");
    EXPECT_EQ(SavedState::GetInt("stars_lvl3", -1), c.stars);
  }
}

// Each star is on disk as it is awarded, not only at the next save: a
// player who kills the game on the won screen keeps what was shown.
TEST_F(ResultsTest, EachAwardedStarIsSavedAtOnce) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("liftsiege-stars-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  ASSERT_EQ(SavedState::Open(folder / "store.sqlite").outcome, engine::OpenReport::Outcome::Created);
  load();
  run(1);
  game::Shoot::valueForStars = 0;
  for (int second = 1; second <= 6; ++second) {
    SCOPED_TRACE(second);
    runWon(kSecond);
    const std::vector<std::string> unsaved = SavedState::UnsavedKeys();
    EXPECT_EQ(std::find(unsaved.begin(), unsaved.end(), "stars_lvl3"), unsaved.end());
  }
  EXPECT_EQ(SavedState::GetInt("stars_lvl3", -1), 3);
  SavedState::Close();
  std::filesystem::remove_all(folder);
}

TEST_F(ResultsTest, PlaySoundPlaysTheStarSoundOnceASecond) {
  load();
  const struct {
    int starNum;
    std::size_t plays;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.starNum);
    const std::size_t before = plays("_getStar");
    stars().startRoutine(stars().PlaySound(c.starNum));
    run(kSecond - 1);
    EXPECT_EQ(plays("_getStar"), before) << "nothing in the first second";
    run(kSecond * 4);
    EXPECT_EQ(plays("_getStar") - before, c.plays);
  }
}

}  // namespace

namespace {

using namespace results_test;
using engine::SavedState;

TEST_F(ResultsTest, TheNextLevelIsJudgedOnItsOwnShots) {
  // the player leaves a won level in the middle of its showcase...
  load();
  game::Manager::scoreValue = 100;
  run(1);
  runWon(kSecond * 7 + 5);
  ASSERT_EQ(SavedState::GetInt("stars_lvl3"), 3);
  ASSERT_EQ(SavedState::GetInt("coins"), 20);
  const std::size_t starSounds = plays("_getStar");

  // ... and plays the next one: nothing is awarded before it is won
  game::MoveUpwards::levelCompleted = false;
  load("Level4");
  game::Manager::scoreValue = 0;
  run(kSecond * 4);
  EXPECT_FALSE(SavedState::HasKey("stars_lvl4"));
  EXPECT_EQ(plays("_getStar"), starSounds);
  EXPECT_EQ(litStars(), 0);

  game::Shoot::valueForStars = 6;
  game::Manager::scoreValue = 50;
  runWon(kSecond * 6);
  EXPECT_EQ(SavedState::GetInt("stars_lvl4"), 1);
  EXPECT_EQ(SavedState::GetInt("coins"), 20 + 10);
}

}  // namespace
