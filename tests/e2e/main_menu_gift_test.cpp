#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "run_binary.h"

namespace {

using e2e::readFile;
using e2e::runGame;
using e2e::TempDir;

// The headless device clock runs with the game's time, so the gift's
// five-second wait passes within one run; the store is read back from disk.
TEST(MainMenuGift, OpenedTwiceWithTheClockMovedBetweenThenStillWaitingAfterARestartWithAnEarlierClock) {
  TempDir dir;
  e2e::writeFile(dir / "script.txt",
                 "at 0.6 click GiftButton\n"
                 "at 2.0 click CollectButton\n"
                 "at 3.0 click GiftButton\n"  // still waiting: nothing happens
                 "at 7.0 click GiftButton\n"
                 "at 8.5 click CollectButton\n");
  e2e::writeFile(dir / "again.txt", "at 0.6 click GiftButton\n");
  const auto run = [&](const char* script, int frames, const std::string& dump) {
    return runGame({"--headless", "--quiet", "--scene", "MainMenu", "--seed", "4", "--frames", std::to_string(frames),
                    "--input", (dir / script).string(), "--data-dir", (dir / "data").string(), "--dump-store",
                    (dir / dump).string()});
  };
  auto result = run("script.txt", 600, "once.json");
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  const auto store = nlohmann::json::parse(readFile(dir / "once.json"));
  ASSERT_TRUE(store.contains("LastChestOpen"));
  const std::uint64_t opened = std::stoull(store["LastChestOpen"]["value"].get<std::string>());
  // 2024-01-01 12:00:00 plus the second opening at 7 s; the first at 0.6 s was replaced
  EXPECT_GE(opened, 638397072000000000ULL + 70000000ULL);
  EXPECT_LT(opened, 638397072000000000ULL + 71000000ULL);
  int rewarded = 0;
  for (const char* key : {"coins", "EmeraldGold", "EmeraldRed", "EmeraldPurple", "EmeraldGreen", "EmeraldBlue"})
    if (store.contains(key)) rewarded += store[key]["value"].get<int>() > 0;
  EXPECT_GE(rewarded, 1);
  EXPECT_TRUE(store.contains("MusicVolume")) << "leaving the menu saves the sound levels";

  // The next run's clock starts again at 12:00:00, before the stored opening:
  // the gift waits instead of opening at once.
  result = run("again.txt", 120, "again.json");
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  const auto later = nlohmann::json::parse(readFile(dir / "again.json"));
  EXPECT_EQ(later["LastChestOpen"], store["LastChestOpen"]);
}

}  // namespace
