/*
 * Checks the statistics that the main menu computes and shows. Each test fills the in-memory
 * store, starts the menu for a second, then compares the text rows and the keys written back. The
 * order matters, because missing keys, ratios and the level cap are expected to be settled during
 * that start. The last test covers the timing of the panel that holds the rows.
 */
#include "game/results/game_stats.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/ui/text.h"
#include "game/state/shared_run_flags.h"
#include "scenes/scene_table.h"

namespace {

using engine::SavedState;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kMainMenu = 1;

class Statistics : public testing::Test {
 protected:
  void SetUp() override {
    game::resetSharedRunFlags();
    SavedState::OpenInMemory();
  }

  // Whatever the statistics should pick up has to be stored before this call. Sixty steps of 1/60
  // make one second.
  void startMenu() {
    ASSERT_TRUE(world.loadSceneNow(kMainMenu));
    for (int i = 0; i < 60; ++i) world.step(kDt);
  }

  // Row names are object names without their ending: "Accuracy" reads the object "AccuracyText".
  // Inactive objects are searched too, because the panel is hidden until it is opened.
  std::string shown(const std::string& row) {
    engine::Object* object = world.findIncludingInactive(row + "Text");
    EXPECT_NE(object, nullptr) << row;
    return object ? object->getComponent<engine::Text>()->text() : "";
  }

  // Declared before the world, which is given its address: members are destroyed in reverse order,
  // so the table outlives the world.
  engine::SceneTable table = scenes::makeSceneTable();
  engine::World world{&table, engine::World::Options{.echoLog = false}};
};

// The level row is the exception to the zeros because it follows the unlock count in "a3", here 4.
TEST_F(Statistics, AFirstStartWritesEveryKeyAndShowsZerosButTheLevel) {
  SavedState::SetInt("a3", 4);
  startMenu();
  for (const char* key : {"totalKills", "totalDeaths", "killDeathRatio", "totalHits", "totalMisses", "accuracy",
                          "currentLevelIndex", "bestKillStreak", "highScore"})
    EXPECT_TRUE(SavedState::HasKey(key)) << key;
  EXPECT_EQ(SavedState::GetInt("currentLevelIndex"), 4);
  for (const char* row : {"TotalKills", "TotalDeaths", "KillDeathRatio", "TotalHits", "TotalMisses", "Accuracy",
                          "BestKillStreak", "HighScore"})
    EXPECT_EQ(shown(row), "0") << row;
  EXPECT_EQ(shown("CurrentLevel"), "4");
  // The static instance must be the component of the loaded scene, not one left from an earlier
  // scene.
  EXPECT_EQ(game::gameStats::Instance(), world.findComponent<game::gameStats>());
}

TEST_F(Statistics, AFirstStartKeepsTheTotalsCountedInTheLevelsBeforeIt) {
  // kills, hits and misses of levels played before the menu was ever opened
  SavedState::SetInt("totalKills", 30);
  SavedState::SetInt("totalHits", 41);
  SavedState::SetInt("totalMisses", 4);
  SavedState::SetInt("totalDeaths", 2);
  SavedState::SetInt("highScore", 1260);
  startMenu();
  EXPECT_EQ(SavedState::GetInt("totalKills"), 30);
  EXPECT_EQ(SavedState::GetInt("totalHits"), 41);
  EXPECT_EQ(SavedState::GetInt("totalMisses"), 4);
  EXPECT_EQ(SavedState::GetInt("highScore"), 1260);
  EXPECT_EQ(SavedState::GetInt("bestKillStreak", -1), 0) << "the missing key is written";
  EXPECT_EQ(shown("TotalKills"), "30");
  // 30 kills over 2 deaths give 15. The accuracy below is 41 hits over 4 misses, cut from 10.25 to
  // 10.
  EXPECT_EQ(shown("KillDeathRatio"), "15");
  EXPECT_EQ(shown("Accuracy"), "10");
  EXPECT_EQ(shown("HighScore"), "1260");
}

// The cap is 21: an unlock count of 22 or 40 is shown and stored as 21, while 21 itself passes
// unchanged.
TEST_F(Statistics, LevelsUnlockedNeverReadsMoreThanTheLevelsThereAre) {
  const struct { int a3, shown; } cases[] = {{1, 1}, {21, 21}, {22, 21}, {40, 21}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a3);
    SavedState::OpenInMemory();
    SavedState::SetInt("a3", c.a3);
    startMenu();
    EXPECT_EQ(shown("CurrentLevel"), std::to_string(c.shown));
    EXPECT_EQ(SavedState::GetInt("currentLevelIndex"), c.shown);
    EXPECT_EQ(SavedState::GetInt("a3"), c.a3) << "the unlock count itself is left alone";
  }
}

