// The crash harness of purchases: every purchase of the game (the chest, the
// free gift, the three shops, the challenge board's gifts) made through the
// real scenes' buttons, with the store saved after every frame, as if the
// game ended or lost its focus right there.
//
// A reference run checks, for every frame, that each purchase is whole in
// what a save would write: its price taken and what it buys given, or
// neither. Then writer processes play the same run and are killed with
// SIGKILL at random frames; the store on disk must be the state of a frame
// the run reached, so a kill leaves both or neither too.
//
// LIFTSIEGE_PURCHASE_KILLS sets the number of kills (default 40).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/scene_table.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "game/state/shared_run_flags.h"
#include "run_binary.h"
#include "scenes/scene_table.h"

namespace {

using engine::SavedState;
using engine::StoredValue;

constexpr float kDt = 1.0f / 60.0f;
// a scene's fade-in takes every click until it ends
constexpr int kSettleFrames = 40;

const std::vector<std::string> kEmeralds = {"EmeraldRed", "EmeraldGreen", "EmeraldBlue", "EmeraldPurple",
                                            "EmeraldGold"};

std::vector<std::string> with(std::vector<std::string> keys, const std::string& more) {
  keys.push_back(more);
  return keys;
}

// One click of the run. A purchase names the keys of its price and of what
// it buys: in every state a save can write, either both have changed since
// the moment before the click or neither has.
struct Click {
  std::string scene;  // opened first when it is not the active one
  std::string name;
  std::vector<std::string> price, goods;
  int framesAfter = 10;
};

const std::vector<Click> kRun = {
    {"MainMenu", "ChestButton", {"coins"}, kEmeralds, 70},
    {"MainMenu", "ChestCardOkButton", {}, {}, 40},
    {"MainMenu", "ChestButton", {"coins"}, kEmeralds, 10},  // the game may end any moment after the click
    {"MainMenu", "GiftButton", {"LastChestOpen"}, with(kEmeralds, "coins"), 60},
    {"MainMenu", "CollectButton", {}, {}, 20},
    {"LaserShop", "BuyGreenButton", {"EmeraldGreen"}, {"boughtGreen", "LaserAvailability"}},
    {"LaserShop", "UpgradeRedButton", {"EmeraldRed"}, {"redLevel", "redBoost"}},
    {"WeaponShop", "BuyTripleButton", {"coins"}, {"tripleBought", "weaponAvailability"}},
    {"WeaponShop", "UpgradeAtomicButton", {"coins"}, {"atomicLevel", "atomicDamage"}},
    {"CharacterShop", "UpgradeSoldierButton", {"coins"}, {"levelSoldier", "powerSoldier"}},
    {"CharacterShop", "BuyCyborgButton", {"EmeraldRed"}, {"cyborgBought", "characterAvailability"}},
    {"LevelSelect", "ChallangesButton", {}, {}, 60},
    {"LevelSelect", "Gift1Button", {"gift_1_opened"}, {"coins"}, 30},
    {"LevelSelect",
     "CollectAllButton",
     {"gift_2_opened", "gift_3_opened", "gift_4_opened", "gift_5_opened", "gift_6_opened", "gift_7_opened",
      "gift_8_opened"},
     {"coins"},
     30},
};

// What a player brings: enough of everything for every purchase, and every
// challenge reached.
void prepareStore() {
  SavedState::SetInt("coins", 60000);
  SavedState::SetInt("EmeraldRed", 600);
  SavedState::SetInt("EmeraldGreen", 40);
  SavedState::SetInt("totalKills", 600);
  // the statistics block is there (a first one would write its zeros over the kills)
  SavedState::SetInt("bestKillStreak", 0);
  // as the menu's sliders hold them: the save the menu makes as it closes,
  // within a scene change, then writes nothing a frame did not
  SavedState::SetFloat("MusicVolume", 0.0f);
  SavedState::SetFloat("SFXVolume", 0.0f);
  SavedState::Save();
}

bool sameValue(const StoredValue& a, const StoredValue& b) {
  return a.key == b.key && a.kind == b.kind && a.intValue == b.intValue &&
         std::bit_cast<std::uint32_t>(a.floatValue) == std::bit_cast<std::uint32_t>(b.floatValue) &&
         a.stringValue == b.stringValue;
}

bool sameState(const std::vector<StoredValue>& a, const std::vector<StoredValue>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!sameValue(a[i], b[i])) return false;
  return true;
}

const StoredValue* valueOf(const std::vector<StoredValue>& state, const std::string& key) {
  for (const StoredValue& value : state)
    if (value.key == key) return &value;
  return nullptr;
}

bool changed(const std::vector<StoredValue>& before, const std::vector<StoredValue>& now,
             const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    const StoredValue* a = valueOf(before, key);
    const StoredValue* b = valueOf(now, key);
    if ((a == nullptr) != (b == nullptr) || (a && !sameValue(*a, *b))) return true;
  }
  return false;
}

/// Plays the run, calling `afterFrame` once the store of the frame is saved
/// (and once before the first frame).
template <typename AfterFrame, typename AtClick>
void playRun(engine::World& world, AfterFrame&& afterFrame, AtClick&& atClick) {
  afterFrame();
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      world.step(kDt);
      SavedState::Save();
      afterFrame();
    }
  };
  for (std::size_t i = 0; i < kRun.size(); ++i) {
    const Click& click = kRun[i];
    if (world.sceneName() != click.scene) {
      if (!world.loadSceneNow(click.scene)) return;
      frames(kSettleFrames);
    }
    atClick(i);
    world.input().click(click.name);
    frames(click.framesAfter);
  }
}

