// The three shops as a player meets them: clicks by object name on the real
// scenes, the store kept in a file and read back from disk through a
// connection of our own, and the level that follows checked for what was
// bought.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/core/scene_table.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/ui/toggle.h"
#include "game/state/shared_run_flags.h"
#include "game/weapons/shoot.h"
#include "run_binary.h"
#include "scenes/scene_table.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
/// Long enough for a scene's fade-in, during which its fade panel takes every click.
constexpr int kSettleFrames = 40;

/// Every integer key of the store file, read through a connection of our own (not the game's).
std::map<std::string, int> intsOnDisk(const std::filesystem::path& file) {
  std::map<std::string, int> values;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM entries WHERE kind = 'int'", -1, &query, nullptr) == SQLITE_OK)
      while (sqlite3_step(query) == SQLITE_ROW)
        values[reinterpret_cast<const char*>(sqlite3_column_text(query, 0))] = sqlite3_column_int(query, 1);
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return values;
}

std::optional<int> onDisk(const std::map<std::string, int>& values, const std::string& key) {
  auto found = values.find(key);
  return found == values.end() ? std::nullopt : std::optional<int>(found->second);
}

class Shops : public testing::Test {
 protected:
  void SetUp() override {
    freshStore();
    world_.log().setCapture(true);
  }
  void TearDown() override { engine::SavedState::Close(); }

  /// A player who has never played: no store file yet.
  void freshStore() {
    engine::SavedState::Close();
    std::filesystem::remove(store_);
    game::resetSharedRunFlags();
    ASSERT_EQ(engine::SavedState::Open(store_).outcome, engine::OpenReport::Outcome::Created);
  }

  /// Keys a player's earlier play left in the store, on disk before the shop opens.
  static void seed(const std::vector<std::pair<std::string, int>>& keys) {
    for (const auto& [key, value] : keys) engine::SavedState::SetInt(key, value);
    engine::SavedState::Save();
  }

  void open(const std::string& scene) {
    ASSERT_TRUE(world_.loadSceneNow(scene)) << scene;
    frames(kSettleFrames);
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) world_.step(kDt);
  }
  /// A click by name, as a script gives it; the name must be there to take it.
  void click(const std::string& name) {
    ASSERT_NE(world_.find(name), nullptr) << "no active " << name << " in " << world_.sceneName();
    world_.input().click(name);
    frames(2);
  }
  bool shown(const std::string& name) const { return world_.find(name) != nullptr; }
  std::map<std::string, int> disk() const {
    engine::SavedState::Save();
    return intsOnDisk(store_);
  }
  /// How often the shop's button sounds played this clip.
  std::size_t shopSounds(const char* clip) { return engine::AudioMixer::of(world_).playCount(clip, "ShopClicks"); }

  e2e::TempDir dir_;
  std::filesystem::path store_ = dir_ / "store.sqlite";
  engine::SceneTable table_ = scenes::makeSceneTable();
  engine::World world_{&table_, engine::World::Options{.echoLog = false}};
};

TEST_F(Shops, TheTripleLauncherBoughtUpgradedAndSelectedIsTheOneLevel1ShowsAndScores) {
  seed({{"coins", 55000}});
  open("WeaponShop");
  EXPECT_TRUE(shown("TriplePadlock"));
  click("BuyTripleButton");
  click("UpgradeTripleButton");
  click("TripleToggle");
  EXPECT_EQ(shopSounds("aClip_buy_upgrade_click"), 2u);
  EXPECT_EQ(shopSounds("aClip_Select"), 1u);
  EXPECT_FALSE(shown("TriplePadlock"));
  EXPECT_FALSE(shown("BuyTripleButton"));
  const auto stored = disk();
  EXPECT_EQ(onDisk(stored, "coins"), 5000);
  EXPECT_EQ(onDisk(stored, "tripleBought"), 1);
  EXPECT_EQ(onDisk(stored, "tripleDamage"), 70);
  EXPECT_EQ(onDisk(stored, "currentWeaponIndex"), 1);

  open("Level1");
  EXPECT_TRUE(shown("TripleLauncher"));
  EXPECT_FALSE(shown("AtomicLauncher"));
  EXPECT_FALSE(shown("SonicLauncher"));
  // a kill with it is worth its damage rating
  EXPECT_EQ(game::Shoot::scorePoints, 70);
}

