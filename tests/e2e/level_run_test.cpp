#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "game/run/level_catalogue.h"
#include "run_binary.h"
#include "scenes/level/level_layout.h"
#include "store_on_disk.h"

namespace {

using e2e::readFile;
using e2e::runGame;
using e2e::TempDir;

struct RunOutput {
  int exitCode = -1;
  std::string errors;
  std::string log;
  nlohmann::json store;
};

/// A headless run from `scene`; its saved progress goes to `dataDir`, or to a fresh folder that goes with the run.
RunOutput runLevel(const std::string& scene, const std::vector<std::string>& extra,
                   const std::filesystem::path& dataDir = {}) {
  TempDir dir;
  std::vector<std::string> arguments{"--headless",   "--quiet",
                                     "--scene",      scene,
                                     "--data-dir",   dataDir.empty() ? (dir / "data").string() : dataDir.string(),
                                     "--log",        (dir / "log").string(),
                                     "--dump-store", (dir / "store.json").string()};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  RunOutput out;
  auto result = runGame(arguments);
  out.exitCode = result.exitCode;
  out.errors = result.stderrText;
  out.log = readFile(dir / "log");
  const std::string store = readFile(dir / "store.json");
  out.store = store.empty() ? nlohmann::json::object() : nlohmann::json::parse(store);
  return out;
}

int countLines(const std::string& text, const std::string& line) {
  std::istringstream in(text);
  int count = 0;
  for (std::string each; std::getline(in, each);) count += each == line;
  return count;
}

int countLinesStartingWith(const std::string& text, const std::string& start) {
  std::istringstream in(text);
  int count = 0;
  for (std::string each; std::getline(in, each);) count += each.starts_with(start);
  return count;
}

int storedInt(const nlohmann::json& store, const char* key) {
  return store.contains(key) ? store[key]["value"].get<int>() : 0;
}

struct BotRun {
  int level;
  const char* order;
};

std::string botRunName(const testing::TestParamInfo<BotRun>& info) {
  std::string order = info.param.order;
  std::erase(order, '-');
  return "Level" + std::to_string(info.param.level) + "_" + order;
}

class BotWinsEveryLevel : public testing::TestWithParam<BotRun> {};

TEST_P(BotWinsEveryLevel, FromAFreshStore) {
  const BotRun run = GetParam();
  const game::LevelRow& row = game::kLevelCatalogue.at(static_cast<std::size_t>(run.level - 1));
  // the longest level is won in well under three minutes of play
  RunOutput out = runLevel(std::string(row.sceneName), {"--bot", "--bot-order", run.order, "--seconds", "300"});
  ASSERT_EQ(out.exitCode, 0) << out.errors;
  ASSERT_GT(countLines(out.log, "Level Completed --> true"), 0) << "not won";

  const int enemyKills = countLines(out.log, "kill confirmed");
  const int totalKills = storedInt(out.store, "totalKills");
  EXPECT_EQ(totalKills, enemyKills);
  const int bossHalves = row.killLimit - totalKills;
  const bool bossLevel = scenes::level::isBossLevel(run.level);
  const std::string order = run.order;
  if (!bossLevel || order == "enemies-first")
    EXPECT_EQ(bossHalves, 0);
  else if (order == "boss-first")
    EXPECT_EQ(bossHalves, 2);
  else
    EXPECT_TRUE(bossHalves >= 0 && bossHalves <= 2) << bossHalves;
  // the count stops at the limit: the bot does not shoot once the level is won
  const std::string last =
      "floor num: " + std::to_string(row.floorNumberCap) + "  currentValue: " + std::to_string(row.killLimit);
  EXPECT_GT(countLines(out.log, last), 0) << last;
  EXPECT_EQ(storedInt(out.store, "totalMisses"), 0);
  // a player who never misses is never attacked, not even on the won screen
  EXPECT_EQ(storedInt(out.store, "playerHealth"), 4);
  EXPECT_EQ(countLinesStartingWith(out.log, "before attack:"), 0);
}

std::vector<BotRun> everyLevelAndOrder() {
  std::vector<BotRun> runs;
  for (int level = 1; level <= 21; ++level)
    for (const char* order : {"any", "boss-first", "enemies-first"}) runs.push_back({level, order});
  return runs;
}

INSTANTIATE_TEST_SUITE_P(Table, BotWinsEveryLevel, testing::ValuesIn(everyLevelAndOrder()), botRunName);

TEST(MissedShots, CountMissesAndNeverClimb) {
  // The launcher points straight up the shaft every 1.5 s (half a swing);
  // a tap then meets the tower, never an enemy. Two misses a side bring the
  // enemies closer but not yet past the middle, into the launcher.
  TempDir dir;
  std::string script;
  constexpr int kTaps = 4;
  for (int i = 1; i <= kTaps; ++i) script += "at " + std::to_string(1.5 * i) + " tap 540 400\n";
  e2e::writeFile(dir / "misses.txt", script);
  RunOutput out = runLevel("Level1", {"--input", (dir / "misses.txt").string(), "--seconds", "8"});
  ASSERT_EQ(out.exitCode, 0) << out.errors;
  EXPECT_EQ(storedInt(out.store, "totalMisses"), kTaps);
  EXPECT_EQ(storedInt(out.store, "totalKills"), 0);
  EXPECT_EQ(countLines(out.log, "kill confirmed"), 0);
  EXPECT_EQ(countLines(out.log, "floor num: 1  currentValue: 0"), 8 * 60);
}

}  // namespace