// Accuracy is hits divided by misses, not by all shots: 10 and 3 give 3. The fraction is dropped,
// so 7 over 2 is 3 and 1 over 3 is 0. With a divisor of 0 nothing is computed and the stored value
// is shown, fraction included.
TEST_F(Statistics, RatiosAreWholeNumberDivisionsAndKeepTheirValueWithoutADivisor) {
  struct Case {
    int kills, deaths, hits, misses;
    float storedRatio, storedAccuracy;
    const char* ratioText;
    const char* accuracyText;
  };
  const Case cases[] = {
      {7, 2, 10, 3, 0, 0, "3", "3"},
      {1, 3, 2, 3, 0, 0, "0", "0"},
      // no deaths and no misses: the stored ratios stay
      {9, 0, 5, 0, 2.5f, 1.25f, "2.5", "1.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratioText);
    game::resetSharedRunFlags();
    // A fresh store for each case, or the ratio written by the one before could stand in for a
    // missing result.
    SavedState::OpenInMemory();
    SavedState::SetInt("bestKillStreak", 6);
    SavedState::SetInt("totalKills", c.kills);
    SavedState::SetInt("totalDeaths", c.deaths);
    SavedState::SetInt("totalHits", c.hits);
    SavedState::SetInt("totalMisses", c.misses);
    SavedState::SetFloat("killDeathRatio", c.storedRatio);
    SavedState::SetFloat("accuracy", c.storedAccuracy);
    startMenu();
    EXPECT_EQ(shown("KillDeathRatio"), c.ratioText);
    EXPECT_EQ(shown("Accuracy"), c.accuracyText);
    EXPECT_EQ(shown("TotalKills"), std::to_string(c.kills));
    EXPECT_EQ(shown("BestKillStreak"), "6");
    // The stored accuracy must agree with the text on screen, so the result is written back and
    // not just displayed.
    EXPECT_EQ(SavedState::GetFloat("accuracy", -1), std::stof(c.accuracyText));
  }
}

TEST_F(Statistics, ThePanelOpensAfterTheOverlayAndClosesWithIt) {
  startMenu();
  engine::Object* overlay = world.findIncludingInactive("StatsDarken");
  engine::Object* panel = world.findIncludingInactive("StatsPanel");
  ASSERT_TRUE(overlay && panel);
  EXPECT_FALSE(overlay->activeSelf());
  world.input().click("StatsButton");
  world.step(kDt);
  EXPECT_TRUE(overlay->activeSelf());
  // With the click's own frame this makes 13 frames, about 0.22 s, so the panel must still be
  // hidden. The next 30 bring it to about 0.72 s, well past the wait.
  for (int i = 0; i < 12; ++i) world.step(kDt);
  EXPECT_FALSE(panel->activeSelf()) << "the panel waits 0.4 s";
  for (int i = 0; i < 30; ++i) world.step(kDt);
  EXPECT_TRUE(panel->activeSelf());
  world.input().click("StatsCloseButton");
  for (int i = 0; i < 30; ++i) world.step(kDt);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(overlay->activeSelf());
}

}  // namespace
