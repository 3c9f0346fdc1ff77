// What a player's first minutes leave in the store on disk: the main menu's
// Play and extra life on a new game, a won level's stars, coins, chest and
// records, game overs, and the statistics the menu shows from them. Each is
// a real run of the game, read back through a connection of our own.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/rewards/reward_kinds.h"
#include "game/run/level_catalogue.h"
#include "run_binary.h"
#include "store_on_disk.h"

namespace {

using e2e::readFile;
using e2e::storedIntOnDisk;
using e2e::storedTextOnDisk;
using e2e::TempDir;

struct GameRun {
  int exitCode = -1;
  std::string errors;
  std::string log;
};

/// One run of the game on the data folder `data`, headless, with `script` (if any) as its input.
GameRun play(const TempDir& dir, const std::vector<std::string>& options, const std::string& script = "") {
  std::vector<std::string> arguments{"--headless",          "--quiet", "--data-dir", (dir / "data").string(), "--log",
                                     (dir / "log").string()};
  if (!script.empty()) {
    e2e::writeFile(dir / "input.txt", script);
    arguments.insert(arguments.end(), {"--input", (dir / "input.txt").string()});
  }
  arguments.insert(arguments.end(), options.begin(), options.end());
  const e2e::RunResult result = e2e::runGame(arguments);
  return {result.exitCode, result.stderrText, readFile(dir / "log")};
}

bool hasLine(const std::string& text, const std::string& line) {
  std::istringstream in(text);
  for (std::string each; std::getline(in, each);)
    if (each == line) return true;
  return false;
}

/// The line a level writes when it opens: its kill limit, which differs from level to level.
std::string openedLine(const char* scene) { return std::to_string(game::findLevelRow(scene)->killLimit) + "   limit"; }

std::filesystem::path storeOf(const TempDir& dir) { return dir / "data" / "store.sqlite"; }

TEST(PlayerProgress, PlayOpensLevel1OnANewGameAndLaterTheLevelStartedLast) {
  TempDir dir;
  const std::string pressPlay = "at 1 click PlayButton\nat 3 quit\n";
  GameRun run = play(dir, {"--scene", "MainMenu", "--seconds", "4"}, pressPlay);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(hasLine(run.log, openedLine("Level1"))) << "Play on a new game opens Level1";
  EXPECT_EQ(storedTextOnDisk(storeOf(dir), "lastScene"), "Level1");

  // a level opened from the level select (here: started directly) is the last one started
  run = play(dir, {"--scene", "Level3", "--frames", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(storedTextOnDisk(storeOf(dir), "lastScene"), "Level3");
  run = play(dir, {"--scene", "MainMenu", "--seconds", "4"}, pressPlay);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_TRUE(hasLine(run.log, openedLine("Level3")));
  EXPECT_FALSE(hasLine(run.log, openedLine("Level1")));
}

TEST(PlayerProgress, TheVideoLifeOnANewGameAddsAFifthHeart) {
  TempDir dir;
  // the stand-in video finishes after 3 s
  const GameRun run = play(dir, {"--scene", "MainMenu", "--seconds", "6"}, "at 1 click ExtraLifeButton\n");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(storedIntOnDisk(storeOf(dir), "playerHealth"), 5);
}

// The bot wins Level1 without a miss; the player takes the chest and presses
// CONTINUE the moment the won screen shows them, with each colour selected
// and each way the video can go.
struct ColourRun {
  const char* colour;
  int laser;  // "CurrentLaser"
  const char* ads;
  int boost;            // the colour's first boost
  const char* message;  // written when no video plays; empty: a video plays
};

class WonLevelOnDisk : public testing::TestWithParam<ColourRun> {};

TEST_P(WonLevelOnDisk, KeepsItsStarsPaysTheCoinsShownAndTheChestAndRaisesTheRecords) {
  const ColourRun& c = GetParam();
  TempDir dir;
  ASSERT_EQ(play(dir, {"--frames", "1"}).exitCode, 0);  // makes the store
  ASSERT_TRUE(e2e::storeIntsOnDisk(storeOf(dir), {{"CurrentLaser", c.laser}}));

  // a click on a hidden button is only logged, so the clicks wait for the won screen
  std::string script;
  for (int quarter = 5 * 4; quarter < 30 * 4; ++quarter) {
    script += "at " + std::to_string(quarter / 4.0) + " click ChestCard\n";
    script += "at " + std::to_string(quarter / 4.0 + 0.1) + " click NextLevelButton\n";
  }
  const GameRun run = play(dir, {"--scene", "Level1", "--bot", "--ads", c.ads, "--seconds", "32"}, script);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_TRUE(hasLine(run.log, "Level Completed --> true"));
  EXPECT_TRUE(hasLine(run.log, "22 num of objects --> stars")) << "CONTINUE led on to the level select";
  EXPECT_EQ(hasLine(run.log, "No video is ready: on to the level select") ||
                hasLine(run.log, "The video could not play: on to the level select"),
            *c.message != 0);
  if (*c.message) {
    EXPECT_TRUE(hasLine(run.log, c.message));
  }
  const std::filesystem::path store = storeOf(dir);
  ASSERT_EQ(storedIntOnDisk(store, "totalMisses").value_or(0), 0) << "a perfect run";

  EXPECT_EQ(storedIntOnDisk(store, "stars_lvl1"), 3) << "left at once, the stars earned are kept";

  std::smatch before;
  ASSERT_TRUE(std::regex_search(run.log, before, std::regex("before bonus: (\\d+)")));
  const int coins = std::stoi(before[1]);
  EXPECT_GT(coins, 0);
  EXPECT_EQ(storedIntOnDisk(store, "coins"), coins * c.boost) << "the coins with the colour's bonus";

  // one chest: emeralds of one colour, as many as a chest gives of that colour
  int colours = 0;
  for (const char* picture : {"emerald", "emerald1", "emerald2", "emerald3", "emerald4"}) {
    const game::RewardKind kind = *game::rewardKindOf(picture);
    const int emeralds = storedIntOnDisk(store, std::string(kind.storeKey)).value_or(0);
    if (emeralds == 0) continue;
    ++colours;
    EXPECT_GE(emeralds, kind.chestMin) << kind.storeKey;
    EXPECT_LE(emeralds, kind.chestMax) << kind.storeKey;
  }
  EXPECT_EQ(colours, 1);

  EXPECT_EQ(storedIntOnDisk(store, "bestKillStreak"), game::findLevelRow("Level1")->killLimit);
  const std::optional<int> highScore = storedIntOnDisk(store, "highScore");
  ASSERT_TRUE(highScore.has_value());
  EXPECT_EQ(*highScore / 5, coins) << "the run's score";
  EXPECT_FALSE(storedIntOnDisk(store, "totalDeaths").has_value());
}

INSTANTIATE_TEST_SUITE_P(
    EveryColour, WonLevelOnDisk,
    testing::Values(ColourRun{"Red", 0, "ready", 1, ""},
                    ColourRun{"Green", 1, "not-ready", 4, "No video is ready: on to the level select"},
                    ColourRun{"Blue", 2, "fail", 6, "The video could not play: on to the level select"},
                    ColourRun{"Purple", 3, "skip", 8, ""}, ColourRun{"Golden", 4, "ready", 10, ""}),
    [](const testing::TestParamInfo<ColourRun>& info) { return std::string(info.param.colour); });

/// Misses while the launcher points up and to the left let the left enemy
/// reach the platform and take every heart by about 48 s.
std::string losingScript() {
  std::string script;
  for (double t : {1.5, 3.5, 4.5})
    script += "frame " + std::to_string(static_cast<int>(std::lround(2 + 60 * t))) + " tap 540 400\n";
  for (double t = 7.5; t <= 46.5; t += 3.0)
    script += "frame " + std::to_string(static_cast<int>(std::lround(2 + 60 * t))) + " tap 540 400\n";
  return script;
}

TEST(PlayerProgress, EveryGameOverCountsADeathAndTheMenuShowsIt) {
  TempDir dir;
  for (int death = 1; death <= 2; ++death) {
    SCOPED_TRACE(death);
    // the lost hearts carry over; each game over starts from four
    ASSERT_EQ(play(dir, {"--frames", "1"}).exitCode, 0);
    ASSERT_TRUE(e2e::storeIntsOnDisk(storeOf(dir), {{"playerHealth", 4}}));
    const GameRun run = play(dir, {"--scene", "Level1", "--seconds", "54"}, losingScript());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    ASSERT_TRUE(hasLine(run.log, "after attack:   0")) << "the hearts ran out";
    EXPECT_EQ(storedIntOnDisk(storeOf(dir), "totalDeaths"), death);
    EXPECT_EQ(storedIntOnDisk(storeOf(dir), "bestKillStreak"), 0) << "no kill in these runs";
    EXPECT_EQ(storedIntOnDisk(storeOf(dir), "highScore"), 0);
  }
  const GameRun menu = play(dir, {"--scene", "MainMenu", "--frames", "30"});
  ASSERT_EQ(menu.exitCode, 0) << menu.errors;
  EXPECT_EQ(storedIntOnDisk(storeOf(dir), "totalDeaths"), 2);
}

TEST(PlayerProgress, TheMenusFirstStatisticsKeepTheLevelsTotalsAndCountAtMost21Levels) {
  TempDir dir;
  // four misses in Level1, left before it ends: counted, but no statistics block yet
  std::string misses;
  for (int i = 1; i <= 4; ++i) misses += "at " + std::to_string(1.5 * i) + " tap 540 400\n";
  GameRun run = play(dir, {"--scene", "Level1", "--seconds", "8"}, misses);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(storedIntOnDisk(storeOf(dir), "totalMisses"), 4);
  ASSERT_FALSE(storedIntOnDisk(storeOf(dir), "bestKillStreak").has_value());
  // every level won: the unlock count is one past the last level
  ASSERT_TRUE(e2e::storeIntsOnDisk(storeOf(dir), {{"a3", 22}}));

  run = play(dir, {"--scene", "MainMenu", "--frames", "30"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(storedIntOnDisk(storeOf(dir), "totalMisses"), 4);
  EXPECT_EQ(storedIntOnDisk(storeOf(dir), "bestKillStreak"), 0);
  EXPECT_EQ(storedIntOnDisk(storeOf(dir), "currentLevelIndex"), 21);
}

}  // namespace
