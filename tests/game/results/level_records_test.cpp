#include <string>

#include "game/enemies/game_over_manager.h"
#include "game/results/manager.h"
#include "results_rig.h"

namespace {

using namespace results_test;
using engine::SavedState;

// A level's kill streaks, frame by frame, and its end.
struct LevelEnd {
  const char* name;
  std::vector<int> streaks;  // the streak in successive frames
  int score;
  bool lost;                                 // ended in a game over, else won
  int storedBest, storedHigh, storedDeaths;  // -1: not stored
  int best, high, deaths;                    // afterwards; deaths -1: still not stored
};

TEST_F(ResultsTest, ALevelsEndRaisesTheBestStreakAndTheHighScoreAndAGameOverCountsADeath) {
  const LevelEnd runs[] = {
      {"a first win", {1, 2, 3, 12}, 1260, false, -1, -1, -1, 12, 1260, -1},
      {"a streak broken by a miss keeps its best", {1, 2, 7, 0, 1, 3}, 400, false, 5, 100, -1, 7, 400, -1},
      {"better records stay", {1, 4}, 300, false, 20, 5000, 2, 20, 5000, 2},
      {"a game over", {1, 2, 0}, 90, true, -1, -1, -1, 2, 90, 1},
      {"a game over adds to the deaths", {1}, 10, true, 3, 500, 4, 3, 500, 5},
  };
  for (const LevelEnd& r : runs) {
    SCOPED_TRACE(r.name);
    SavedState::OpenInMemory();
    game::resetSharedRunFlags();
    if (r.storedBest >= 0) SavedState::SetInt("bestKillStreak", r.storedBest);
    if (r.storedHigh >= 0) SavedState::SetInt("highScore", r.storedHigh);
    if (r.storedDeaths >= 0) SavedState::SetInt("totalDeaths", r.storedDeaths);
    load();
    run(1);
    for (int streak : r.streaks) {
      game::Shoot::killStreak = streak;
      run(1);
    }
    game::Manager::scoreValue = r.score;
    EXPECT_EQ(SavedState::HasKey("highScore"), r.storedHigh >= 0) << "nothing before the level ends";
    // the end's flag stays raised frame after frame: the records and the death count once
    for (int frame = 0; frame < kSecond; ++frame) {
      (r.lost ? game::GameOverManager::gameOver : game::MoveUpwards::levelCompleted) = true;
      run(1);
    }
    EXPECT_EQ(SavedState::GetInt("bestKillStreak", -1), r.best);
    EXPECT_EQ(SavedState::GetInt("highScore", -1), r.high);
    EXPECT_EQ(SavedState::GetInt("totalDeaths", -1), r.deaths);
  }
}

TEST_F(ResultsTest, ALevelLeftBeforeItEndsRecordsNothing) {
  load();
  run(1);
  game::Shoot::killStreak = 9;
  game::Manager::scoreValue = 700;
  run(kSecond);
  load("LevelSelect");
  for (const char* key : {"bestKillStreak", "highScore", "totalDeaths"}) EXPECT_FALSE(SavedState::HasKey(key)) << key;
}

}  // namespace