TEST_F(Shops, AGreenLaserBoughtUpgradedAndSelectedIsTheBeamOfLevel1) {
  // emeralds from the gift, before the laser shop was ever opened
  seed({{"EmeraldGreen", 75}});
  open("LaserShop");
  engine::Object* beam = world_.findIncludingInactive("LaserBeam2");
  ASSERT_NE(beam, nullptr);
  click("BuyGreenButton");
  click("UpgradeGreenButton");
  click("GreenToggle");
  EXPECT_FALSE(shown("GreenPadlock"));
  const auto stored = disk();
  EXPECT_EQ(onDisk(stored, "EmeraldGreen"), 0);
  EXPECT_EQ(onDisk(stored, "boughtGreen"), 1);
  EXPECT_EQ(onDisk(stored, "greenLevel"), 2);
  EXPECT_EQ(onDisk(stored, "CurrentLaser"), 1);
  // the test range's green beam is drawn at the colour's new level
  EXPECT_FLOAT_EQ(beam->transform().localScale().x, 0.0064f);

  open("Level1");
  auto* shoot = world_.findComponent<game::Shoot>();
  ASSERT_NE(shoot, nullptr);
  EXPECT_EQ(shoot->laserToUse, world_.templates().load("Effects/Beam/Green"));
}

TEST_F(Shops, TheLaserPreviewFiresItsBeamAndPutsItOutAgain) {
  open("LaserShop");
  EXPECT_FALSE(shown("red1"));
  click("PreviewRedButton");
  frames(30);
  EXPECT_TRUE(shown("red1"));
  EXPECT_TRUE(shown("LaserBeam1"));
  EXPECT_FALSE(shown("green1"));
  frames(static_cast<int>(8.2f / kDt));
  EXPECT_FALSE(shown("red1"));
}

TEST_F(Shops, CyborgBoughtWithRedEmeraldsStandsAtTheCannonInLevel1) {
  seed({{"EmeraldRed", 500}});
  open("CharacterShop");
  click("BuyCyborgButton");
  click("CyborgToggle");
  EXPECT_FALSE(shown("CyborgPadlock"));
  EXPECT_TRUE(shown("UpgradeCyborgButton"));
  const auto stored = disk();
  EXPECT_EQ(onDisk(stored, "EmeraldRed"), 0);
  EXPECT_EQ(onDisk(stored, "cyborgBought"), 1);
  EXPECT_EQ(onDisk(stored, "characterIndex"), 1);

  open("Level1");
  EXPECT_TRUE(shown("Cyborg"));
  EXPECT_FALSE(shown("SoldierBoy"));
  EXPECT_FALSE(shown("ChanLee"));
}

