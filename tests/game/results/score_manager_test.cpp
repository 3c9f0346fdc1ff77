/*
 * Checks how the run score becomes coins and when they are credited. A test writes
 * Manager::scoreValue and steps the world; the texts and the static score and coins follow, and
 * the won state adds the coins times the colour's factor to the saved "coins". The credit comes in
 * the first won frame, while the display changes to the bonus only after 4 s, so the two are
 * checked at different times.
 */
#include <string>

#include "game/results/manager.h"
#include "results_rig.h"

namespace {

using namespace results_test;
using engine::SavedState;

TEST_F(ResultsTest, ScoreTextsAndCoinsFollowTheRunScore) {
  load();
  // Five points make one coin, rounded down: 4 gives 0, 5 gives 1 and 123 gives 24.
  const struct {
    int score;
    int coins;
  } cases[] = {{0, 0}, {4, 0}, {5, 1}, {123, 24}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    game::Manager::scoreValue = c.score;
    run(1);
    // The running text has two spaces after the colon, the won screen's text only one.
    EXPECT_EQ(text("ScoreText"), "Score:  " + std::to_string(c.score));
    EXPECT_EQ(text("WinScoreText"), "Score: " + std::to_string(c.score));
    EXPECT_EQ(game::ScoreManager::Score, c.score);
    EXPECT_EQ(game::ScoreManager::coins, c.coins);
  }
  // Asks for the key and not its value, so even a written zero would fail.
  EXPECT_FALSE(SavedState::HasKey("coins")) << "nothing is credited before the win";
}

TEST_F(ResultsTest, CoinsAreCreditedOncePerSceneWithTheBonus) {
  SavedState::SetInt("coins", 50);
  // Colour 4 has a factor of 10, so a score of 123 credits 24 * 10 = 240 on top of the 50.
  SavedState::SetInt("CurrentLaser", 4);
  load();
  game::Manager::scoreValue = 123;
  runWon(1);
  EXPECT_EQ(SavedState::GetInt("coins"), 50 + 240) << "in the first frame, before the screen shows the bonus";
  runWon(kSecond * 6);
  game::MoveUpwards::levelCompleted = false;
  run(1);
  EXPECT_FALSE(game::ScoreManager::trigger) << "lowered once handled";
  EXPECT_EQ(SavedState::GetInt("coins"), 50 + 240);
  EXPECT_EQ(score().firstTry, 1);

  // the next won level credits its own coins, once again
  load("Level4");
  // 40 points make 8 coins, and 8 * 10 adds 80, for a purse of 370.
  game::Manager::scoreValue = 40;
  runWon(kSecond);
  EXPECT_EQ(SavedState::GetInt("coins"), 50 + 240 + 80);
}

TEST_F(ResultsTest, APurseThatWouldPassTheLargestNumberStaysThere) {
  // The first case earns 20,000,000 * 10 = 200,000,000, which fits by itself but not on top of the
  // purse, so only the credit is capped. The second earns 100,000,000 * 100,000, so the shown
  // amount is capped too.
  const struct {
    const char* name;
    int purse, boost, score;
    int credited, shown;
  } cases[] = {
      {"the sum passes it", 2'000'000'000, 10, 100'000'000, 2'147'483'647, 200'000'000},
      {"the bonus alone passes it", 0, 100'000, 500'000'000, 2'147'483'647, 2'147'483'647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SavedState::OpenInMemory();
    SavedState::SetInt("coins", c.purse);
    SavedState::SetInt("CurrentLaser", 4);
    SavedState::SetInt("goldenBoost", c.boost);
    load();
    game::Manager::scoreValue = c.score;
    // The display still shows the plain coins at frame 128 and turns at frame 129.
    runWon(kSecond * 4 + 1);
    EXPECT_EQ(SavedState::GetInt("coins"), c.credited);
    EXPECT_EQ(text("CoinsWithBonus"), std::to_string(c.shown));
  }
}

TEST_F(ResultsTest, TheBonusFactorComesFromTheSelectedColour) {
  // A stored boost replaces the colour's own factor, as with purple going from 8 to 12. An index
  // outside the colours gives 1 and ignores redBoost.
  const struct {
    const char* name;
    int laser;  // -1: not stored
    const char* boostKey;
    int boost;  // 0: not stored
    int factor;
  } cases[] = {
      {"nothing stored: red", -1, nullptr, 0, 1},
      {"red", 0, nullptr, 0, 1},
      {"red, upgraded", 0, "redBoost", 3, 3},
      {"green", 1, nullptr, 0, 4},
      {"blue", 2, nullptr, 0, 6},
      {"purple", 3, nullptr, 0, 8},
      {"purple, upgraded", 3, "purpleBoost", 12, 12},
      {"golden", 4, nullptr, 0, 10},
      {"out of range", 9, "redBoost", 3, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SavedState::OpenInMemory();
    game::resetSharedRunFlags();
    // Every case logs the same "before bonus: 24", so a line kept from the previous case would
    // satisfy the check.
    world().log().clearCaptured();
    if (c.laser >= 0) SavedState::SetInt("CurrentLaser", c.laser);
    if (c.boostKey) SavedState::SetInt(c.boostKey, c.boost);
    load();
    game::Manager::scoreValue = 123;

    // the won sequence raises the trigger, the score handles it in the same frame
    runWon(1);
    EXPECT_EQ(text("CoinsText"), "24");
    EXPECT_TRUE(world().log().contains("before bonus: 24"));
    // True for red both stored and by default, but not for index 9, although its factor is 1 as
    // well.
    EXPECT_EQ(world().log().contains("red boost!!"), c.laser <= 0);
    EXPECT_TRUE(object("CoinsText").activeSelf());
    EXPECT_EQ(text("CoinsWithBonus"), "");

    // 4 s later the display turns to the coins with the bonus
    runWon(kSecond * 4 - 1);
    EXPECT_TRUE(object("CoinsText").activeSelf());
    runWon(1);
    EXPECT_FALSE(object("CoinsText").activeSelf());
    EXPECT_TRUE(object("CoinsWithBonus").activeSelf());
    EXPECT_EQ(text("BonusText"), "x " + std::to_string(c.factor));
    EXPECT_EQ(text("CoinsWithBonus"), std::to_string(24 * c.factor));
    EXPECT_TRUE(world().log().contains("after bonus: " + std::to_string(24 * c.factor)));
    EXPECT_GE(triggers("Bonus", "bonus"), 1);
    EXPECT_EQ(SavedState::GetInt("coins"), 24 * c.factor) << "the coins shown are the coins credited";
  }
}

TEST_F(ResultsTest, ALevelLeftWithoutWinningCreditsNothing) {
  load();
  // Would be worth 100 coins, the number searched for in the log below.
  game::Manager::scoreValue = 500;
  // Longer than the 4 s wait of the won screen, so a credit that was merely delayed would also be
  // caught.
  run(kSecond * 5);
  load("LevelSelect");
  EXPECT_FALSE(SavedState::HasKey("coins"));
  EXPECT_FALSE(world().log().contains("before bonus: 100"));
}

}  // namespace