int envInt(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::atoi(text) : fallback;
}

class PurchaseCrashHarness : public testing::Test {
 protected:
  void SetUp() override { SavedState::Close(); }
  void TearDown() override { SavedState::Close(); }

  /// A fresh store in the file with the player's values, and a fresh world.
  std::unique_ptr<engine::World> freshStart() {
    std::filesystem::remove_all(dir_.path() / "data");
    game::resetSharedRunFlags();
    if (SavedState::Open(file_).outcome != engine::OpenReport::Outcome::Created) return nullptr;
    prepareStore();
    return std::make_unique<engine::World>(&table_, engine::World::Options{.seed = 7, .echoLog = false});
  }

  e2e::TempDir dir_;
  std::filesystem::path file_ = dir_ / "data/store.sqlite";
  engine::SceneTable table_ = scenes::makeSceneTable();
};

TEST_F(PurchaseCrashHarness, EveryPurchaseIsSavedWholeAtEveryFrameAndAfterEveryKill) {
  // ----- the reference run: every frame's store, each purchase whole in it
  std::vector<std::vector<StoredValue>> states;
  {
    std::unique_ptr<engine::World> world = freshStart();
    ASSERT_TRUE(world);
    std::vector<StoredValue> beforeClick;
    const Click* current = nullptr;
    std::vector<bool> went(kRun.size(), false);
    std::size_t currentIndex = 0;
    playRun(
        *world,
        [&] {
          states.push_back(SavedState::Entries());
          if (!current || current->price.empty()) return;
          const bool paid = changed(beforeClick, states.back(), current->price);
          const bool given = changed(beforeClick, states.back(), current->goods);
          EXPECT_EQ(paid, given) << current->name << " in frame " << states.size() - 1 << ": "
                                 << (paid ? "paid for, nothing given" : "given, not paid for");
          if (paid && given) went[currentIndex] = true;
        },
        [&](std::size_t i) {
          current = &kRun[i];
          currentIndex = i;
          beforeClick = SavedState::Entries();
        });
    ASSERT_EQ(world->sceneName(), kRun.back().scene) << "the run stopped early";
    // every purchase went through, so the harness checked what it claims
    for (std::size_t i = 0; i < kRun.size(); ++i) {
      EXPECT_TRUE(kRun[i].price.empty() || went[i]) << kRun[i].name << " bought nothing";
    }
    SavedState::Close();
  }
  const std::uint64_t lastFrame = states.size() - 1;

  // ----- the kills
  const int kills = envInt("LIFTSIEGE_PURCHASE_KILLS", 40);
  std::mt19937 random(static_cast<unsigned>(envInt("LIFTSIEGE_CRASH_SEED", 1)));
  int killsMidRun = 0;
  for (int kill = 0; kill < kills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill + 1));
    std::unique_ptr<engine::World> world = freshStart();
    ASSERT_TRUE(world);
    SavedState::Close();  // no connection may cross the fork
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(pipeFds[0]);
      if (SavedState::Open(file_).outcome != engine::OpenReport::Outcome::Loaded) ::_exit(3);
      std::uint64_t frame = 0;
      playRun(
          *world,
          [&] {
            if (::write(pipeFds[1], &frame, sizeof frame) != sizeof frame) ::_exit(4);
            ++frame;
          },
          [](std::size_t) {});
      for (;;) ::pause();
    }
    ::close(pipeFds[1]);
    const std::uint64_t target = std::uniform_int_distribution<std::uint64_t>(0, lastFrame)(random);
    std::uint64_t reported = 0, got = 0;
    bool anyReport = false;
    while (!anyReport || reported < target) {
      pollfd ready{pipeFds[0], POLLIN, 0};
      if (::poll(&ready, 1, 20000) != 1 || ::read(pipeFds[0], &got, sizeof got) != static_cast<ssize_t>(sizeof got))
        break;
      reported = got;
      anyReport = true;
    }
    ::usleep(std::uniform_int_distribution<unsigned>(0, 3000)(random));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: " << status;
    while (::read(pipeFds[0], &got, sizeof got) == static_cast<ssize_t>(sizeof got)) reported = got;
    ::close(pipeFds[0]);
    ASSERT_TRUE(anyReport) << "the writer never saved its first frame";
    if (reported > 0 && reported < lastFrame) ++killsMidRun;

    ASSERT_EQ(SavedState::Open(file_).outcome, engine::OpenReport::Outcome::Loaded);
    const std::vector<StoredValue> onDisk = SavedState::Entries();
    SavedState::Close();
    // the frame last reported, or the next one, saved but not yet reported
    bool found = false;
    for (std::uint64_t f = reported; f <= std::min(reported + 1, lastFrame) && !found; ++f)
      found = sameState(onDisk, states[f]);
    EXPECT_TRUE(found) << "after a kill at frame " << reported << " the store on disk is no state the run saved";
  }
  EXPECT_GT(killsMidRun, kills / 2);
  std::cout << "  " << kills << " kills over " << lastFrame << " frames, " << killsMidRun << " within the run\n";
}

}  // namespace