TEST_F(Shops, ARefusedPurchaseOrChoiceChangesNothingOnDisk) {
  struct Case {
    const char* scene;
    std::vector<std::pair<std::string, int>> seeded;
    const char* click;
    const char* said;      // the shop's log line that shows the click reached it, if it writes one
    const char* selected;  // for a toggle clicked: the one that must stay on
  };
  const Case cases[] = {
      {"LaserShop", {{"EmeraldGreen", 29}}, "BuyGreenButton", "No money", nullptr},
      {"LaserShop", {{"EmeraldRed", 34}}, "UpgradeRedButton", "You have no money!", nullptr},
      // not owned: the choice is ignored, and only the shop's count of choices is logged
      {"LaserShop", {{"EmeraldGold", 500}}, "GoldenToggle", "Counter sound: 1", "RedToggle"},
      {"WeaponShop", {{"coins", 24999}}, "BuyTripleButton", "No money", nullptr},
      {"WeaponShop", {{"coins", 1499}}, "UpgradeAtomicButton", "You have no money!!", nullptr},
      // not owned: ignored without a word
      {"WeaponShop", {{"coins", 200000}}, "SonicToggle", nullptr, "AtomicToggle"},
      {"CharacterShop", {{"EmeraldRed", 499}}, "BuyCyborgButton", "You have no money!", nullptr},
      {"CharacterShop", {{"coins", 4999}}, "UpgradeSoldierButton", "You have no money!!", nullptr},
      {"CharacterShop", {{"EmeraldRed", 5000}}, "ChanToggle", nullptr, "SoldierToggle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.click);
    freshStore();
    seed(c.seeded);
    open(c.scene);
    const auto before = disk();
    world_.log().clearCaptured();
    engine::AudioMixer::of(world_).clearPlays();
    click(c.click);
    frames(kSettleFrames);
    EXPECT_EQ(shopSounds("aClip_buy_upgrade_click"), 0u);
    EXPECT_EQ(shopSounds("aClip_Select"), 0u);
    if (c.said) {
      EXPECT_EQ(world_.log().count(c.said), 1u);
    }
    EXPECT_EQ(disk(), before);
    if (c.selected) {
      // the shop springs the toggles back to the choice in use
      EXPECT_FALSE(world_.find(c.click)->getComponent<engine::Toggle>()->isOn());
      EXPECT_TRUE(world_.find(c.selected)->getComponent<engine::Toggle>()->isOn());
    } else {
      EXPECT_EQ(shopSounds("aClip_deny_buy_upgrade_click"), 1u);
    }
  }
}

TEST_F(Shops, BackLeadsFromEachShopToTheMainMenu) {
  for (const char* scene : {"LaserShop", "WeaponShop", "CharacterShop"}) {
    SCOPED_TRACE(scene);
    open(scene);
    click("BackButton");
    frames(kSettleFrames);
    EXPECT_EQ(world_.sceneName(), "MainMenu");
  }
}

// The way a player reaches the shops: through the main menu's shop panel,
// with the real game, each click landing once the fade before it has ended.
TEST(ShopsFromTheMenu, EachShopOpensFromTheMainMenuAndLeadsBack) {
  for (const char* shop : {"Laser", "Weapon", "Character"}) {
    SCOPED_TRACE(shop);
    e2e::TempDir dir;
    const std::string s = shop;
    e2e::writeFile(dir / "script.txt",
                   "at 0.6 click ShopButton\n"
                   "at 0.8 click " +
                       s +
                       "ShopButton\n"
                       "at 2.4 click " +
                       s +
                       "ShopTitle\n"
                       "at 2.6 click BackButton\n"
                       "at 4.2 click MainMenuTitle\n");
    const auto log = dir / "log.txt";
    const auto result =
        e2e::runGame({"--headless", "--quiet", "--scene", "MainMenu", "--frames", "280", "--input",
                      (dir / "script.txt").string(), "--data-dir", (dir / "data").string(), "--log", log.string()});
    ASSERT_EQ(result.exitCode, 0) << result.stderrText;
    const std::string text = e2e::readFile(log);
    EXPECT_EQ(text.find("no active object named"), std::string::npos) << text;
  }
}

// Coins reach the store when a level is won; a shop opened for the first
// time afterwards must load them, not write its first-run zeros over them.
TEST(ShopsFirstVisit, CoinsEarnedInALevelSurviveTheFirstVisitOfEachShop) {
  e2e::TempDir dir;
  const auto won = dir / "won";
  auto result = e2e::runGame(
      {"--headless", "--quiet", "--scene", "Level1", "--bot", "--frames", "6000", "--data-dir", won.string()});
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  const std::optional<int> earned = onDisk(intsOnDisk(won / "store.sqlite"), "coins");
  ASSERT_TRUE(earned.has_value());
  ASSERT_GT(*earned, 0);
  for (const char* shop : {"WeaponShop", "LaserShop", "CharacterShop"}) {
    SCOPED_TRACE(shop);
    const auto data = dir / shop;
    std::filesystem::copy(won, data);
    result = e2e::runGame({"--headless", "--quiet", "--scene", shop, "--frames", "60", "--data-dir", data.string()});
    ASSERT_EQ(result.exitCode, 0) << result.stderrText;
    EXPECT_EQ(onDisk(intsOnDisk(data / "store.sqlite"), "coins"), earned);
  }
}

}  // namespace
