/*
 * Runs the built game as a separate process on the item screens and judges it from outside, by
 * exit code, stderr and log file. Each run gets a temporary folder holding a click script, the
 * save data and the log, so runs share no state. A click whose target is absent leaves a line in
 * the log, and that line, looked up by name, shows whether a button or item was there. The fixture
 * adds a doctored asset folder, which its tests hand to the game through extra arguments.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_binary.h"

namespace {

namespace fs = std::filesystem;
using e2e::readFile;
using e2e::runGame;
using e2e::TempDir;
using e2e::writeFile;

struct ItemsRun {
  e2e::RunResult result;
  std::string log;
};

// Extra arguments go after the fixed ones. Result and log are returned by value, because the
// folder is local to this call.
ItemsRun runItems(const std::string& script, int frames, const std::vector<std::string>& extra = {}) {
  TempDir dir;
  writeFile(dir / "script.txt", script);
  std::vector<std::string> arguments{"--headless", "--quiet",
                                     "--scene",    "Items",
                                     "--frames",   std::to_string(frames),
                                     "--input",    (dir / "script.txt").string(),
                                     "--data-dir", (dir / "data").string(),
                                     "--log",      (dir / "log.txt").string()};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  ItemsRun run{runGame(arguments), ""};
  // The log is read only after runGame has returned, when the game has finished writing it.
  run.log = readFile(dir / "log.txt");
  return run;
}

// The closing quote is part of the search, so a miss on ShopItem10 does not count as one on
// ShopItem1. An empty log also gives false, which is why callers check the exit code first.
bool missed(const std::string& log, const std::string& name) {
  return log.find("no active object named '" + name + "'") != std::string::npos;
}

TEST(ItemScreens, TheMainMenuLeadsToTheItemScreensAndBack) {
  TempDir dir;
  writeFile(dir / "script.txt",
            // the item screens open from the main menu's shop panel
            "at 0.6 click ShopButton\nat 0.9 click ItemsButton\nat 2.5 click SellModeButton\nat 2.7 click BackButton\n"
            "at 4.2 click ShopButton\nat 4.5 click ItemsButton\n");
  // The second ShopButton and ItemsButton clicks prove the way back: had BackButton not returned
  // to the main menu, they would be logged as missed.
  auto result = runGame({"--headless", "--quiet", "--scene", "MainMenu", "--frames", "300", "--input",
                         (dir / "script.txt").string(), "--data-dir", (dir / "data").string(), "--log",
                         (dir / "log.txt").string()});
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  const std::string log = readFile(dir / "log.txt");
  for (const char* name : {"ShopButton", "ItemsButton", "SellModeButton", "BackButton"})
    EXPECT_FALSE(missed(log, name)) << log;
}

// A copy of the game's asset folder, its first loot table replaced by a
// known one, and one broken item file beside the good ones.
class BrokenAssetCopy : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy(fs::path(LIFTSIEGE_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    writeFile(assets / "LootTables" / "0_test.json",
              R"({"LootTableName": "Test", "Items_DropChance": [{"TheItem": "Small Potion", "DropChance": 1},
                  {"TheItem": "Rusty Sword", "DropChance": 1}]})");
    // Only the price is wrong here, text where a number belongs, so the refusal must name that
    // field.
    writeFile(assets / "ItemsBases" / "zz_broken.json",
              R"({"itemIcon": "coin", "itemName": "Broken", "SellPrice": "ten"})");
  }
  TempDir dir;
  // Initialised from dir, so it has to stay declared after it.
  fs::path assets = dir / "assets";
};

TEST_F(BrokenAssetCopy, TheBrokenFileIsNamedOnceAndTheRestPlays) {
  ItemsRun run = runItems(
      "frame 100 rclick ShopItem0\n"       // buy the potion
      "frame 102 rclick InventoryItem0\n"  // drink it
      "frame 104 rclick ShopItem1\n"       // buy the sword
      "frame 106 rclick InventoryItem0\n"  // wear it
      "frame 108 rclick ShopItem0\n",      // gone: bought
      120, {"--assets", assets.string()});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.stderrText;
  const std::string line = "item data: refused ItemsBases/zz_broken.json: field 'SellPrice': must be a whole number";
  const auto first = run.result.stderrText.find(line);
  ASSERT_NE(first, std::string::npos) << run.result.stderrText;
  // Searching again from one character past the first hit finds any repeat of the message.
  EXPECT_EQ(run.result.stderrText.find(line, first + 1), std::string::npos) << run.result.stderrText;
  EXPECT_NE(run.log.find(line), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("ITEM CONSUMED"), std::string::npos) << run.log;
  EXPECT_FALSE(missed(run.log, "InventoryItem0")) << run.log;
  // Here the miss is wanted: the potion left the shop at frame 100, so the click at frame 108
  // finds nothing.
  EXPECT_TRUE(missed(run.log, "ShopItem0")) << run.log;
}

TEST_F(BrokenAssetCopy, AFolderWithoutItemDataIsSaidAndTheScreensStayEmpty) {
  // Must come before the run, since the game reads the folder in its own process.
  fs::remove_all(assets / "ItemsBases");
  ItemsRun run = runItems("frame 100 rclick ShopItem0\n", 110, {"--assets", assets.string()});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.stderrText;
  EXPECT_NE(run.result.stderrText.find("no readable folder 'ItemsBases'"), std::string::npos);
  // the loot tables name items that no longer exist: refused, so the shop has no stock
  EXPECT_NE(run.result.stderrText.find("LootTables/0_test.json: field 'Items_DropChance[0].TheItem'"),
            std::string::npos);
  EXPECT_TRUE(missed(run.log, "ShopItem0")) << run.log;
}

}  // namespace