namespace {

TEST(GameOver, MissesLetTheEnemiesWinAndStartOverOpensLevel1AfreshOnce) {
  // Misses while the launcher points up and to the left: three bring the
  // left enemy to the platform, and one every 3 s after that brings the
  // target back each time it has stepped away after an attack.
  TempDir dir;
  std::string script;
  for (double t : {1.25, 3.25, 4.25})
    script += "frame " + std::to_string(static_cast<int>(std::lround(2 + 60 * t))) + " tap 540 400\n";
  for (double t = 7.25; t <= 46.25; t += 3.0)
    script += "frame " + std::to_string(static_cast<int>(std::lround(2 + 60 * t))) + " tap 540 400\n";
  // the hearts are gone at about 48 s; the game-over screen is up 2 s later.
  // A second tap lands while the screen fades out: the fade panel takes it.
  script += "at 53 click StartOverButton\nat 53.1 click StartOverButton\nat 57 quit\n";
  e2e::writeFile(dir / "lose.txt", script);
  RunOutput out = runLevel("Level1", {"--input", (dir / "lose.txt").string(), "--seconds", "70"});
  ASSERT_EQ(out.exitCode, 0) << out.errors;
  EXPECT_EQ(countLines(out.log, "after attack:   0"), 1);
  EXPECT_EQ(countLines(out.log, "START OVER!!"), 1);
  EXPECT_EQ(countLines(out.log, "12   limit"), 2) << "Level1 is opened again";
  EXPECT_EQ(storedInt(out.store, "a3"), 1);
  EXPECT_EQ(storedInt(out.store, "playerHealth"), 4);
  // after the reload the first frames are the new level's: floor 1, nothing counted
  EXPECT_GT(countLines(out.log, "floor num: 1  currentValue: 0"), 0);
}

}  // namespace

namespace {

TEST(LevelWon, TheNextLevelButtonPlaysTheVideoThenOpensTheLevelSelect) {
  // the bot wins Level1 in under 21 s; the won screen's button plays the
  // rewarded video (3 s) and then opens the level select
  TempDir dir;
  e2e::writeFile(dir / "next.txt", "at 25 click NextLevelButton\nat 31 quit\n");
  RunOutput out = runLevel("Level1", {"--bot", "--input", (dir / "next.txt").string(), "--seconds", "40"});
  ASSERT_EQ(out.exitCode, 0) << out.errors;
  EXPECT_GT(countLines(out.log, "Level Completed --> true"), 0);
  EXPECT_EQ(countLines(out.log, "22 num of objects --> stars"), 1) << "the level select was opened";
  EXPECT_EQ(countLines(out.log, "16   limit"), 0) << "no level was opened";
  // twelve kills pass the first challenge once; the first level stays the last scene
  EXPECT_EQ(countLines(out.log, "Challange 1 complete!1"), 1);
  EXPECT_EQ(storedInt(out.store, "challangeOne_complete"), 1);
  EXPECT_EQ(storedInt(out.store, "Challange_1_Animated"), 1);
  EXPECT_EQ(storedInt(out.store, "challangeTwo_complete"), 0);
  ASSERT_TRUE(out.store.contains("lastScene"));
  EXPECT_EQ(out.store["lastScene"]["value"], "Level1");
}

}  // namespace

namespace {

TEST(BotChain, WinsLevel1ToLevel21InARowOnOneStoreWithAllFourHearts) {
  // Every level but the last leads on through its won screen; the run ends
  // two seconds after Level21 is won, long before this bound.
  TempDir data;
  RunOutput out = runLevel("Level1", {"--bot-chain", "--seconds", "3000"}, data.path());
  ASSERT_EQ(out.exitCode, 0) << out.errors;

  // Each level writes its kill limit when it opens, and the limits differ:
  // they tell which level the lines after them belong to.
  std::vector<int> opened;
  std::vector<int> won;
  std::istringstream in(out.log);
  for (std::string line; std::getline(in, line);) {
    for (const game::LevelRow& row : game::kLevelCatalogue)
      if (line == std::to_string(row.killLimit) + "   limit") opened.push_back(row.level);
    if (line == "Level Completed --> true" && !opened.empty() && (won.empty() || won.back() != opened.back()))
      won.push_back(opened.back());
  }
  std::vector<int> everyLevel;
  for (const game::LevelRow& row : game::kLevelCatalogue) everyLevel.push_back(row.level);
  EXPECT_EQ(opened, everyLevel);
  EXPECT_EQ(won, everyLevel);

  EXPECT_EQ(storedInt(out.store, "totalMisses"), 0);
  EXPECT_EQ(storedInt(out.store, "playerHealth"), 4);
  EXPECT_EQ(countLinesStartingWith(out.log, "before attack:"), 0);
  // the run ends by itself about two seconds after the last win
  const int framesAfterLastWin = countLines(out.log, "floor num: 48  currentValue: 94");
  EXPECT_GE(framesAfterLastWin, 2 * 60);
  EXPECT_LT(framesAfterLastWin, 3 * 60);

  // on disk: every level kept the three stars of a run without a miss
  // (each was left the moment its won screen let the bot), and the level
  // started last is the one the main menu's Play opens
  const std::filesystem::path store = data / "store.sqlite";
  for (const game::LevelRow& row : game::kLevelCatalogue)
    EXPECT_EQ(e2e::storedIntOnDisk(store, "stars_lvl" + std::to_string(row.level)), 3) << row.sceneName;
  EXPECT_EQ(e2e::storedTextOnDisk(store, "lastScene"), "Level21");
  TempDir menu;
  e2e::writeFile(menu / "play.txt", "at 1 click PlayButton\nat 3 quit\n");
  RunOutput play = runLevel("MainMenu", {"--input", (menu / "play.txt").string(), "--seconds", "4"}, data.path());
  ASSERT_EQ(play.exitCode, 0) << play.errors;
  EXPECT_EQ(countLines(play.log, "94   limit"), 1) << "Play opened Level21";
}

}  // namespace
